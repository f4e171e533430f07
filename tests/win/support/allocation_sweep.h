// One main path of an export run with every allocation failing in turn: for
// n = 1, 2, ... the n-th allocation KWIL.DLL or CORDEX.DLL makes fails,
// until the path runs with none failing. Each run answers how it ended; the
// sweep checks that it holds no block or GDI object it did not hold before
// (and, when asked, that it shows no box it should not), and prints its
// figures.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "allocation_faults.h"

// How a run with one allocation failing ended.
enum class Ended {
    Refused,   // the export's failure value; the caller's data as it was
    Completed, // the full result, as with every allocation granted
};

struct SweepFigures {
    int allocations = 0; // in the run with none failing
    int refused = 0;
    int completed = 0;
    int leaks = 0;
};

// What the sweep watches besides blocks and GDI objects.
struct SweepRules {
    int boxesAllowed = 0;      // boxes a completed run shows (a refused one none)
    bool watchBoxes = true;    // false: the path watches its own windows (dialogs)
    bool clearDirectory = true; // every file of the working directory removed before each run

    static SweepRules Boxes(int allowed) { return {allowed, true, true}; }
    // A dialog path: it closes its own windows; the directory is cleared.
    static SweepRules OwnWindows() { return {0, false, true}; }
    // A dialog path that also keeps the files it set up before the sweep.
    static SweepRules OwnWindowsAndFiles() { return {0, false, false}; }
};

SweepFigures Sweep(const char* name, AllocationFaults& faults, const std::function<Ended()>& run,
                   SweepRules rules = {});

// Every file of the working directory with its bytes.
std::map<std::string, std::string> Files();
