#include "lists/model/sort_table.h"

#include "lists/model/entry_key.h"

#include <algorithm>
#include <utility>

namespace kwil::lists {

namespace {

// The comb sort's passes over n items, exchanging where compare(a, b) > 0:
// the one loop behind the plain rule and the keyed copy's fallback, so that
// both make the same exchanges for the same comparisons.
template <class Item, class Compare>
void CombSortWith(Item* s, std::int32_t n, Compare compare)
{
    std::int32_t gap = n;
    bool swapped = true;
    while (swapped || gap > 1) {
        gap = (gap * 10 + 3) / 13;
        swapped = false;
        for (std::int32_t i = 0; i < n - gap; ++i) {
            if (compare(s[i], s[i + gap]) > 0) {
                std::swap(s[i], s[i + gap]);
                swapped = true;
            }
        }
    }
}

}  // namespace

void CombSortPlain(const std::uint8_t** s, std::int32_t n, std::int32_t length)
{
    CombSortWith(s, n, [length](const std::uint8_t* a, const std::uint8_t* b) { return CompareEntries(a, b, length); });
}

namespace {

// The comb sort spends its time on ~30 passes of comparisons, each through
// two pointers into the nodes. This path compares a cached key instead: the
// 8 bytes behind the prefix that every entry shares, big-endian, with the
// bytes after a zero byte and past the compare length cleared; the full
// rule only where two keys are equal and do not settle it. With it the table
// is sorted by a radix sort over the keys (the full rule sorting each run of
// equal keys), in the room the table keeps for it (no allocation); when no
// two neighbours then compare equal, the sorted order is the only one and so
// the comb sort's. Otherwise (equal entries, whose order is the comb sort's
// own) the comb sort runs on the original table with the same keys: the same
// comparisons, the same exchanges.
using Keyed = KeyedEntry;

inline bool KeyLess(const Keyed& a, const Keyed& b)
{
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}
inline bool KeyEqual(const Keyed& a, const Keyed& b) { return a.high == b.high && a.low == b.low; }

class KeyedOrder {
public:
    // `from`: bytes every entry shares (none of them zero); `length`: the
    // compare length.
    KeyedOrder(std::int32_t from, std::int32_t length) : from_(from), length_(length) {}

    // The key: the bytes from `from` up to the compare length, the first
    // zero byte or eight bytes, whichever comes first, the rest zero. In
    // two words (one 64-bit value is two words anyway in 32-bit code), each
    // a load and a byte swap where four bytes are there to read.
    Keyed KeyOf(const std::uint8_t* e) const
    {
        std::uint32_t words[2];
        KeyWords(e + from_, std::min(length_ - from_, 8), words, 2);
        return {words[0], words[1], e};
    }
    // The entry comparison's sign, given the keys.
    int Compare(const Keyed& a, const Keyed& b) const
    {
        if (!KeyEqual(a, b))
            return KeyLess(a, b) ? -1 : 1;
        // Equal keys settle it when they end at the compare length or hold
        // a zero byte (a zero in the key's last byte is a real zero: every
        // byte before it is nonzero).
        if (length_ - from_ <= 8 || (a.low & 0xFF) == 0)
            return 0;
        return CompareEntries(a.entry + from_ + 8, b.entry + from_ + 8, length_ - from_ - 8);
    }

private:
    std::int32_t from_, length_;
};

// Bytes, from the start, that every entry has in common, up to the compare
// length; stops before a zero byte (entries equal up to a zero in all of
// them compare equal as a whole: then the whole length is returned).
std::int32_t SharedPrefix(const std::uint8_t* const* s, std::int32_t n, std::int32_t length)
{
    const std::uint8_t* first = s[0];
    std::int32_t shared = 0;
    while (shared < length && first[shared] != 0)
        ++shared;
    if (shared < length)
        ++shared;  // the zero byte itself may be shared
    for (std::int32_t i = 1; i < n && shared > 0; ++i) {
        std::int32_t k = 0;
        while (k < shared && s[i][k] == first[k])
            ++k;
        shared = k;
    }
    if (shared > 0 && first[shared - 1] == 0)
        return length;  // all equal up to a zero: every comparison gives 0
    return shared;
}

// Byte `d` (0 the first) of a key.
inline std::uint32_t KeyByte(const Keyed& k, int d)
{
    return d < 4 ? (k.high >> (24 - 8 * d)) & 0xFF : (k.low >> (56 - 8 * d)) & 0xFF;
}

// Orders k by key (n entries, `spare` room for n more): a most significant
// byte first radix sort from byte d on, a byte in which all keys agree
// passed over, short runs by insertion. Most keys part within two or
// three bytes, so each entry moves two or three times, not eight.
void RadixSortByKey(Keyed* k, Keyed* spare, std::int32_t n, int d = 0)
{
    constexpr std::int32_t kShort = 16;
    for (; d < 8; ++d) {
        if (n <= kShort) {
            for (std::int32_t i = 1; i < n; ++i) {
                const Keyed x = k[i];
                std::int32_t j = i;
                for (; j > 0 && KeyLess(x, k[j - 1]); --j)
                    k[j] = k[j - 1];
                k[j] = x;
            }
            return;
        }
        std::uint32_t count[256] = {};
        for (std::int32_t i = 0; i < n; ++i)
            ++count[KeyByte(k[i], d)];
        if (count[KeyByte(k[0], d)] == static_cast<std::uint32_t>(n))
            continue;  // every key has this byte
        std::uint32_t start[256], at = 0;
        for (int b = 0; b < 256; ++b) {
            start[b] = at;
            at += count[b];
        }
        std::uint32_t put[256];
        std::copy(start, start + 256, put);
        for (std::int32_t i = 0; i < n; ++i)
            spare[put[KeyByte(k[i], d)]++] = k[i];
        std::copy(spare, spare + n, k);
        for (int b = 0; b < 256; ++b)
            if (count[b] > 1)
                RadixSortByKey(k + start[b], spare + start[b], static_cast<std::int32_t>(count[b]), d + 1);
        return;
    }
}

void CombSortKeyed(Keyed* k, std::int32_t n, const KeyedOrder& order)
{
    CombSortWith(k, n, [&order](const Keyed& a, const Keyed& b) { return order.Compare(a, b); });
}

}  // namespace

std::int32_t CombSortList(SortPointerTable& t, std::int32_t compareLength, std::int32_t count)
{
    std::int32_t result = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) - 1u);
    std::int32_t n = count < 0 ? 0 : count;
    if (n > t.filled)
        n = t.filled;
    std::int32_t length = compareLength < t.readable ? compareLength : t.readable;
    const std::uint8_t** s = t.slot;
    if (n < 2 || length <= 0)
        return result;  // nothing to order: every comparison gives 0

    const std::int32_t from = SharedPrefix(s, n, length);
    if (from >= length)
        return result;  // all entries compare equal: the comb sort exchanges none
    Keyed* k = t.keyed;
    const KeyedOrder order(from, length);
    for (std::int32_t i = 0; i < n; ++i)
        k[i] = order.KeyOf(s[i]);
    // Already in strictly ascending order (a list sorted before): the comb
    // sort exchanges nothing.
    std::int32_t rising = 1;
    while (rising < n && order.Compare(k[rising - 1], k[rising]) < 0)
        ++rising;
    if (rising == n)
        return result;
    RadixSortByKey(k, k + n, n);
    // Runs of equal keys that the key does not settle: by the full rule.
    bool ties = false;
    for (std::int32_t i = 1; i < n && !ties;) {
        if (!KeyEqual(k[i - 1], k[i])) {
            ++i;
            continue;
        }
        std::int32_t end = i + 1;
        while (end < n && KeyEqual(k[end], k[i]))
            ++end;
        std::sort(k + i - 1, k + end, [&](const Keyed& a, const Keyed& b) { return order.Compare(a, b) < 0; });
        for (std::int32_t j = i; j < end && !ties; ++j)
            ties = order.Compare(k[j - 1], k[j]) == 0;
        i = end + 1;
    }
    if (ties) {
        for (std::int32_t i = 0; i < n; ++i)
            k[i] = order.KeyOf(s[i]);
        CombSortKeyed(k, n, order);
    }
    for (std::int32_t i = 0; i < n; ++i)
        s[i] = k[i].entry;
    return result;
}

}  // namespace kwil::lists
