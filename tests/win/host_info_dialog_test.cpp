// The host information dialog, driven through DisplayHostInfo as the client
// calls it: every field of the record as the dialog shows it, the filter
// names from real filter files, and the ways it closes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_template.h"
#include "kwil.h"
#include "message_log.h"
#include "modal_driver.h"
#include "resources/dialogs/host_info_ids.h"
#include "scratch_files.h"

namespace {

// A connected host of version 1.1 with both filter files in use.
HostInfoRecord Connected()
{
    // The record starts out all zero, and the text fields rely on it: dateFormat gets eight
    // characters and no terminator below, so the zero bytes behind them end the text.
    HostInfoRecord r = {};
    r.executive = '1';
    std::memcpy(r.dateFormat, "MM/DD/YY", 8);
    r.versionMajor = '1';
    r.versionMinor = '1';
    // Year is the two-digit form. The date cases expect 26 to show as 2026 and 99 as 1999.
    r.year = 26;
    r.month = 12;
    r.day = 25;
    r.database = '0';
    r.hour = 15;
    r.minute = 7;
    std::strcpy(r.ddeTopic, "AFWIN");
    r.monitorFilterInUse = 1;
    std::strcpy(r.monitorFilterFile, "MON.FLT");
    r.taskFilterInUse = 1;
    std::strcpy(r.taskFilterFile, "TASK.FLT");
    return r;
}

// Builds the bytes of a filter file: per name an 18-byte record of the two bytes 01 00 and the
// name in 16 characters, then the tail as it stands. Three names and the tail "12345" make 3 * 18
// + 5 = 59 bytes.
std::string FilterFile(const std::vector<std::string>& names, const std::string& tail = "")
{
    std::string bytes;
    for (std::string name : names) {
        // The loop takes each name by value because resize changes it: a short name is filled with
        // spaces, and one longer than 16 would be cut.
        name.resize(16, ' ');
        // The length 2 is needed. Without it the string would end at the zero byte and the record
        // would be one byte short.
        bytes += std::string("\x01\x00", 2) + name;
    }
    return bytes + tail;
}

// Returns the items in the order the list box holds them, so a comparison with the result checks
// the sorting as well. A count of zero or LB_ERR gives an empty vector.
std::vector<std::string> ListItems(HWND dialog, int id)
{
    std::vector<std::string> items;
    int count = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is given no buffer size, so an item must fit in 127 characters and its
        // terminator.
        char text[128] = {};
        SendDlgItemMessageA(dialog, id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// The list shows a name with the spaces that fill its record, so expected names need the same
// padding: "ZETA" is compared with twelve spaces after it.
std::string Pad(const char* name) { std::string s = name; s.resize(16, ' '); return s; }

// Puts the filter files that Connected() names on disk for each test, and lets a test look into
// the open dialog through Look().
class HostInfoDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The names are out of order so that sorting shows. The five bytes at the end are less
        // than a record, and FilterLists expects no fourth item from them.
        WriteWholeFile("MON.FLT", FilterFile({"ZETA", "ALPHA", "MIDDLE"}, "12345"));
        WriteWholeFile("TASK.FLT", "");
        // The missing-file case needs this name to be absent, even if an earlier run left such a
        // file behind.
        RemoveFile("NONE.FLT");
    }
    void TearDown() override
    {
        RemoveFile("MON.FLT");
        RemoveFile("TASK.FLT");
        DialogTest::TearDown();
    }

    // Opens the dialog on the record and runs `look` in it, then OK.
    void Look(const HostInfoRecord& record, std::function<void(HWND)> look)
    {
        // Two steps: the second posts the click on OK after `look` has returned. The record is
        // passed by address, which holds because DisplayHostInfo does not return before the dialog
        // has closed.
        EXPECT_EQ(Run({look, [](HWND d) { PostClick(d, IDOK); }}, [&] { return DisplayHostInfo(nullptr, &record); }), 1);
    }
};

// Each case changes one thing in a fresh Connected() record and reads one control, so a failure
// points to a single field. A case with an empty change checks the record as Connected() made it.
TEST_P(HostInfoDialog, ShowsEveryField)
{
    struct Case {
        const char* what;
        std::function<void(HostInfoRecord&)> change;
        int id;
        std::string shown;
    };
    // Accented letters are single bytes, E9 and E0, as the ANSI calls return them. A \x escape
    // takes in every hex digit that follows, so a letter from a to f right after one would need
    // the literal split in two.
    const std::string notConnected = pick("Not connected to any emulator", "Aucun \xE9mulateur connect\xE9");
    // The time is shown in both clocks: 15:07 is 15 - 12 = 3 PM, hour 12 stays 12 PM and hour 0
    // becomes 12 AM. The program named in the connection line depends on the topic, and an empty
    // topic means no connection. A zero in the first byte of the version or the date format is
    // enough for "Unknown", though the bytes after it are still set.
    const Case cases[] = {
        {"affinity", [](HostInfoRecord&) {}, IDC_HI_CONNECTION,
         pick("Currently connect to AFFINITY via DDE using AFWIN as a topic name",
              "Actuellement connect\xE9 \xE0 AFFINITY par DDE avec AFWIN comme nom de rubrique")},
        {"glink", [](HostInfoRecord& r) { std::strcpy(r.ddeTopic, "GLK1"); }, IDC_HI_CONNECTION,
         pick("Currently connect to GLINK via DDE using GLK1 as a topic name",
              "Actuellement connect\xE9 \xE0 GLINK par DDE avec GLK1 comme nom de rubrique")},
        {"not connected", [](HostInfoRecord& r) { r.ddeTopic[0] = '\0'; }, IDC_HI_CONNECTION, notConnected},
        {"version", [](HostInfoRecord&) {}, IDC_HI_VERSION, "1.1"},
        {"no version", [](HostInfoRecord& r) { r.versionMajor = '\0'; }, IDC_HI_VERSION, "Unknown"},
        {"date format of ten", [](HostInfoRecord& r) { std::memcpy(r.dateFormat, "YYYY-MM-DD", 10); }, IDC_HI_DATE_FORMAT,
         "YYYY-MM-DD"},
        {"no date format", [](HostInfoRecord& r) { r.dateFormat[0] = '\0'; }, IDC_HI_DATE_FORMAT, "Unknown"},
        {"executing", [](HostInfoRecord&) {}, IDC_HI_EXECUTIVE, "YES"},
        {"not executing", [](HostInfoRecord& r) { r.executive = '0'; }, IDC_HI_EXECUTIVE, "NO"},
        {"executive unknown", [](HostInfoRecord& r) { r.executive = 'x'; }, IDC_HI_EXECUTIVE, "Unknown"},
        {"afternoon", [](HostInfoRecord&) {}, IDC_HI_TIME, "15:07 ( 03:07 PM )"},
        {"noon", [](HostInfoRecord& r) { r.hour = 12; r.minute = 30; }, IDC_HI_TIME, "12:30 ( 12:30 PM )"},
        {"midnight", [](HostInfoRecord& r) { r.hour = 0; r.minute = 5; }, IDC_HI_TIME, "00:05 ( 12:05 AM )"},
        {"date", [](HostInfoRecord&) {}, IDC_HI_DATE, "12/25/2026"},
        {"last century", [](HostInfoRecord& r) { r.year = 99; r.month = 12; r.day = 31; }, IDC_HI_DATE, "12/31/1999"},
        {"production", [](HostInfoRecord&) {}, IDC_HI_DATABASE, "Production"},
        {"test", [](HostInfoRecord& r) { r.database = '1'; }, IDC_HI_DATABASE, "Test"},
        {"database unknown", [](HostInfoRecord& r) { r.database = '2'; }, IDC_HI_DATABASE, "Unknown"},
        // A topic without its terminator is read no further than its field.
        {"unterminated topic", [](HostInfoRecord& r) { std::memset(r.ddeTopic, 'G', sizeof r.ddeTopic); },
         IDC_HI_CONNECTION,
         pick("Currently connect to GLINK via DDE using ", "Actuellement connect\xE9 \xE0 GLINK par DDE avec ") +
             std::string(79, 'G') + pick(" as a topic name", " comme nom de rubrique")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that one case's change does not reach the next.
        HostInfoRecord r = Connected();
        c.change(r);
        Look(r, [&](HWND d) { EXPECT_EQ(ControlText(d, c.id), c.shown); });
    }
}

// Tells apart the three things a list can show: the names, the text for a file without records,
// and "Unknown" for a file that is missing or not in use.
TEST_P(HostInfoDialog, FilterLists)
{
    // Only this text depends on the language; "Unknown" is the same in both.
    const std::string noFilters = pick("No Filters", "Pas de filtres");
    struct Case {
        const char* what;
        std::function<void(HostInfoRecord&)> change;
        std::vector<std::string> monitor, task;
    };
    // With the flags off the record still names files that exist, so "Unknown" there comes from
    // the flag and not from a failed open.
    const Case cases[] = {
        {"three records sorted, an empty file", [](HostInfoRecord&) {}, {Pad("ALPHA"), Pad("MIDDLE"), Pad("ZETA")},
         {noFilters}},
        {"missing file", [](HostInfoRecord& r) { std::strcpy(r.taskFilterFile, "NONE.FLT"); },
         {Pad("ALPHA"), Pad("MIDDLE"), Pad("ZETA")}, {"Unknown"}},
        {"flags off", [](HostInfoRecord& r) { r.monitorFilterInUse = 0; r.taskFilterInUse = 0; }, {"Unknown"}, {"Unknown"}},
        // Names that fill their fields: 16 and 32 characters, no terminator.
        {"unterminated names",
         [](HostInfoRecord& r) {
             // The literal is exactly 16 characters, 12 and ".FLT", so memcpy leaves its
             // terminator out. Reading on into the next field could give another file name, and
             // SIXTEEN would not be listed.
             std::memcpy(r.monitorFilterFile, "ABCDEFGHIJKL.FLT", 16);
             // Here 28 letters and ".FLT" make 32 characters, again without the terminator.
             std::memcpy(r.taskFilterFile, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB.FLT", 32);
         },
         {Pad("SIXTEEN")}, {Pad("THIRTYTWO")}},
    };
    WriteWholeFile("ABCDEFGHIJKL.FLT", FilterFile({"SIXTEEN"}));
    WriteWholeFile("ABCDEFGHIJKLMNOPQRSTUVWXYZAB.FLT", FilterFile({"THIRTYTWO"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostInfoRecord r = Connected();
        c.change(r);
        // The record goes on past the task filter name: bytes that must not be read.
        struct { HostInfoRecord record; char after[8]; } padded;
        // The dialog must be given this copy and not r, since only here do known bytes follow the
        // record. A name read too far would pick up Zs and no longer match the file on disk.
        padded.record = r;
        std::memset(padded.after, 'Z', sizeof padded.after);
        Look(padded.record, [&](HWND d) {
            EXPECT_EQ(ListItems(d, IDC_HI_MONITOR_FILTERS), c.monitor);
            EXPECT_EQ(ListItems(d, IDC_HI_TASK_FILTERS), c.task);
        });
    }
    RemoveFile("ABCDEFGHIJKL.FLT");
    RemoveFile("ABCDEFGHIJKLMNOPQRSTUVWXYZAB.FLT");
}

// Calls the dialog procedure through DialogBoxParamA, because the result of DisplayHostInfo does
// not tell closing from OK.
TEST_P(HostInfoDialog, CloseBoxIsCancelAndHelpStaysOpen)
{
    // The templates are resources of the DLL. GetModuleHandleA only finds a module that is already
    // loaded; it does not load one.
    HINSTANCE kwil = GetModuleHandleA("KWIL.DLL");
    HostInfoRecord r = Connected();
    // Kept after the dialog is gone, but then used only as a value: to pick out its messages in
    // the log and to compare with the owner of the help call.
    HWND seen = nullptr;
    MessageLog log({WM_COMMAND, WM_CLOSE});
    ModalDriver driver;
    // The close is a step of its own, so it needs the dialog to be still open after Help.
    driver.then([&](HWND d) {
              seen = d;
              Click(d, IDC_HI_HELP);
          })
        .then([](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); });
    const char* name = french() ? "HOST_INFO_F" : "HOST_INFO";
    EXPECT_EQ(DialogBoxParamA(kwil, name, nullptr, HostInfoProc, reinterpret_cast<LPARAM>(&r)), 0);
    // An ASSERT, because the next two lines index the first call.
    ASSERT_EQ(help.calls().size(), 1u);
    EXPECT_EQ(help.calls()[0].owner, seen);
    EXPECT_EQ(help.calls()[0].topic, 100u);
    // 9 is the Help button and 2 is IDCANCEL. The close command sends WM_CLOSE, and the system's
    // dialog handling answers that by posting IDCANCEL, although the template has no Cancel
    // button.
    EXPECT_EQ(log.lines(seen), (std::vector<std::string>{"sent WM_COMMAND 9 0", "sent WM_CLOSE 0 0",
                                                         "posted WM_COMMAND 2 0"}));
    // OK ends the procedure with 1; DisplayHostInfo gives 1 either way.
    ModalDriver ok;
    ok.then([](HWND d) { PostClick(d, IDOK); });
    EXPECT_EQ(DialogBoxParamA(kwil, name, nullptr, HostInfoProc, reinterpret_cast<LPARAM>(&r)), 1);
}

TEST_P(HostInfoDialog, OutOfMemoryAndNullRecord)
{
    HostInfoRecord r = Connected();
    // Without the text block the dialog ends at once; the export still gives 1.
    memory.FailAllocations(200, -1);
    // No step is given, so nothing here would close the dialog: the call returns only if the
    // dialog ends itself.
    EXPECT_EQ(Run({}, [&] { return DisplayHostInfo(nullptr, &r); }), 1);
    memory.FailAllocations(0, 0);
    // Without the block for the connection's template the text is empty.
    memory.FailAllocations(80, -1);
    // The dialog still opens and closes with OK in this case; only the connection text is lost.
    Look(r, [&](HWND d) { EXPECT_EQ(ControlText(d, IDC_HI_CONNECTION), ""); });
    memory.FailAllocations(0, 0);

    // With a null record no dialog may open. The Cancel step is there so that one that did open
    // would be closed instead of holding up the run, and the empty class list shows that the
    // driver met none.
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_EQ(DisplayHostInfo(nullptr, nullptr), 0);
    EXPECT_TRUE(driver.windowClasses().empty());
}

// A TEST_P body runs only for a fixture that has been instantiated, so the tests above depend on
// this line.
KWIL_BOTH_LANGUAGES(HostInfoDialog);

// Reads the template resource without opening a window. Positions and sizes are in dialog units.
TEST(HostInfoTemplates, EnglishControlsTextsAndGeometry)
{
    const DialogTemplateInfo t = LoadTemplate("HOST_INFO");
    EXPECT_EQ(t.caption, L"HOST'S INFORMATION");
    EXPECT_EQ(t.points, 9);
    EXPECT_EQ(t.font, L"MS Sans Serif");
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{10, 18, 300, 202}));
    // Rows stand in template order and are compared by index, so moving a control in the template,
    // which also changes the Tab order, fails here. The id -1 marks labels that no code addresses.
    struct Control { int id; const char* kind; const wchar_t* text; int x, y, cx, cy; };
    const Control expected[] = {
        {1, "push", L"OK", 95, 180, 50, 14},
        {9, "push", L"Help", 155, 180, 50, 14},
        {-1, "group", L"DDE Status", 4, 0, 152, 40},
        {405, "ctext", L"", 8, 8, 140, 25},
        {-1, "group", L"Information reported by the host server", 4, 40, 292, 128},
        {403, "ltext", L"", 68, 52, 75, 8},
        {-1, "rtext", L"Host's Version:", 8, 52, 55, 8},
        {-1, "rtext", L"Date Format:", 8, 64, 55, 8},
        {401, "ltext", L"", 68, 64, 75, 8},
        {-1, "rtext", L"ORVA Executing:", 8, 76, 55, 8},
        {400, "ltext", L"", 68, 76, 51, 8},
        {-1, "ctext", L"Monitor Filters", 8, 108, 132, 8},
        {406, "listbox", L"", 8, 120, 131, 50},
        {-1, "ctext", L"Task Filters", 156, 108, 132, 8},
        {407, "listbox", L"", 156, 120, 131, 50},
        {409, "ltext", L"", 216, 52, 75, 8},
        {-1, "rtext", L"System Date:", 156, 52, 55, 8},
        {-1, "rtext", L"System Time:", 156, 64, 55, 8},
        {408, "ltext", L"", 216, 64, 71, 8},
        {-1, "rtext", L"Using Database:", 156, 76, 55, 8},
        {410, "ltext", L"", 216, 76, 71, 8},
    };
    // Must stop the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (size_t i = 0; i < t.items.size(); ++i) {
        const TemplateItem& it = t.items[i];
        const Control& e = expected[i];
        SCOPED_TRACE(Narrow(e.text) + " " + std::to_string(e.id));
        EXPECT_EQ(it.id, e.id);
        EXPECT_EQ(Kind(it), e.kind);
        EXPECT_EQ(it.text, e.text);
        EXPECT_EQ((std::vector<int>{it.x, it.y, it.cx, it.cy}), (std::vector<int>{e.x, e.y, e.cx, e.cy}));
        // This style gives the alphabetical order that FilterLists expects.
        if (Kind(it) == "listbox") {
            EXPECT_TRUE(it.style & LBS_SORT);
        }
    }
    EXPECT_TRUE(ItemsWithId(t, IDCANCEL).empty());
}

// Controls are looked up by id and labels by text, so neither the order nor the geometry of this
// template is fixed here.
TEST(HostInfoTemplates, FrenchIdsKindsAndTexts)
{
    const DialogTemplateInfo t = LoadTemplate("HOST_INFO_F");
    EXPECT_EQ(t.caption, L"Infos site central");
    // Window class names are case-insensitive in Windows, hence the comparison without case.
    EXPECT_EQ(_wcsicmp(t.cls.c_str(), L"BorDlg"), 0);
    // 130 is 0x82, the number that stands for the standard static class in a dialog template.
    for (int id : {405, 403, 401, 400, 409, 408, 410}) {
        ASSERT_EQ(ItemsWithId(t, id).size(), 1u) << id;
        EXPECT_EQ(ItemsWithId(t, id)[0].cls, L"#130") << id;
    }
    for (int id : {406, 407}) {
        ASSERT_EQ(ItemsWithId(t, id).size(), 1u) << id;
        EXPECT_EQ(Kind(ItemsWithId(t, id)[0]), "listbox");
        EXPECT_TRUE(ItemsWithId(t, id)[0].style & LBS_SORT);
    }
    for (int id : {IDOK, IDC_HI_HELP}) {
        ASSERT_EQ(ItemsWithId(t, id).size(), 1u) << id;
        EXPECT_EQ(_wcsicmp(ItemsWithId(t, id)[0].cls.c_str(), L"BorBtn"), 0);
    }
    EXPECT_TRUE(ItemsWithId(t, IDCANCEL).empty());
    // The match is exact, including the space at the end of "Statut DDE ". Each label must occur
    // once and only once.
    for (const wchar_t* label : {L"Statut DDE ", L"Version du site central:", L"Format date:", L"ORVA en service:",
                                 L"Date syst\u00e8me:", L"Heure syst\u00e8me:", L"Employer Database:",
                                 L"Filtres du moniteur", L"Filtres de t\u00e2che",
                                 L"Informations \u00e0 propos du serveur du site central"}) {
        int found = 0;
        for (const TemplateItem& it : t.items)
            if (it.text == label && it.cls == L"#130")
                ++found;
        EXPECT_EQ(found, 1) << Narrow(label);
    }
}

} // namespace

namespace {

// A dialog that cannot open still counts as shown: 1.
TEST(HostInfoExport, UnknownLanguageGivesOne)
{
    HostInfoRecord r = Connected();
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDOK); });
    // The language is set for the whole library and this test has no fixture to reset it, so it is
    // put back to 1 below. The check between is an EXPECT, so a failure still reaches that line.
    SetLanguage(3);
    EXPECT_EQ(DisplayHostInfo(nullptr, &r), 1);
    SetLanguage(1);
    // The step would have run in any dialog that opened; zero steps show that the result 1 came
    // without one.
    EXPECT_EQ(driver.stepsRun(), 0);
}

} // namespace
