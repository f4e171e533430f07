// The map layout against one plain walk over the same chain: the layout of a
// network of N nodes (5% predecessors, the central record, successors of
// every group), by the one-pass layout and by the per-group calls.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "../../tests/native/map_net.h"

namespace {

// Nodes allocated one by one, as the client allocates them.
struct Network {
    std::vector<std::unique_ptr<TestNode>> nodes;
    unsigned char list[kwil::map::kListSize] = {};
    kwil::map::ClientSize client{1024, 768};

    explicit Network(int n)
    {
        std::mt19937 rng(42);
        const char* names[] = {"(xB", "(xS", "(xN", "(xA", "(xF", ".B", ".S", "*N", "*A", ".F", "TSK", "EVT"};
        kwil::lists::PutInt32(100, list + kwil::map::kListBoxWidth);
        kwil::lists::PutInt32(20, list + kwil::map::kListBoxHeight);
        const int preds = n / 20;
        for (int i = 0; i < n; ++i) {
            auto node = std::make_unique<TestNode>();
            char kind = i < preds ? 'g' : i == preds ? 'd' : 'h';
            node->bytes[kwil::map::kNodeKind] = static_cast<unsigned char>(kind);
            node->bytes[kwil::map::kNodeRecordClass] = 1;
            const char* name = names[rng() % std::size(names)];
            std::memcpy(node->bytes + kwil::map::kNodeRecord + kwil::map::kRecordName, name, std::strlen(name));
            if (!nodes.empty())
                nodes.back()->next = node.get();
            nodes.push_back(std::move(node));
        }
    }
    TestNode* first() { return nodes.front().get(); }
};

// Time per call of each of `fs` over a few rounds, each round running every
// function in turn until about 20 ms have passed: interleaved, so that a
// change in the machine's load falls on all of them at about the same time.
// It does not fall on them alike: a busy core slows the layout, which keeps
// the core's units busy, more than the walk, which waits on each load. So
// besides the best times, the median over the rounds of each round's ratio
// to the first function is kept: far above the ratio of the best times, it
// tells of a run on a busy machine.
struct Timings {
    std::vector<double> best;
    std::vector<double> medianRatio;  // to fs[0], 1 for fs[0] itself
};

template <class... F>
Timings SecondsPerCall(F... fs)
{
    using clock = std::chrono::steady_clock;
    constexpr int kRounds = 15;
    Timings t{std::vector<double>(sizeof...(fs), 1e30), {}};
    std::vector<std::vector<double>> ratios(sizeof...(fs));
    for (int round = 0; round < kRounds; ++round) {
        size_t i = 0;
        double first = 0;
        auto measure = [&](auto& f) {
            long calls = 0;
            auto start = clock::now();
            double elapsed;
            do {
                f();
                ++calls;
                elapsed = std::chrono::duration<double>(clock::now() - start).count();
            } while (elapsed < 0.02);
            const double perCall = elapsed / calls;
            if (i == 0)
                first = perCall;
            t.best[i] = std::min(t.best[i], perCall);
            ratios[i].push_back(perCall / first);
            ++i;
        };
        (measure(fs), ...);
    }
    for (auto& r : ratios) {
        std::sort(r.begin(), r.end());
        t.medianRatio.push_back(r[r.size() / 2]);
    }
    return t;
}

volatile unsigned sink;

}  // namespace

int main()
{
    std::printf("%d-bit code\n", static_cast<int>(sizeof(void*) * 8));
    std::printf("times: the best of 15 rounds; layout/w and group/w: their ratio; rounds: the median of the\n"
                "rounds' own ratios of the layout to the walk\n");
    std::printf("%9s %12s %12s %12s %8s %8s %12s %8s\n", "nodes", "walk us", "layout us", "per-group us",
                "layout/w", "group/w", "layout ns/node", "rounds");
    for (int n : {1000, 10000, 100000}) {
        Network net(n);
        // The reference: one walk over the chain reading every node's kind,
        // the byte that the layout too must read in every node.
        const auto walk = [&] {
            unsigned s = 0;
            for (TestNode* p = net.first(); p; p = p->next)
                s += p->bytes[kwil::map::kNodeKind];
            sink = s;
        };
        const auto layout = [&] { sink = kwil::map::STDGraphicMap<TestAccess>(net.first(), net.list, net.client); };
        const auto groups = [&] {
            sink = MapGroupByGroup<TestAccess>(net.first(), net.list, net.client);
        };
        const Timings t = SecondsPerCall(walk, layout, groups);
        const double walkTime = t.best[0], fast = t.best[1], perGroup = t.best[2];
        std::printf("%9d %12.1f %12.1f %12.1f %7.2fx %7.2fx %12.2f %7.2fx\n", n, walkTime * 1e6, fast * 1e6,
                    perGroup * 1e6, fast / walkTime, perGroup / walkTime, fast * 1e9 / n, t.medianRatio[1]);
    }
    return 0;
}
