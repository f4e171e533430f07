#include "lists/model/sort_table.h"

#include <algorithm>
#include <memory>
#include <new>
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
// equal keys); when no two neighbours then compare equal, the
// sorted order is the only one and so the comb sort's. Otherwise (equal
// entries, whose order is the comb sort's own) the comb sort runs on the
// original table with the same keys: the same comparisons, the same
// exchanges.
struct Keyed {
    std::uint64_t key;
    const std::uint8_t* entry;
};

class KeyedOrder {
public:
    // `from`: bytes every entry shares (none of them zero); `length`: the
    // compare length.
    KeyedOrder(std::int32_t from, std::int32_t length) : from_(from), length_(length) {}

    std::uint64_t KeyOf(const std::uint8_t* e) const
    {
        std::uint64_t key = 0;
        const std::int32_t end = std::min(length_, from_ + 8);
        std::int32_t i = from_;
        for (; i < end && e[i] != 0; ++i)
            key = key << 8 | e[i];
        return i == from_ ? 0 : key << 8 * (from_ + 8 - i);
    }
    // The entry comparison's sign, given the keys.
    int Compare(const Keyed& a, const Keyed& b) const
    {
        if (a.key != b.key)
            return a.key < b.key ? -1 : 1;
        // Equal keys settle it when they end at the compare length or hold
        // a zero byte (a zero in the key's last byte is a real zero: every
        // byte before it is nonzero).
        if (length_ - from_ <= 8 || (a.key & 0xFF) == 0)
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

// Orders k by key (n entries, `spare` room for n more): a least significant
// digit first radix sort over the key bytes, skipping every byte in which
// all keys agree. Stable, so entries of equal keys keep their order; the
// result is in k.
void RadixSortByKey(Keyed* k, Keyed* spare, std::int32_t n)
{
    std::uint32_t count[8][256] = {};
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint64_t key = k[i].key;
        for (int d = 0; d < 8; ++d)
            ++count[d][(key >> 8 * d) & 0xFF];
    }
    Keyed* from = k;
    Keyed* to = spare;
    for (int d = 0; d < 8; ++d) {
        std::uint32_t* c = count[d];
        if (c[(from[0].key >> 8 * d) & 0xFF] == static_cast<std::uint32_t>(n))
            continue;  // every key has this byte
        std::uint32_t at = 0;
        for (int b = 0; b < 256; ++b) {
            const std::uint32_t here = c[b];
            c[b] = at;
            at += here;
        }
        for (std::int32_t i = 0; i < n; ++i)
            to[c[(from[i].key >> 8 * d) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != k)
        std::copy(from, from + n, k);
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
    std::unique_ptr<Keyed[]> keyed(new (std::nothrow) Keyed[2 * static_cast<std::size_t>(n)]);
    if (!keyed) {
        CombSortPlain(s, n, length);
        return result;
    }
    const KeyedOrder order(from, length);
    for (std::int32_t i = 0; i < n; ++i)
        keyed[i] = {order.KeyOf(s[i]), s[i]};
    Keyed* k = keyed.get();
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
        if (k[i - 1].key != k[i].key) {
            ++i;
            continue;
        }
        std::int32_t end = i + 1;
        while (end < n && k[end].key == k[i].key)
            ++end;
        std::sort(k + i - 1, k + end, [&](const Keyed& a, const Keyed& b) { return order.Compare(a, b) < 0; });
        for (std::int32_t j = i; j < end && !ties; ++j)
            ties = order.Compare(k[j - 1], k[j]) == 0;
        i = end + 1;
    }
    if (ties) {
        for (std::int32_t i = 0; i < n; ++i)
            k[i] = {order.KeyOf(s[i]), s[i]};
        CombSortKeyed(k, n, order);
    }
    for (std::int32_t i = 0; i < n; ++i)
        s[i] = k[i].entry;
    return result;
}

}  // namespace kwil::lists
