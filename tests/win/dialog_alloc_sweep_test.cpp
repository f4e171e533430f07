// Every allocation of the command builder, the file and colour choosers, the
// tool windows and the settings and request dialogs filled in failing in
// turn: for n = 1, 2, ... the n-th allocation KWIL.DLL or CORDEX.DLL makes
// fails, until the path runs with none failing. Each run must answer with
// the export's failure value (or its full result), open no box besides the
// dialog, leave the caller's buffers, records and files as they were when it
// fails, and hold no block or GDI object it did not hold before. Each sweep
// prints its figures.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "allocation_faults.h"
#include "allocation_sweep.h"
#include "dialog_fixture.h"
#include "kwil.h"
#include "modal_driver.h"
#include "resources/dialogs/command_builder_ids.h"
#include "resources/dialogs/system_history_ids.h"
#include "scratch_files.h"
#include "resources/dialogs/filter_setup_ids.h"
#include "resources/dialogs/history_chart_ids.h"
#include "resources/dialogs/monitor_setup_ids.h"

namespace {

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
    }, SweepRules::OwnWindowsAndFiles());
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
    }, SweepRules::OwnWindowsAndFiles());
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
    }, SweepRules::OwnWindowsAndFiles());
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
    }, SweepRules::OwnWindowsAndFiles());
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
        }, SweepRules::OwnWindowsAndFiles());
    DestroyWindow(parent);
}

// ----- The settings and request dialogs, filled -------------------------------

template <class T>
std::string BytesOf(const T& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// How a filled dialog's run ended: refused with every record and file as it
// was, or completed with them as the run with every allocation granted left
// them (`want`, taken on that first run).
Ended Judge(int result, const std::vector<std::string>& now, const std::vector<std::string>& before,
            std::vector<std::string>& want, const ModalDriver& driver)
{
    EXPECT_LE(DialogsSeen(driver), 1) << (driver.messageTexts().empty() ? "" : driver.messageTexts()[0]);
    if (result == 0) {
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], before[i]) << "record or file " << i << " changed by a refused run";
        return Ended::Refused;
    }
    if (want.empty())
        want = now;
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i], want[i]) << "record or file " << i << " differs from the full run's";
    return Ended::Completed;
}

std::string Rec(const std::string& name)
{
    std::string r = "01" + name;
    r.resize(18, ' ');
    return r;
}

MonitorSettings FilledMonitor()
{
    MonitorSettings m;
    std::memset(&m, 0x21, sizeof m);
    m.displayMode = 400;
    m.updateInterval = 15;
    m.includeTitles = 1;
    m.autoCenter = 0;
    m.monitorFiltersChanged = 0;
    std::strcpy(m.monitorFilterFile, "MONITOR.FLT");
    return m;
}

TEST_F(DialogAllocationSweep, MonitorSetupFilled)
{
    std::vector<std::string> want;
    Sweep("SetupMonitor filled", faults_, [&] {
        const MonitorSettings start = FilledMonitor();
        MonitorSettings m = start;
        ModalDriver driver;
        driver.then([](HWND d) {
            Retype(d, IDC_SETUP_INTERVAL, "20");
            Click(d, IDC_SETUP_TITLES);
            Click(d, IDC_SETUP_SEPARATE);
            PostClick(d, IDOK);
        });
        driver.then([](HWND w) { PostClick(w, IDCANCEL); });
        const int result = SetupMonitor(nullptr, &m);
        return Judge(result, {BytesOf(m)}, {BytesOf(start)}, want, driver);
    }, SweepRules::OwnWindowsAndFiles());
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(reinterpret_cast<const MonitorSettings*>(want[0].data())->updateInterval, 20);
}

TEST_F(DialogAllocationSweep, FilterSetupFilled)
{
    std::vector<std::string> want;
    const std::string monitorFile = Rec("PAYROLL") + Rec("BACKUP"), taskFile = Rec("ALPHA");
    Sweep("SetupFilters filled", faults_, [&] {
        WriteWholeFile("MONITOR.FLT", monitorFile);
        WriteWholeFile("TASK.FLT", taskFile);
        const MonitorSettings startMonitor = FilledMonitor();
        FilterSettings startFilters;
        std::memset(&startFilters, 0x44, sizeof startFilters);
        startFilters.useForTaskLists = 1;
        startFilters.useForEventLists = 0;
        startFilters.useForSystemHistories = 0;
        startFilters.taskFiltersChanged = 0;
        std::strcpy(startFilters.taskFilterFile, "TASK.FLT");
        MonitorSettings m = startMonitor;
        FilterSettings f = startFilters;
        ModalDriver driver;
        driver.then([](HWND d) {
            HWND edit = FindWindowExA(GetDlgItem(d, IDC_FILTER_MONITOR), nullptr, "Edit", nullptr);
            SetFocus(edit);
            for (const char* c = "nightly"; *c; ++c)
                SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
            PostClick(d, IDOK); // adds the name; the dialog stays open
        });
        driver.then([](HWND d) {
            Click(d, IDC_FILTER_HISTORIES);
            PostClick(d, IDOK);
            PostClick(d, IDCANCEL); // should a box have taken the OK
        });
        driver.then([](HWND w) { PostClick(w, IDCANCEL); });
        const int result = SetupFilters(nullptr, &m, &f);
        const std::vector<std::string> now = {BytesOf(m), BytesOf(f), ReadWholeFile("MONITOR.FLT"),
                                              ReadWholeFile("TASK.FLT")};
        RemoveFile("MONITOR.FLT");
        RemoveFile("TASK.FLT");
        return Judge(result, now, {BytesOf(startMonitor), BytesOf(startFilters), monitorFile, taskFile}, want,
                     driver);
    }, SweepRules::OwnWindowsAndFiles());
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(want[2], Rec("BACKUP") + Rec("NIGHTLY") + Rec("PAYROLL"));
}

TEST_F(DialogAllocationSweep, HistoryChartFilled)
{
    std::vector<std::string> want;
    Sweep("ChangeHistoryChart filled", faults_, [&] {
        HistoryChartSettings start;
        std::memset(&start, 0, sizeof start);
        start.chartContent = 0x02;
        start.maxDivisions = 3;
        start.sortColumn = 101;
        start.sortOrder = 110;
        for (int i = 0; i < 60; ++i)
            start.client[i] = static_cast<char>(i + 1);
        HistoryChartSettings r = start;
        ModalDriver driver;
        driver.then([](HWND d) {
            Retype(d, IDC_CHART_DIVISIONS, "50");
            Click(d, IDC_CHART_CPU);
            Click(d, IDC_CHART_ASCENDING);
            PostClick(d, IDOK);
        });
        driver.then([](HWND w) { PostClick(w, IDCANCEL); });
        const int result = ChangeHistoryChart(nullptr, &r);
        return Judge(result, {BytesOf(r)}, {BytesOf(start)}, want, driver);
    }, SweepRules::OwnWindowsAndFiles());
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(reinterpret_cast<const HistoryChartSettings*>(want[0].data())->maxDivisions, 50);
}

// The version 1.1 dialog opened on a remembered state, a task file typed,
// OK: the request and the new state, or 0 with the buffer and the state
// file as they were.
TEST_F(DialogAllocationSweep, SystemHistoryFilled)
{
    HostInfoRecord host;
    std::memset(&host, 0, sizeof host);
    host.versionMajor = '1';
    host.versionMinor = '1';
    // A state the dialog saved once, to open on.
    RemoveFile("SHISTORY.OLD");
    {
        char first[SYSTEM_HISTORY_REQUEST_SIZE];
        ModalDriver driver;
        driver.then([](HWND d) {
            Retype(d, IDC_SH_APPLICATION, "PAYROLL");
            PostClick(d, IDOK);
        });
        ASSERT_GT(GetSystemHistoryCommand(nullptr, first, &host, 0), 0);
    }
    const std::string state = ReadWholeFile("SHISTORY.OLD");
    ASSERT_EQ(state.size(), 220u);
    std::vector<std::string> want;
    Sweep("GetSystemHistoryCommand filled", faults_, [&] {
        WriteWholeFile("SHISTORY.OLD", state);
        char buffer[SYSTEM_HISTORY_REQUEST_SIZE];
        std::memset(buffer, 'x', sizeof buffer);
        const std::string start(buffer, sizeof buffer);
        ModalDriver driver;
        driver.then([](HWND d) {
            Retype(d, IDC_SH_APPLICATION, "");
            Retype(d, IDC_SH_TASK_FILE, "c:\\jobs\\night.lst");
            Retype(d, IDC_SH_START_DATE, "2026-12-01");
            Retype(d, IDC_SH_START_TIME, "08:15");
            Retype(d, IDC_SH_AVERAGE, "7");
            PostClick(d, IDOK);
        });
        driver.then([](HWND w) { PostClick(w, IDCANCEL); });
        const int result = GetSystemHistoryCommand(nullptr, buffer, &host, 1);
        const std::string saved = ReadWholeFile("SHISTORY.OLD");
        std::string request(buffer, sizeof buffer);
        if (result > 0)
            request = std::string(buffer, static_cast<std::size_t>(result) + 1); // what lies behind is the caller's
        return Judge(result, {request, saved}, {start, state}, want, driver);
    }, SweepRules::OwnWindowsAndFiles());
    RemoveFile("SHISTORY.OLD");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(want[0].substr(0, 19), "\x01" "C:\\JOBS\\NIGHT.LST\r");
}

// The host information with both filter files in use and present.
TEST_F(DialogAllocationSweep, HostInformationWithFilterFiles)
{
    WriteWholeFile("MON.FLT", Rec("PAYROLL") + Rec("BACKUP"));
    WriteWholeFile("TASK.FLT", Rec("ALPHA"));
    HostInfoRecord host;
    std::memset(&host, 0, sizeof host);
    host.versionMajor = '1';
    host.versionMinor = '1';
    std::strcpy(host.ddeTopic, "AFHOST");
    host.monitorFilterInUse = 1;
    std::strcpy(host.monitorFilterFile, "MON.FLT");
    host.taskFilterInUse = 1;
    std::strcpy(host.taskFilterFile, "TASK.FLT");
    const std::string start = BytesOf(host);
    Sweep("DisplayHostInfo with filters", faults_, [&] {
        int listed = -1;
        ModalDriver driver;
        driver.then([&](HWND d) {
            listed = static_cast<int>(SendDlgItemMessageA(d, 406, LB_GETCOUNT, 0, 0));
            PostClick(d, IDOK);
        });
        driver.then([](HWND w) { PostClick(w, IDCANCEL); });
        const int result = DisplayHostInfo(nullptr, &host);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(BytesOf(host), start);
        EXPECT_LE(DialogsSeen(driver), 1);
        EXPECT_EQ(ReadWholeFile("MON.FLT"), Rec("PAYROLL") + Rec("BACKUP"));
        // The dialog shown with both names, or closed for want of memory.
        return listed == 2 ? Ended::Completed : Ended::Refused;
    }, SweepRules::OwnWindowsAndFiles());
    RemoveFile("MON.FLT");
    RemoveFile("TASK.FLT");
}

} // namespace
