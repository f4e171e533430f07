// The comb sort of the entry pointer table against std::sort of the same
// pointers with the same comparison, on full tables (3999 entries) of every
// entry size. Prints the time per sort and the ratio comb / std::sort.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "../../tests/native/test_chain.h"
#include "lists/model/sort_table.h"

namespace {

enum class Data { Random, SharedPrefix, Sorted };
const char* Name(Data d) { return d == Data::Random ? "random" : d == Data::SharedPrefix ? "shared prefix" : "presorted"; }

// A list chain of `kind` with 3999 valid entries.
std::vector<std::unique_ptr<TestNode>> MakeList(char kind, Data data, std::mt19937& rng)
{
    // The geometry gives the size of an entry and how many fit a node for this kind; all the
    // placing below is worked out from it.
    kwil::lists::ListGeometry g{};
    kwil::lists::GeometryOfKind(kind, true, &g);
    const int count = 3999;
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        // Entries start as blanks, so whatever the loop below leaves unfilled compares equal in
        // all of them.
        std::string e(g.entrySize, ' ');
        int from = data == Data::SharedPrefix ? 6 : 0;
        if (from)
            std::memcpy(&e[0], "PAYJOB", std::min(6, g.entrySize));
        // Ten random characters, cut off at the end of the entry: with the shared prefix, an entry
        // of 12 bytes gets only six of them, at positions 6 to 11.
        for (int k = from; k < std::min(g.entrySize, from + 10); ++k)
            e[k] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[rng() % 36];
        entries.push_back(e);
    }
    // Sorted before the entries are laid into nodes, so that walking the chain already yields them
    // in order.
    if (data == Data::Sorted)
        std::sort(entries.begin(), entries.end());
    std::vector<std::unique_ptr<TestNode>> nodes;
    for (int i = 0; i < count; ++i) {
        // A new node starts at every multiple of entriesPerNode. With 6 to a node, 3999 entries
        // take 667 nodes and the last one holds 3.
        if (i % g.entriesPerNode == 0) {
            nodes.push_back(std::make_unique<TestNode>());
            nodes.back()->bytes[kwil::lists::kNodeKind] = static_cast<std::uint8_t>(kind);
            if (nodes.size() > 1)
                nodes[nodes.size() - 2]->next = nodes.back().get();
        }
        // With 6 entries of 12 bytes to a node, entry 8 goes to slot 2 of the second node, 24
        // bytes past the record's prefix.
        std::uint8_t* at = nodes.back()->bytes + kwil::lists::kNodeRecord + kwil::lists::kRecordPrefixSize +
                           (i % g.entriesPerNode) * g.entrySize;
        std::memcpy(at, entries[i].data(), g.entrySize);
    }
    // The vector owns the nodes while the next links are plain pointers, so it must outlive every
    // use of the chain. Moving the vector leaves the nodes where they are.
    return nodes;
}

// The best time of each of two functions over `runs` rounds, each round
// running both (in turns first): interleaved, so that a change in the
// machine's load falls on both alike rather than on a whole series of one.
template <class F, class G>
std::pair<double, double> BestSecondsInTurns(int runs, F&& f, G&& g)
{
    auto seconds = [](auto& fn) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double bestF = 1e30, bestG = 1e30;
    for (int r = 0; r < runs; ++r) {
        // Even rounds run f first and odd rounds g, so neither always finds the caches as the
        // other left them.
        if (r % 2) {
            bestG = std::min(bestG, seconds(g));
            bestF = std::min(bestF, seconds(f));
        } else {
            bestF = std::min(bestF, seconds(f));
            bestG = std::min(bestG, seconds(g));
        }
    }
    return {bestF, bestG};
}

} // namespace

int main()
{
    // One table serves all the cases. Its slots point to entries in the current case's nodes, so
    // it has to be rebuilt for each new list.
    static kwil::lists::SortPointerTable table;
    // The fixed seed gives the same entries on every run, which keeps the figures of two runs
    // comparable.
    std::mt19937 rng(2026);
    std::printf("comb sort of 3999 entry pointers vs std::sort (same pointers, same comparison), best of 200 runs "
                "in turns, %d-bit code\n",
                static_cast<int>(sizeof(void*) * 8));
    std::printf("%-5s %-14s %12s %12s %8s\n", "size", "data", "comb us", "std us", "ratio");
    double worst = 0;
    for (char kind : {'j', 'k', 'l', 'm', 't'}) {
        for (Data data : {Data::Random, Data::SharedPrefix, Data::Sorted}) {
            auto nodes = MakeList(kind, data, rng);
            kwil::lists::ListGeometry g{};
            std::int32_t n = kwil::lists::BuildPointerArray<TestAccess>(nodes.front().get(), &g, true, table);
            if (n != 3999) {
                std::printf("collection failed: %d\n", n);
                return 1;
            }
            // Both sorts work in place in table.slot, so the unsorted order is kept here to start
            // each timed call from.
            std::vector<const std::uint8_t*> original(table.slot, table.slot + n);
            std::vector<const std::uint8_t*> work;
            const int length = g.entrySize;

            std::vector<const std::uint8_t*> combResult;
            // Restoring the unsorted order is part of the timed call. The reference pays for the
            // same copy, which pulls the ratio slightly towards 1.
            auto comb = [&] {
                std::copy(original.begin(), original.end(), table.slot);
                kwil::lists::CombSortList(table, length, n);
            };
            auto reference = [&] {
                std::copy(original.begin(), original.end(), table.slot);
                // std::sort wants a strict "comes before", hence the test for a negative result;
                // equal entries must give false.
                std::sort(table.slot, table.slot + n, [length](const std::uint8_t* a, const std::uint8_t* b) {
                    return kwil::lists::CompareEntries(a, b, length) < 0;
                });
            };
            comb();
            // Saved because the reference overwrites the same table. The check compares bytes, not
            // pointers, since equal entries may end up in a different order under the two sorts.
            combResult.assign(table.slot, table.slot + n);
            reference();
            // Both must agree on the order of the entries' bytes.
            for (std::int32_t i = 0; i < n; ++i)
                if (std::memcmp(combResult[i], table.slot[i], length) != 0) {
                    std::printf("orders differ at %d\n", i);
                    return 1;
                }
            const auto [combTime, ref] = BestSecondsInTurns(200, comb, reference);
            double ratio = combTime / ref;
            worst = std::max(worst, ratio);
            std::printf("%-5d %-14s %12.1f %12.1f %8.2f\n", g.entrySize, Name(data), combTime * 1e6, ref * 1e6, ratio);
        }
    }
    // The goal is only printed: a slow result still exits with 0, while a failed collection or
    // differing orders exit with 1.
    std::printf("worst ratio %.2f (goal: at most 0.4)\n", worst);
    return 0;
}
