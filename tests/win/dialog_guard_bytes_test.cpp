// The request and settings dialogs' caller buffers and records at the very
// end of a page with an inaccessible page behind them, sized exactly as
// kwil.h gives them: a byte read or written past one stops the program. The
// records a call only reads sit on a read-only page too, so a write into
// them stops it as well. Each dialog is driven inside its modal loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "dialog_fixture.h"
#include "guard_page.h"
#include "kwil.h"
#include "modal_driver.h"
#include "resources/dialogs/command_builder_ids.h"
#include "resources/dialogs/system_history_ids.h"
#include "scratch_files.h"
#include "resources/dialogs/filter_setup_ids.h"
#include "resources/dialogs/history_chart_ids.h"
#include "resources/dialogs/monitor_setup_ids.h"

namespace {

// A guarded record whose page is made read-only once it is filled.
template <class T>
class ReadOnly {
public:
    explicit ReadOnly(const T& value) : record_("read-only record")
    {
        *record_ = value;
        DWORD old = 0;
        ok_ = VirtualProtect(record_.get(), sizeof(T), PAGE_READONLY, &old) != 0;
    }
    ~ReadOnly()
    {
        DWORD old = 0;
        VirtualProtect(record_.get(), sizeof(T), PAGE_READWRITE, &old);
    }
    bool ok() const { return ok_ && record_.ok(); }
    const T* get() const { return record_.get(); }
    T* writable() const { return record_.get(); } // for calls that must not write (the page faults)

private:
    Guarded<T> record_;
    bool ok_ = false;
};

// Fills a fixed field completely, with no terminator.
template <std::size_t N>
void FillField(char (&field)[N], char c)
{
    std::memset(field, c, N);
}

class DialogGuardBytes : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        RemoveFile("SHISTORY.OLD");
    }
    void TearDown() override
    {
        RemoveFile("SHISTORY.OLD");
        DialogTest::TearDown();
    }
};

HostInfoRecord HostRecord(char major, char minor)
{
    HostInfoRecord r;
    std::memset(&r, 0, sizeof r);
    r.versionMajor = major;
    r.versionMinor = minor;
    return r;
}

// ----- Requests --------------------------------------------------------------

// The longest request the version 1.1 dialog composes (the task-file form,
// every field at its longest) into a buffer of exactly the request size; the
// host record read only, on a read-only page.
TEST_P(DialogGuardBytes, SystemHistoryLongestRequest)
{
    HostInfoRecord host = HostRecord('1', '1');
    FillField(host.taskFilterFile, 'T'); // the record's last field, without a terminator
    ReadOnly<HostInfoRecord> record(host);
    ASSERT_TRUE(record.ok());
    GuardedBlock buffer(SYSTEM_HISTORY_REQUEST_SIZE, 0xCC, "system history request");
    const std::string task(80, 'F');
    const int length = Run({[&](HWND d) {
                                Retype(d, IDC_SH_APPLICATION, "");
                                Retype(d, IDC_SH_TASK_FILE, task.c_str());
                                Retype(d, IDC_SH_START_DATE, "20261201123456789");
                                Retype(d, IDC_SH_START_TIME, "10:00:00:000000000");
                                Retype(d, IDC_SH_END_DATE, "202612251234567890");
                                Retype(d, IDC_SH_END_TIME, "11:00:00:000000000");
                                Retype(d, IDC_SH_AVERAGE, "42");
                                PostClick(d, IDOK);
                            }},
                           [&] { return GetSystemHistoryCommand(nullptr, buffer.chars(), record.get(), 1); });
    ASSERT_GT(length, 0);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer.chars())));
    EXPECT_LT(length, SYSTEM_HISTORY_REQUEST_SIZE);
    const std::string request(buffer.chars());
    EXPECT_EQ(request.substr(0, 82), "\x01" + task + "\r");
    EXPECT_EQ(request.substr(82, 2), "GN");
    EXPECT_EQ(request.substr(request.size() - 3), "Y42");
}

// Cancel writes nothing into the buffer; a short request needs no more than
// its own length.
TEST_P(DialogGuardBytes, SystemHistoryCancelAndShortRequest)
{
    ReadOnly<HostInfoRecord> record(HostRecord('1', '0'));
    ASSERT_TRUE(record.ok());
    GuardedBlock cancelled(SYSTEM_HISTORY_REQUEST_SIZE, 0xCC, "system history request");
    EXPECT_EQ(Run({[](HWND d) { PostClick(d, IDCANCEL); }},
                  [&] { return GetSystemHistoryCommand(nullptr, cancelled.chars(), record.get(), 0); }),
              0);
    EXPECT_TRUE(cancelled.untouched());

    GuardedBlock buffer(SYSTEM_HISTORY_REQUEST_SIZE, 0xCC, "system history request");
    const int length = Run({[](HWND d) {
                                Retype(d, IDC_SH_APPLICATION, "payroll");
                                PostClick(d, IDOK);
                            }},
                           [&] { return GetSystemHistoryCommand(nullptr, buffer.chars(), record.get(), 0); });
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(buffer.chars()).substr(0, 15), "GNPAYROLL      ");
    // Behind the terminator nothing was written.
    for (int i = length + 1; i < SYSTEM_HISTORY_REQUEST_SIZE; ++i)
        ASSERT_EQ(buffer.data()[i], 0xCC) << i;
}

// The command builder: the longest command (a 78-character parameter in the
// longest template, cut to 99 characters) into exactly 100 bytes.
TEST_P(DialogGuardBytes, CommandBuilderCommand)
{
    const std::string parameter(78, 'P');
    for (int listId = 2200; listId <= 2220; ++listId) {
        SCOPED_TRACE(listId);
        GuardedBlock command(KOJ_COMMAND_SIZE, 0xCC, "command");
        const int result = Run({[&](HWND d) {
                                    const LRESULT n = SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETCOUNT, 0, 0);
                                    for (LRESULT i = 0; i < n; ++i)
                                        if (SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETITEMDATA, i, 0) == listId)
                                            SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_SETCURSEL, i, 0);
                                    Retype(d, IDC_KOJ_PARAMETER, parameter.c_str());
                                    PostClick(d, IDOK);
                                }},
                               [&] { return KOJAid(nullptr, command.chars(), 0); });
        ASSERT_EQ(result, 1);
        const std::size_t length = std::strlen(command.chars());
        EXPECT_GT(length, 0u);
        EXPECT_LT(length, static_cast<std::size_t>(KOJ_COMMAND_SIZE));
    }
    GuardedBlock cancelled(KOJ_COMMAND_SIZE, 0xCC, "command");
    EXPECT_EQ(Run({[](HWND d) { PostClick(d, IDCANCEL); }}, [&] { return KOJAid(nullptr, cancelled.chars(), 0); }),
              0);
    EXPECT_TRUE(cancelled.untouched());
}

// The host information record, read only: every text field filled to its
// width without a terminator (the task filter file is the record's last).
TEST_P(DialogGuardBytes, HostInformationRecord)
{
    HostInfoRecord host = HostRecord('1', '1');
    FillField(host.dateFormat, 'D');
    FillField(host.ddeTopic, 'A');
    FillField(host.monitorFilterFile, 'M');
    FillField(host.taskFilterFile, 'T');
    host.monitorFilterInUse = 1;
    host.taskFilterInUse = 1;
    ReadOnly<HostInfoRecord> record(host);
    ASSERT_TRUE(record.ok());
    std::string shown;
    EXPECT_EQ(Run({[&](HWND d) {
                      shown = ControlText(d, 401); // the date format
                      PostClick(d, IDOK);
                  }},
                  [&] { return DisplayHostInfo(nullptr, record.get()); }),
              1);
    EXPECT_EQ(shown, std::string(10, 'D'));
}

// GetAFileName: a buffer of exactly the chosen path and its terminator (with
// the extension it adds) is filled; one byte less is left untouched.
TEST_P(DialogGuardBytes, FileNameBuffer)
{
    struct Case {
        const char* typed;
        const char* extension;
        std::string path; // as written into the buffer
    };
    const Case cases[] = {
        {"C:\\GUARD\\TASKS.LST", "TXT", "C:\\GUARD\\TASKS.LST"},
        {"C:\\GUARD\\TASKS", "TXT", "C:\\GUARD\\TASKS.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto choose = [&](HWND d) {
            SetDlgItemTextA(d, 0x47C, c.typed); // the file name field
            PostClick(d, IDOK);
        };
        const int exact = static_cast<int>(c.path.size()) + 1;
        GuardedBlock fits(static_cast<std::size_t>(exact), 0xCC, "file name");
        ASSERT_EQ(Run({choose}, [&] { return GetAFileName(nullptr, fits.chars(), exact, c.extension, "Open", 0); }),
                  1);
        EXPECT_EQ(std::string(fits.chars()), c.path);
        GuardedBlock tooSmall(static_cast<std::size_t>(exact - 1), 0xCC, "file name");
        EXPECT_EQ(Run({choose},
                      [&] { return GetAFileName(nullptr, tooSmall.chars(), exact - 1, c.extension, "Open", 0); }),
                  0);
        EXPECT_TRUE(tooSmall.untouched());
    }
}

// ----- Settings --------------------------------------------------------------

MonitorSettings Monitor()
{
    MonitorSettings m;
    std::memset(&m, 0x5A, sizeof m);
    m.displayMode = 400;
    m.updateInterval = 15;
    m.includeTitles = 1;
    m.autoCenter = 0;
    FillField(m.monitorFilterFile, 'M'); // the file name without a terminator
    return m;
}

TEST_P(DialogGuardBytes, MonitorSetupRecord)
{
    Guarded<MonitorSettings> settings("monitor settings");
    *settings = Monitor();
    const bool boxes = french(); // the French template's mode buttons are independent boxes
    EXPECT_EQ(Run({[boxes](HWND d) {
                      Retype(d, IDC_SETUP_INTERVAL, "30");
                      Click(d, boxes ? IDC_SETUP_SINGLE_LIST : IDC_SETUP_SEPARATE);
                      PostClick(d, IDOK);
                  }},
                  [&] { return SetupMonitor(nullptr, settings.get()); }),
              1);
    EXPECT_EQ(settings->updateInterval, 30);
    EXPECT_EQ(settings->displayMode, 401);

    // Cancel: the record on a read-only page (nothing may be written).
    ReadOnly<MonitorSettings> kept(Monitor());
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(Run({[](HWND d) {
                      Retype(d, IDC_SETUP_INTERVAL, "5");
                      PostClick(d, IDCANCEL);
                  }},
                  [&] { return SetupMonitor(nullptr, kept.writable()); }),
              0);
}

// The filter setup: the 35-byte filter record and the monitor settings at
// page ends, each filter file name filling its field without a terminator.
TEST_P(DialogGuardBytes, FilterSetupRecords)
{
    const std::string monitorFile(31, 'M'), taskFile(30, 'T');
    RemoveFile(monitorFile);
    RemoveFile(taskFile);
    Guarded<MonitorSettings> monitor("monitor settings");
    *monitor = Monitor();
    monitor->monitorFiltersChanged = 0;
    Guarded<FilterSettings> filters("filter settings");
    filters->useForTaskLists = 1;
    FillField(filters->taskFilterFile, 'T');
    EXPECT_NE(Run({[](HWND d) {
                      // A name typed, then OK adds it and the dialog stays open.
                      HWND edit = FindWindowExA(GetDlgItem(d, IDC_FILTER_MONITOR), nullptr, "Edit", nullptr);
                      SetFocus(edit);
                      for (const char* c = "payroll"; *c; ++c)
                          SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
                      PostClick(d, IDOK);
                  },
                   [](HWND d) {
                       Click(d, IDC_FILTER_HISTORIES);
                       PostClick(d, IDOK);
                   }},
                  [&] { return SetupFilters(nullptr, monitor.get(), filters.get()); }),
              0);
    EXPECT_EQ(filters->useForSystemHistories, 1);
    EXPECT_EQ(ReadWholeFile(monitorFile), "01PAYROLL         ");
    EXPECT_EQ(std::string(filters->taskFilterFile, 30), taskFile);
    EXPECT_EQ(std::string(monitor->monitorFilterFile, 31), monitorFile);
    RemoveFile(monitorFile);
    RemoveFile(taskFile);

    // Cancel: both records on read-only pages.
    MonitorSettings m = Monitor();
    FilterSettings f;
    std::memset(&f, 0, sizeof f);
    FillField(f.taskFilterFile, 'T');
    ReadOnly<MonitorSettings> keptMonitor(m);
    ReadOnly<FilterSettings> keptFilters(f);
    ASSERT_TRUE(keptMonitor.ok() && keptFilters.ok());
    EXPECT_EQ(Run({[](HWND d) { PostClick(d, IDCANCEL); }},
                  [&] { return SetupFilters(nullptr, keptMonitor.writable(), keptFilters.writable()); }),
              0);
    EXPECT_FALSE(FileExists(monitorFile) || FileExists(taskFile));
}

TEST_P(DialogGuardBytes, HistoryChartRecord)
{
    Guarded<HistoryChartSettings> settings("history chart settings");
    settings->chartContent = 0x02;
    settings->maxDivisions = 3;
    for (int i = 0; i < 60; ++i)
        settings->client[i] = static_cast<char>(i + 1);
    EXPECT_EQ(Run({[](HWND d) {
                      Retype(d, IDC_CHART_DIVISIONS, "50");
                      Click(d, IDC_CHART_CPU);
                      PostClick(d, IDOK);
                  }},
                  [&] { return ChangeHistoryChart(nullptr, settings.get()); }),
              1);
    EXPECT_EQ(settings->maxDivisions, 50);
    EXPECT_EQ(settings->client[59], 60);

    HistoryChartSettings shown;
    std::memset(&shown, 0, sizeof shown);
    shown.chartContent = 0x02;
    ReadOnly<HistoryChartSettings> kept(shown);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(Run({[](HWND d) { PostClick(d, IDCANCEL); }},
                  [&] { return ChangeHistoryChart(nullptr, kept.writable()); }),
              0);
}

// The colour chooser's flag: an int at a page end, through the real chooser.
TEST_P(DialogGuardBytes, ColourChosenFlag)
{
    struct Case {
        int button;
        int chosen;
    };
    for (const Case c : {Case{IDOK, 1}, Case{IDCANCEL, 0}}) {
        Guarded<int> chosen("chosen flag");
        *chosen = 7;
        const int button = c.button;
        Run({[button](HWND d) { PostClick(d, button); }},
            [&] { return static_cast<int>(MyGetAColor(nullptr, RGB(10, 20, 30), chosen.get())); });
        EXPECT_EQ(*chosen, c.chosen) << c.button;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogGuardBytes, ::testing::Values(1, 2), LanguageName);

// ----- Tool windows ------------------------------------------------------------

LRESULT CALLBACK ToolProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// The remembered place at a page end, kept and rewritten.
TEST(ToolWindowGuardBytes, PlaceRecord)
{
    HINSTANCE self = GetModuleHandleA(nullptr);
    for (const char* name : {"TX_QUE", "UPDATE", "GuardParent"}) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ToolProc;
        wc.hInstance = self;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    HWND parent = CreateWindowA("GuardParent", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, self,
                                nullptr);
    ASSERT_TRUE(parent);
    struct Case {
        PlacementRect place;
        bool moved;
    };
    const Case cases[] = {{{10, 10, 300, 200}, false}, {{-5000, -5000, 10, 10}, true}};
    for (auto create : {CreateTxQueWindow, CreateUpdateWindow})
        for (const Case& c : cases) {
            Guarded<PlacementRect> place("place");
            *place = c.place;
            HWND w = create(parent, place.get());
            ASSERT_TRUE(w);
            EXPECT_EQ(place->width == 200 && place->height == 200 && place->left != c.place.left, c.moved);
            DestroyWindow(w);
        }
    DestroyWindow(parent);
}

} // namespace
