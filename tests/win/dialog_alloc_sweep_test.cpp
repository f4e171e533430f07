// Every allocation of the command builder, the file chooser, the colour
// chooser and the tool windows failing in turn: for n = 1, 2, ... the n-th
// allocation KWIL.DLL or CORDEX.DLL makes fails, until the path runs with
// none failing. Each run must answer with the export's failure value (or its
// full result), open no box besides the dialog, leave the caller's buffer as
// it was when it fails, and hold no block or GDI object it did not hold
// before. Each sweep prints its figures.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "allocation_faults.h"
#include "kwil.h"
#include "modal_driver.h"
#include "requests/model/command_builder_ids.h"

namespace {

enum class Ended { Refused, Completed };

struct Figures {
    int allocations = 0; // in the run with none failing
    int refused = 0;
    int completed = 0;
    int leaks = 0;
};

std::size_t Settled(const AllocationFaults& faults, std::size_t before)
{
    std::size_t now = faults.liveBlocks();
    for (int wait = 0; wait < 25 && now != before; ++wait) {
        Sleep(20);
        now = faults.liveBlocks();
    }
    return now;
}

// One main path swept; `run` opens the export, drives it and checks its
// answer for the way it ended.
Figures Sweep(const char* name, AllocationFaults& faults, const std::function<Ended()>& run)
{
    Figures fig;
    faults.FailNumber(0);
    EXPECT_EQ(run(), Ended::Completed) << name << ": the run with every allocation granted";
    fig.allocations = faults.counted();
    for (int n = 1; n <= fig.allocations + 1; ++n) {
        std::size_t live = faults.liveBlocks();
        int gdi = GdiObjectCount();
        faults.FailNumber(n);
        const Ended ended = run();
        const bool hit = faults.failedOne();
        faults.FailNumber(0);
        if (!hit)
            break;
        (ended == Ended::Refused ? fig.refused : fig.completed) += 1;
        std::size_t nowLive = Settled(faults, live);
        int nowGdi = GdiObjectCount();
        if (nowLive != live || nowGdi != gdi) {
            // A first exception builds the runtime's unwind tables once: the
            // same run again tells that from a leak, which every run leaves.
            live = nowLive;
            gdi = nowGdi;
            faults.FailNumber(n);
            run();
            faults.FailNumber(0);
            nowLive = Settled(faults, live);
            nowGdi = GdiObjectCount();
            if (nowLive != live || nowGdi != gdi) {
                ++fig.leaks;
                ADD_FAILURE() << name << ", allocation " << n << " failing: " << nowLive - live << " blocks and "
                              << nowGdi - gdi << " GDI objects left";
            }
        }
    }
    std::printf("sweep %-24s %3d allocations, %3d refused, %3d completed, %d leaks\n", name, fig.allocations,
                fig.refused, fig.completed, fig.leaks);
    std::fflush(stdout);
    return fig;
}

int DialogsSeen(const ModalDriver& driver)
{
    return static_cast<int>(std::count(driver.windowClasses().begin(), driver.windowClasses().end(), "#32770"));
}

// Selects the operation of a list id in the command builder's list.
void SelectOperation(HWND d, int listId)
{
    const LRESULT n = SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        if (SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETITEMDATA, i, 0) == listId) {
            SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_SETCURSEL, i, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_KOJ_LIST, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_KOJ_LIST)));
        }
}

class DialogAllocationSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(faults_.installed());
        SetLanguage(KWIL_ENGLISH);
    }
    AllocationFaults faults_;
};

// ----- The command builder ---------------------------------------------------

// An operation chosen, its parameter typed, OK: the command, or 0 with the
// buffer untouched.
TEST_F(DialogAllocationSweep, CommandBuilderFilledAndConfirmed)
{
    std::string want;
    Sweep("KOJAid", faults_, [&] {
        char command[KOJ_COMMAND_SIZE];
        std::memset(command, 'x', sizeof command);
        ModalDriver driver;
        driver.then([](HWND d) {
            SelectOperation(d, 2201); // DELETE an event
            SetDlgItemTextA(d, IDC_KOJ_PARAMETER, "  NIGHTLY");
            PostClick(d, IDOK);
        });
        driver.then([](HWND w) { PostClick(w, IDCANCEL); }); // a box, should one open
        const int result = KOJAid(nullptr, command, 0);
        EXPECT_LE(DialogsSeen(driver), 1) << (driver.messageTexts().empty() ? "" : driver.messageTexts()[0]);
        if (result == 0) {
            EXPECT_EQ(std::string(command, sizeof command), std::string(sizeof command, 'x'));
            return Ended::Refused;
        }
        EXPECT_EQ(result, 1);
        if (want.empty())
            want = command;
        EXPECT_EQ(std::string(command), want);
        EXPECT_NE(want.find("NIGHTLY"), std::string::npos) << want;
        return Ended::Completed;
    });
}

// An operation that needs a parameter, none typed, OK: the user is told and
// the dialog stays open, then Cancel. Whatever allocation fails, no command
// without its parameter comes back.
TEST_F(DialogAllocationSweep, CommandBuilderParameterMissing)
{
    Sweep("KOJAid without parameter", faults_, [&] {
        char command[KOJ_COMMAND_SIZE];
        std::memset(command, 'x', sizeof command);
        ModalDriver driver;
        driver.then([](HWND d) {
            SelectOperation(d, 2202); // DELETE a task
            SetDlgItemTextA(d, IDC_KOJ_PARAMETER, "");
            PostClick(d, IDOK);
            PostClick(d, IDCANCEL); // handled inside the message box's loop, or at once when none opens
        });
        driver.then([](HWND w) { PostClick(w, IDOK); }); // the message box
        const int result = KOJAid(nullptr, command, 0);
        EXPECT_EQ(result, 0) << command;
        EXPECT_EQ(std::string(command, sizeof command), std::string(sizeof command, 'x'));
        // The run with every allocation granted shows the message; a run
        // without memory for it may show none.
        return result == 0 && DialogsSeen(driver) == 2 ? Ended::Completed : Ended::Refused;
    });
}

// ----- The file chooser --------------------------------------------------------

TEST_F(DialogAllocationSweep, FileNameChosen)
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    Sweep("GetAFileName", faults_, [&] {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        ModalDriver driver;
        driver.then([](HWND d) {
            SetDlgItemTextA(d, 0x47C, "C:\\SWEEP\\TASKS"); // the file name field
            PostClick(d, IDOK);
        });
        const int result = GetAFileName(nullptr, buffer, sizeof buffer, "TXT", "Open", 0);
        char now[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof now, now);
        EXPECT_STREQ(now, folder);
        if (result == 0) {
            EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
            return Ended::Refused;
        }
        EXPECT_STREQ(buffer, "C:\\SWEEP\\TASKS.TXT");
        return Ended::Completed;
    });
}

// ----- The colour chooser ------------------------------------------------------

TEST_F(DialogAllocationSweep, ColourChosen)
{
    Sweep("MyGetAColor", faults_, [&] {
        int chosen = 7;
        ModalDriver driver;
        driver.then([](HWND d) { PostClick(d, IDOK); });
        const COLORREF colour = MyGetAColor(nullptr, RGB(10, 20, 30), &chosen);
        EXPECT_EQ(colour, RGB(10, 20, 30));
        EXPECT_TRUE(chosen == 0 || chosen == 1);
        return chosen == 1 ? Ended::Completed : Ended::Refused;
    });
}

// ----- The tool windows --------------------------------------------------------

LRESULT CALLBACK ToolProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

TEST_F(DialogAllocationSweep, ToolWindowsCreated)
{
    HINSTANCE self = GetModuleHandleA(nullptr);
    for (const char* name : {"TX_QUE", "UPDATE", "SweepParent"}) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ToolProc;
        wc.hInstance = self;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    HWND parent = CreateWindowA("SweepParent", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, self,
                                nullptr);
    ASSERT_TRUE(parent);
    struct Kind {
        const char* name;
        HWND(WINAPI* create)(HWND, PlacementRect*);
        const char* title;
    };
    for (const Kind& k : {Kind{"CreateTxQueWindow", CreateTxQueWindow, "Transmit Q"},
                          Kind{"CreateUpdateWindow", CreateUpdateWindow, "Update results"}})
        Sweep(k.name, faults_, [&] {
            PlacementRect place = {20, 30, 300, 200};
            HWND w = k.create(parent, &place);
            EXPECT_EQ(place.left, 20);
            EXPECT_EQ(place.width, 300);
            if (!w)
                return Ended::Refused;
            char title[64] = {};
            GetWindowTextA(w, title, sizeof title);
            DestroyWindow(w);
            // Without memory for its title the window has none.
            EXPECT_TRUE(title[0] == '\0' || std::strcmp(title, k.title) == 0) << title;
            return Ended::Completed;
        });
    DestroyWindow(parent);
}

} // namespace
