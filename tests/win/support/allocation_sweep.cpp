#include "allocation_sweep.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <memory>

#include "scratch_files.h"

std::map<std::string, std::string> Files()
{
    std::map<std::string, std::string> out;
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA("*", &f);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    do {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            out[f.cFileName] = ReadWholeFile(f.cFileName);
    } while (FindNextFileA(h, &f));
    FindClose(h);
    return out;
}

namespace {

void ClearDirectory(const SweepRules& rules)
{
    if (!rules.clearDirectory)
        return;
    for (const auto& f : Files())
        RemoveFile(f.first);
}

std::unique_ptr<BoxWatch> WatchBoxes(const SweepRules& rules)
{
    return std::unique_ptr<BoxWatch>(rules.watchBoxes ? new BoxWatch : nullptr);
}

// Blocks and GDI objects once the run has settled: a library thread that
// ends frees its own blocks a moment later, and windows on other threads
// (help) release their objects a moment after the call.
void Settle(const AllocationFaults& faults, std::size_t live, int gdi, std::size_t* nowLive, int* nowGdi)
{
    *nowLive = faults.liveBlocks();
    *nowGdi = GdiObjectCount();
    for (int wait = 0; wait < 50 && (*nowLive != live || *nowGdi != gdi); ++wait) {
        Sleep(20);
        *nowLive = faults.liveBlocks();
        *nowGdi = GdiObjectCount();
    }
}

} // namespace

SweepFigures Sweep(const char* name, AllocationFaults& faults, const std::function<Ended()>& run, SweepRules rules)
{
    SweepFigures fig;
    ClearDirectory(rules);
    {
        std::unique_ptr<BoxWatch> boxes = WatchBoxes(rules);
        faults.FailNumber(0);
        EXPECT_EQ(run(), Ended::Completed) << name << ": the run with every allocation granted";
        fig.allocations = faults.counted();
        if (boxes) {
            EXPECT_EQ(boxes->boxes(), rules.boxesAllowed) << name;
        }
    }
    for (int n = 1; n <= fig.allocations + 1; ++n) {
        ClearDirectory(rules);
        std::size_t live = faults.liveBlocks();
        int gdi = GdiObjectCount();
        std::unique_ptr<BoxWatch> boxes = WatchBoxes(rules);
        faults.FailNumber(n);
        const Ended ended = run();
        const bool hit = faults.failedOne();
        faults.FailNumber(0);
        if (!hit)
            break; // every allocation was granted
        if (boxes) {
            EXPECT_EQ(boxes->boxes(), ended == Ended::Refused ? 0 : rules.boxesAllowed)
                << name << ", allocation " << n << ": " << (boxes->texts().empty() ? "" : boxes->texts()[0]);
        }
        boxes.reset();
        (ended == Ended::Refused ? fig.refused : fig.completed) += 1;
        std::size_t nowLive;
        int nowGdi;
        Settle(faults, live, gdi, &nowLive, &nowGdi);
        if (nowLive != live || nowGdi != gdi) {
            // The first exception a library meets makes its runtime build the
            // unwinder's tables, once: the same run again tells that from a
            // leak, which every run leaves.
            ClearDirectory(rules);
            live = nowLive;
            gdi = nowGdi;
            std::unique_ptr<BoxWatch> again = WatchBoxes(rules);
            faults.FailNumber(n);
            run();
            faults.FailNumber(0);
            Settle(faults, live, gdi, &nowLive, &nowGdi);
            // Fewer is no leak: a window of an earlier run (help has its own
            // thread) may free its objects while this one runs.
            if (nowLive > live || nowGdi > gdi) {
                ++fig.leaks;
                ADD_FAILURE() << name << ", allocation " << n << " failing: " << nowLive - live << " blocks and "
                              << nowGdi - gdi << " GDI objects left";
            }
        }
    }
    ClearDirectory(rules);
    std::printf("sweep %-28s %3d allocations, %3d refused, %3d completed, %d leaks\n", name, fig.allocations,
                fig.refused, fig.completed, fig.leaks);
    std::fflush(stdout);
    return fig;
}
