// Every allocation of an export's main path failing in turn: for n = 1, 2,
// ... the n-th allocation KWIL.DLL or CORDEX.DLL makes fails, until the call
// runs with none failing. Each run must answer with the export's failure
// value (or, where the library has a way round the shortage, its full
// result), show no box it should not, leave the caller's records and files as
// they were, and hold no block or GDI object it did not hold before. Each
// sweep prints its figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "allocation_faults.h"
#include "allocation_sweep.h"
#include "cordex.h"
#include "hostenv.h"
#include "kwil.h"
#include "modal_driver.h"
#include "record_chain.h"
#include "resources/dialogs/command_builder_ids.h"
#include "resources/dialogs/monitor_ids.h"
#include "scratch_files.h"

namespace {

// Holds the allocation watch as a member, so each test gets its own and drops it at its end.
// Language is put to English before each test, because the sweeps compare results from run to run.
class AllocationSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running: without the watch no allocation
        // would fail, and a sweep would prove nothing.
        ASSERT_TRUE(faults_.installed());
        SetLanguage(KWIL_ENGLISH);
    }
    AllocationFaults faults_;
};

TEST_F(AllocationSweep, WatchesTheLibrariesAllocators)
{
    // A sweep can only fail allocations that pass through a watched allocator, so one missing from
    // this list would leave its failures untested without any sweep complaining.
    const std::vector<std::string> w = faults_.watched();
    for (const char* need : {"KWIL.DLL GlobalAlloc", "KWIL.DLL malloc", "CORDEX.DLL HeapAlloc"})
        EXPECT_NE(std::find(w.begin(), w.end(), need), w.end()) << need;
    // Tries out the counter itself: one brush must raise it by exactly one and its deletion bring
    // it back, or leaked GDI objects would go unnoticed in the sweeps.
    const int before = GdiObjectCount();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(GdiObjectCount(), before + 1);
    DeleteObject(brush);
    EXPECT_EQ(GdiObjectCount(), before);
}

// ----- Catalog ---------------------------------------------------------------

TEST_F(AllocationSweep, Templates)
{
    // The buffer is filled with x before each run, so a refusal that had begun to write would show
    // in its first byte. On success the 3 passed as argument must appear in the text.
    Sweep("GetTemplateMessage", faults_, [] {
        char buf[128];
        std::memset(buf, 'x', sizeof buf);
        if (GetTemplateMessage(nullptr, 4046, 3, buf) == 0) {
            EXPECT_EQ(buf[0], 'x');
            return Ended::Refused;
        }
        EXPECT_NE(std::strchr(buf, '3'), nullptr);
        return Ended::Completed;
    });
    // The text travels as a DWORD, which can hold a pointer only in a 32-bit build. The box is the
    // wanted result here, so the rule names one.
    Sweep("ShowTemplateMessage", faults_, [] {
        return ShowTemplateMessage(nullptr, 380, reinterpret_cast<DWORD>("HOST"), 0, 0) ? Ended::Completed
                                                                                         : Ended::Refused;
    }, SweepRules::Boxes(1));
}

// ----- The monitor dialog ----------------------------------------------------

// The dialog paths in both languages (French needs the host's classes).
class DialogSweep : public AllocationSweep, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The base goes first because it sets English; the parameter's language would be lost if
        // it were set before that.
        AllocationSweep::SetUp();
        if (GetParam() == KWIL_FRENCH) {
            ASSERT_EQ(RegisterHostClasses(), 1);
        }
        SetLanguage(GetParam());
    }
    // The language is kept by the library and not by the fixture, so it is put back for whatever
    // test runs next.
    void TearDown() override { SetLanguage(KWIL_ENGLISH); }
    // Keeps the two languages apart in the printed figures. Callers pass its c_str() straight to
    // Sweep, which is fine because the temporary string lives until that call returns.
    std::string Named(const char* name) const { return std::string(name) + (GetParam() == KWIL_FRENCH ? " (fr)" : ""); }
};

// Every TEST_P of DialogSweep runs once for each of the two languages.
INSTANTIATE_TEST_SUITE_P(Languages, DialogSweep, ::testing::Values(KWIL_ENGLISH, KWIL_FRENCH));

TEST_P(DialogSweep, MonitorDialogOpenedFilledConfirmed)
{
    const std::string start = "ML*           YNN1T     " + std::string(57, ' ');
    // Lives outside the lambda so that it lasts from run to run. The first run that completes
    // fills it, and later ones must match it; as the last run has no failing allocation, a result
    // reached round a shortage is thereby compared with the full one.
    std::string want;
    Sweep(Named("GetMonitorCommand").c_str(), faults_, [&] {
        // A fresh record for each run, so nothing an earlier run wrote can hide a change made
        // before a refusal.
        std::string record = start;
        ModalDriver driver;
        driver.then([](HWND dialog) {
            TypeText(dialog, IDC_MON_APPLICATION, "PAYROLL");
            PostClick(dialog, IDOK);
        });
        // A second step, for a window still up or newly opened after the OK; without an answer to
        // it GetMonitorCommand might not return.
        driver.then([](HWND dialog) { PostClick(dialog, IDCANCEL); });
        const int result = GetMonitorCommand(nullptr, &record[0]);
        // The dialog itself, when it opened, and no box besides.
        EXPECT_LE(std::count(driver.windowClasses().begin(), driver.windowClasses().end(), "#32770"), 1);
        if (result == 0) {
            EXPECT_EQ(record, start);
            return Ended::Refused;
        }
        if (want.empty())
            want = record;
        EXPECT_EQ(record, want);
        return Ended::Completed;
    }, SweepRules::OwnWindows());
}

// ----- Lists -----------------------------------------------------------------

const std::vector<std::string> kNames = {"DELTA", "ALPHA", "KILO", "BRAVO", "ECHO", "ZULU", "MIKE", "CHARLIE"};

// Where two byte strings first differ (npos: nowhere), for short reports.
std::size_t FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return std::string::npos;
    // Equal strings are dealt with above, so the loop stops either at a differing byte or at the
    // end of the shorter string: ABC against ABCD gives 3.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// The chain's bytes, to tell whether an export left them alone.
// The links are left out: they are addresses, which differ from run to run.
std::string ChainBytes(RecordChain& c)
{
    // Works on copies of the header and of each node, so clearing the links for the comparison
    // leaves the real chain whole and the walk can go on through it.
    RecordList list = *c.list();
    list.first = nullptr;
    std::string out(reinterpret_cast<const char*>(&list), sizeof list);
    for (RecordNode* n = c.list()->first; n; n = n->next) {
        RecordNode node = *n;
        node.next = nullptr;
        out.append(reinterpret_cast<const char*>(&node), sizeof node);
    }
    return out;
}

TEST_F(AllocationSweep, ListOperations)
{
    Sweep("BuildPointerArray", faults_, [] {
        RecordChain c;
        c.fill('j', kNames);
        return BuildPointerArray(c.list()) == 8 ? Ended::Completed : Ended::Refused;
    });
    // CombSortList is given no list: it works on the array that BuildPointerArray left behind, so
    // the array must be built first, and a refusal there ends the run before the sort.
    Sweep("CopySortDataToFile", faults_, [] {
        RecordChain c;
        c.fill('j', kNames);
        if (BuildPointerArray(c.list()) != 8)
            return Ended::Refused;
        CombSortList(12, 8);
        // An output file with known content, to show that a refused copy leaves the old file as it
        // was instead of cutting it short.
        WriteWholeFile("OUT.SRT", "held data");
        if (CopySortDataToFile("OUT.SRT", 0, 12) == 0) {
            EXPECT_EQ(ReadWholeFile("OUT.SRT"), "held data");
            return Ended::Refused;
        }
        EXPECT_EQ(ReadWholeFile("OUT.SRT").substr(0, 12), "ALPHA       ");
        return Ended::Completed;
    });
    Sweep("CatEL", faults_, [] {
        WriteWholeFile("EL000001.EL", std::string(120, '\0')); // a name taken: the search holds names
        RecordChain c;
        c.fill('k', kNames);
        // The list's geometry goes into the header once the list is taken,
        // before the file is named: a refusal after that keeps it.
        c.list()->entrySize = 16;
        c.list()->entriesPerNode = 4;
        // Taken after the geometry is set, so the comparison holds whether the refusal comes
        // before or after CatEL writes those fields.
        const std::string before = ChainBytes(c);
        const auto files = Files();
        if (CatEL(nullptr, c.list()) == 0) {
            EXPECT_EQ(FirstDifference(ChainBytes(c), before), std::string::npos);
            EXPECT_EQ(Files(), files);
            return Ended::Refused;
        }
        EXPECT_EQ(c.list()->elListCount, 1);
        // 120 bytes at the head, then 17 for each of the eight names, one more than the entry size
        // of 16: 256 bytes in all.
        EXPECT_EQ(ReadWholeFile(std::string(c.list()->elBaseName) + ".EL").size(), 120u + 8 * 17);
        return Ended::Completed;
    });
    // Whichever of the two calls meets the failing allocation, a count other than 8 is taken as
    // the refusal.
    Sweep("CountTL01Nodes", faults_, [] {
        RecordChain c;
        c.fill('j', kNames);
        BuildPointerArray(c.list());
        return CountTL01Nodes(c.list()) == 8 ? Ended::Completed : Ended::Refused;
    });
    Sweep("MergeSortFiles", faults_, [] {
        // Two sorted runs of 12-byte entries, two in the first and one in the second, whose entry
        // belongs between them. The merged result is 3 x 12 = 36 bytes, starting at byte 4 of the
        // node's record.
        WriteWholeFile("SORT0", "AAA         CCC         ");
        WriteWholeFile("SORT1", "BBB         ");
        const auto files = Files();
        RecordChain c;
        c.add('j');
        const std::string before = ChainBytes(c);
        // A refused merge must leave both the node and the directory as they were, so the input
        // files may go only once the merge has succeeded; SORT0 is checked to be gone then.
        if (MergeSortFiles(nullptr, c.list()->first, 1, 6, 12) == 0) {
            EXPECT_EQ(FirstDifference(ChainBytes(c), before), std::string::npos);
            EXPECT_EQ(Files(), files);
            return Ended::Refused;
        }
        EXPECT_EQ(std::string(c.list()->first->record + 4, 36), "AAA         BBB         CCC         ");
        EXPECT_FALSE(FileExists("SORT0"));
        return Ended::Completed;
    });
    Sweep("BuildSRFile", faults_, [] {
        // Each 80-byte record carries two items, type and number at offsets 4 and 40. Types 1 and
        // 2 are both kept, so two records give four items of 35 bytes behind the 12-byte index,
        // 152 bytes in all.
        std::string r(80, ' ');
        r.replace(4, 4, "01 1");
        r.replace(40, 4, "02 2");
        WriteWholeFile("IN.DAT", r + r);
        // A work file already there must outlast a refusal, since the listing is compared, but be
        // gone after a success.
        WriteWholeFile("WORK.$", "scratch");
        const auto files = Files();
        if (BuildSRFile(nullptr, "IN.DAT", "OUT.SR") == 0) {
            EXPECT_EQ(Files(), files);
            return Ended::Refused;
        }
        EXPECT_EQ(ReadWholeFile("OUT.SR").size(), 12u + 4 * 35);
        EXPECT_FALSE(FileExists("WORK.$"));
        return Ended::Completed;
    });
}

// ----- Map -------------------------------------------------------------------

TEST_F(AllocationSweep, MapLayout)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KwilSweepMap";
    RegisterClassA(&wc);
    // Created once, outside the sweep: its own allocations are not among those made to fail, and
    // its handle, which goes into the list header and so into ChainBytes, stays the same in each
    // run.
    HWND window = CreateWindowA("KwilSweepMap", "map", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    std::string want;
    Sweep("STDGraphicMap", faults_, [&] {
        RecordChain c;
        c.add('g');
        c.add('d')->recordClass = 1;
        // The text starts with (xS at every third member and with (xB at the others, 234 and 466
        // of them. Three bytes are copied without a terminator.
        for (int i = 0; i < 700; ++i) // enough members for the arrays to take a block
            std::memcpy(c.add('h')->record + 4, i % 3 ? "(xB" : "(xS", 3);
        RecordList* list = c.list();
        list->mapWindow = window;
        list->boxWidth = 60;
        list->boxHeight = 20;
        const std::string before = ChainBytes(c);
        if (STDGraphicMap(list, nullptr) == 0) {
            EXPECT_EQ(FirstDifference(ChainBytes(c), before), std::string::npos);
            return Ended::Refused;
        }
        // The first run to complete sets the layout that all later completed runs are held to.
        if (want.empty())
            want = ChainBytes(c);
        EXPECT_EQ(FirstDifference(ChainBytes(c), want), std::string::npos); // laid out the same way round the shortage
        return Ended::Completed;
    });
    DestroyWindow(window);
}

// ----- Controls --------------------------------------------------------------

TEST_F(AllocationSweep, ControlsCreated)
{
    Sweep("KWILEDIT creation", faults_, [] {
        // The window must come up whole or not at all: a null handle is the refusal, and a handle
        // must belong to a field that takes and returns its text.
        HWND field = CreateWindowA(KWILEDIT_CLASS, "TEXT", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        if (!field)
            return Ended::Refused;
        char buf[16] = {};
        // The class answers WM_SETTEXT with the number of characters taken, 4 for TEXT, where a
        // plain window answers TRUE.
        EXPECT_EQ(SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("TEXT")), 4);
        SendMessageA(field, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
        EXPECT_STREQ(buf, "TEXT");
        DestroyWindow(field);
        return Ended::Completed;
    });
    // Loaded before the sweep and freed after it, because every run's ButtonInfo names this module
    // as the source of its bitmaps and loading it anew would add allocations that are not the
    // button's.
    HMODULE pictures = LoadLibraryA("BTNBMPS.DLL");
    ASSERT_NE(pictures, nullptr);
    WNDCLASSA bc = {};
    bc.lpfnWndProc = MyButtonProc;
    // Storage for each window, reserved here because the test registers the button procedure under
    // a class of its own.
    bc.cbWndExtra = 12;
    bc.hInstance = GetModuleHandleA(nullptr);
    bc.lpszClassName = "SweepButton";
    RegisterClassA(&bc);
    Sweep("bitmap button", faults_, [&] {
        ButtonInfo info = {};
        info.instance = pictures;
        info.state = BBS_UP;
        std::strcpy(info.upBitmap, "BTN_UP");
        std::strcpy(info.downBitmap, "BTN_DOWN");
        // The record reaches the window procedure by pointer, through the create parameters, so
        // the comparison below shows that it was only read, whether or not the button was made.
        const ButtonInfo before = info;
        HWND button = CreateWindowA("SweepButton", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 40, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), &info);
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
        if (!button)
            return Ended::Refused;
        // Sends the pending paint at once instead of waiting for a message loop, so that
        // allocations made while drawing also fall into the run.
        UpdateWindow(button);
        DestroyWindow(button);
        return Ended::Completed;
    });
    FreeLibrary(pictures);
}

// ----- CORDEX ----------------------------------------------------------------

TEST_F(AllocationSweep, ServiceLibrary)
{
    Sweep("GetUniqueFileName", faults_, [] {
        // With number 1 taken the answer must be 2, which shows that the search looked at the
        // directory.
        WriteWholeFile("EL000001.EL", "taken");
        char out[16];
        // Filled with x and left without a terminator, so the empty string expected on refusal can
        // only come from the function itself.
        std::memset(out, 'x', sizeof out);
        if (GetUniqueFileName("EL", out) == 0) {
            EXPECT_STREQ(out, "");
            return Ended::Refused;
        }
        EXPECT_STREQ(out, "EL000002");
        return Ended::Completed;
    });
    Sweep("ShowOpenFileError", faults_, [] {
        OFSTRUCT record = {};
        record.cBytes = sizeof record;
        // Error code 2 is the system's file not found.
        record.nErrCode = 2;
        return ShowOpenFileError(nullptr, &record, 606, "SORT0", 0) ? Ended::Completed : Ended::Refused;
    }, SweepRules::Boxes(1));
    Sweep("PopMessageFace", faults_, [] {
        return PopMessageFace(nullptr, "A TEXT", 1, 0) ? Ended::Completed : Ended::Refused;
    }, SweepRules::Boxes(1));
    Sweep("MyMessageBox", faults_, [] {
        return MyMessageBox(nullptr, "A TEXT", 0) ? Ended::Completed : Ended::Refused;
    }, SweepRules::Boxes(1));
}

// Waits, pumping, until the help window is gone.
void CloseHelp()
{
    // Up to 200 rounds of 10 ms, about two seconds. The window is looked up anew each round
    // because it may have gone in the meantime, and messages are pumped here because a window
    // handles them only on the thread that created it.
    for (int i = 0; i < 200; ++i) {
        HWND help = FindWindowW(L"CordexHelp", nullptr);
        if (!help)
            return;
        PostMessageW(help, WM_CLOSE, 0, 0);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
    ADD_FAILURE() << "the help window stays open";
}

TEST_F(AllocationSweep, HelpOpenedAndItsTopicReplaced)
{
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_TRUE(owner);
    Sweep("MyHelp (new window)", faults_, [&] {
        const int shown = MyHelp(owner, 700);
        // Looked up before CloseHelp, which would make the answer false. The return value must
        // agree with the window: 1 with a help window open, and none left behind by a refusal.
        const bool open = FindWindowW(L"CordexHelp", nullptr) != nullptr;
        CloseHelp();
        EXPECT_EQ(shown == 1, open);
        return shown ? Ended::Completed : Ended::Refused;
    });
    // Allocations are counted from 1, so number 0 never comes up and nothing fails. The window for
    // the next sweep has to open for certain.
    faults_.FailNumber(0);
    ASSERT_EQ(MyHelp(owner, 700), 1);
    // The window stays open from run to run here, so each call takes the path that changes the
    // topic instead of the one that creates a window.
    Sweep("MyHelp (open window)", faults_, [&] {
        return MyHelp(owner, 280) ? Ended::Completed : Ended::Refused;
    });
    CloseHelp();
    DestroyWindow(owner);
}

} // namespace

// ----- The settings and request dialogs, opened and confirmed ---------------

namespace {

// Opens a dialog through `open` on records held as bytes, confirms it with
// OK, and checks the run: refused (0) with every record as it was, or
// completed with the records as the run with every allocation granted left
// them; never a box beside the dialog.
Ended ConfirmDialog(const std::function<int()>& open, std::vector<std::string*> records,
                    const std::vector<std::string>& initial, std::vector<std::string>& want)
{
    // Records are put back in place before each run, as an earlier run may have changed them. Both
    // vectors must have the same order and length.
    for (std::size_t i = 0; i < records.size(); ++i)
        *records[i] = initial[i];
    ModalDriver driver;
    driver.then([](HWND dialog) { PostClick(dialog, IDOK); });
    for (int i = 0; i < 3; ++i) // a box the OK opened, then the dialog itself
        driver.then([](HWND window) {
            // A window may have only one of the two buttons, so both clicks are posted and the one
            // that applies closes it.
            PostClick(window, IDCANCEL);
            PostClick(window, IDOK);
        });
    const int result = open();
    // Dialogs and message boxes share the system class #32770, so a count above one means that a
    // box appeared beside the dialog.
    EXPECT_LE(std::count(driver.windowClasses().begin(), driver.windowClasses().end(), "#32770"), 1);
    if (result == 0) {
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(FirstDifference(*records[i], initial[i]), std::string::npos) << "record " << i;
        return Ended::Refused;
    }
    // Filled by the first completed run only. The caller must empty it before sweeping another
    // dialog, or the new records would be held against the old ones.
    if (want.empty())
        for (std::string* r : records)
            want.push_back(*r);
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(FirstDifference(*records[i], want[i]), std::string::npos) << "record " << i;
    return Ended::Completed;
}

} // namespace

TEST_P(DialogSweep, SettingsAndRequestDialogsConfirmed)
{
    // Records are kept as strings of exactly their size, so they can be handed over as structures
    // and still be compared byte by byte.
    std::string monitor(sizeof(MonitorSettings), '\0'), filters(sizeof(FilterSettings), '\0'),
        chart(sizeof(HistoryChartSettings), '\0'),
        history(SYSTEM_HISTORY_REQUEST_SIZE, 'x'), host(sizeof(HostInfoRecord), '\0');
    {
        MonitorSettings m = {};
        m.displayMode = 400;
        m.updateInterval = 30;
        m.font.lfHeight = -13;
        m.font.lfWeight = FW_NORMAL;
        std::strcpy(m.font.lfFaceName, "Tahoma");
        monitor.assign(reinterpret_cast<const char*>(&m), sizeof m);
    }
    const std::string monitorStart = monitor, filtersStart = filters, chartStart = chart,
                      historyStart = history;
    std::string hostStart = host;
    // Only the starting copy gets the version digits 4 and 2; ConfirmDialog carries them into host
    // before each run.
    hostStart[offsetof(HostInfoRecord, versionMajor)] = '4';
    hostStart[offsetof(HostInfoRecord, versionMinor)] = '2';
    std::vector<std::string> want;

    want.clear();
    Sweep(Named("SetupMonitor").c_str(), faults_, [&] {
        return ConfirmDialog([&] { return SetupMonitor(nullptr, reinterpret_cast<MonitorSettings*>(&monitor[0])); },
                             {&monitor}, {monitorStart}, want);
    }, SweepRules::OwnWindows());
    want.clear();
    // The dialog is given both records, so both are watched: a refusal must leave the monitor
    // settings alone as well as the filters.
    Sweep(Named("SetupFilters").c_str(), faults_, [&] {
        return ConfirmDialog([&] {
            return SetupFilters(nullptr, reinterpret_cast<MonitorSettings*>(&monitor[0]),
                                reinterpret_cast<FilterSettings*>(&filters[0]));
        }, {&monitor, &filters}, {monitorStart, filtersStart}, want);
    }, SweepRules::OwnWindows());
    want.clear();
    Sweep(Named("ChangeHistoryChart").c_str(), faults_, [&] {
        return ConfirmDialog(
            [&] { return ChangeHistoryChart(nullptr, reinterpret_cast<HistoryChartSettings*>(&chart[0])); },
            {&chart}, {chartStart}, want);
    }, SweepRules::OwnWindows());
    // The command builder: "DELETE a task" (list id 2202) with its parameter.
    want.clear();
    Sweep(Named("KOJAid").c_str(), faults_, [&] {
        // Filled with x over its whole size, so a refusal must leave every byte of the command as
        // it was.
        std::string command(KOJ_COMMAND_SIZE, 'x');
        ModalDriver driver;
        driver.then([](HWND d) {
            HWND list = GetDlgItem(d, IDC_KOJ_LIST);
            // The entry is found by its item data, because its place in the list and its text may
            // differ between the languages.
            const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i)
                if (SendMessageA(list, LB_GETITEMDATA, i, 0) == 2202)
                    SendMessageA(list, LB_SETCURSEL, i, 0);
            // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand. It
            // is sent and not posted, so the dialog has dealt with it before the parameter is
            // typed.
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_KOJ_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            TypeText(d, IDC_KOJ_PARAMETER, "PAY01");
            PostClick(d, IDOK);
        });
        for (int i = 0; i < 3; ++i)
            driver.then([](HWND window) {
                PostClick(window, IDCANCEL);
                PostClick(window, IDOK);
            });
        const int result = KOJAid(nullptr, &command[0], 0);
        EXPECT_LE(std::count(driver.windowClasses().begin(), driver.windowClasses().end(), "#32770"), 1);
        if (result == 0) {
            EXPECT_EQ(command, std::string(KOJ_COMMAND_SIZE, 'x'));
            return Ended::Refused;
        }
        if (want.empty())
            want.push_back(command);
        EXPECT_EQ(command, want[0]);
        // Shows that the typed parameter reached the command, which comparing runs with each other
        // would not.
        EXPECT_NE(command.find("PAY01"), std::string::npos);
        return Ended::Completed;
    }, SweepRules::OwnWindows());
    want.clear();
    // The host record is only an input, but it is passed as a watched record so that a write to it
    // would show.
    Sweep(Named("GetSystemHistoryCommand").c_str(), faults_, [&] {
        return ConfirmDialog([&] {
            return GetSystemHistoryCommand(nullptr, &history[0], reinterpret_cast<const HostInfoRecord*>(&host[0]), 0);
        }, {&history, &host}, {historyStart, hostStart}, want);
    }, SweepRules::OwnWindows());
    want.clear();
    Sweep(Named("DisplayHostInfo").c_str(), faults_, [&] {
        return ConfirmDialog([&] { return DisplayHostInfo(nullptr, reinterpret_cast<const HostInfoRecord*>(&host[0])); },
                             {&host}, {hostStart}, want);
    }, SweepRules::OwnWindows());
}
