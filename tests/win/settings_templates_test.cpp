// The settings dialogs' templates as stored in KWIL.DLL: frames, control
// kinds, texts and geometry in the order the dialogs rely on; and the
// procedures run on those templates without their record.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialog_template.h"
#include "kwil.h"
#include "modal_driver.h"

namespace {

// One expected template item, written out by hand. ExpectControls pairs it with the item at the
// same position, so a row's place in a list is part of the expectation. Captions and group boxes
// share the id -1, so position is what tells them apart.
struct Control {
    int id;
    // A string such as "#128" is the ordinal of a predefined window class: 128 is the button, 129
    // the edit and 133 the combo box. The owner-drawn buttons 500 to 505 come out as "#128", not
    // under a button kind such as "push".
    const char* kind;  // Kind() of the item
    const wchar_t* text;
    // Dialog units, as a template stores them, not pixels.
    int x, y, cx, cy;
};

void ExpectControls(const DialogTemplateInfo& t, const std::vector<Control>& expected)
{
    // Must come before the loop, which indexes t.items up to expected.size(). A failure here
    // leaves this helper but not the calling test, which goes on with its next statement.
    ASSERT_EQ(t.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TemplateItem& it = t.items[i];
        const Control& e = expected[i];
        // The checks below run in a loop, so a failure would not tell the row by itself; the trace
        // adds its index, id and text.
        SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(e.id) + " " + Narrow(e.text));
        EXPECT_EQ(it.id, e.id);
        EXPECT_EQ(Kind(it), e.kind);
        EXPECT_EQ(it.text, e.text);
        // The extra parentheses are needed: the preprocessor does not group by braces and would
        // take the commas inside them as macro argument separators.
        EXPECT_EQ((std::vector<int>{it.x, it.y, it.cx, it.cy}), (std::vector<int>{e.x, e.y, e.cx, e.cy}));
    }
}

// Compares a dialog's own header. Whether it is centred and whether it starts visible differ
// between the templates and are passed in; the style bits listed at the end are required of every
// frame checked here.
void ExpectFrame(const DialogTemplateInfo& t, const wchar_t* caption, int points, const wchar_t* font,
                 std::vector<int> place, bool centred, bool visible)
{
    EXPECT_EQ(t.caption, caption);
    EXPECT_EQ(t.points, points);
    EXPECT_EQ(t.font, font);
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), place);
    EXPECT_EQ((t.style & DS_CENTER) != 0, centred);
    EXPECT_EQ((t.style & WS_VISIBLE) != 0, visible);
    // The casts give the list one element type. WS_POPUP is an unsigned constant and the others
    // are signed, so without them the list's type could not be deduced.
    for (DWORD bit : {DWORD(WS_POPUP), DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(DS_MODALFRAME)})
        EXPECT_TRUE(t.style & bit) << std::hex << bit;
}

} // namespace

TEST(SettingsTemplates, MonitorSetupEnglish)
{
    const DialogTemplateInfo t = LoadTemplate("SETUP_MONITOR");
    ExpectFrame(t, L"MONITOR SETUP", 9, L"MS Sans Serif", {53, 27, 254, 180}, true, false);
    EXPECT_EQ(t.cls, L"");
    // The rows 500 to 505 abut: 33 + 20 = 53, then 73, 93 and 113, and the last two are 12 high,
    // 113 + 12 = 125. The button beside row 500 + i has the id 550 + i.
    ExpectControls(t, {
        {403, "push", L"Font", 10, 14, 32, 23},
        {400, "radio", L"Single List", 48, 9, 60, 12},
        {404, "check", L"Include Titles", 60, 24, 60, 12},
        {405, "check", L"Auto Center", 60, 36, 60, 12},
        {401, "radio", L"Seperate Windows", 48, 52, 76, 12},
        {-1, "ltext", L"Seconds to pause between", 15, 72, 102, 8},
        {-1, "ltext", L"updates", 15, 82, 30, 8},
        {402, "edit", L"", 46, 81, 20, 12},
        {-1, "ltext", L"0 = no update", 74, 82, 45, 8},
        {107, "static", L"Frame1", 128, 8, 120, 136},
        {-1, "ctext", L"Single List Colors", 137, 11, 108, 8},
        {-1, "ctext", L"Background", 140, 22, 70, 8},
        {-1, "ctext", L"Text", 214, 22, 32, 8},
        {500, "#128", L"Text", 137, 33, 74, 20},
        {501, "#128", L"", 137, 53, 74, 20},
        {502, "#128", L"", 137, 73, 74, 20},
        {503, "#128", L"", 137, 93, 74, 20},
        {504, "#128", L"", 137, 113, 74, 12},
        {505, "#128", L"", 137, 125, 74, 12},
        {550, "push", L"<-", 220, 38, 24, 11},
        {551, "push", L"<-", 220, 58, 24, 11},
        {552, "push", L"<-", 220, 78, 24, 11},
        {553, "push", L"<-", 220, 97, 24, 11},
        {554, "push", L"<-", 220, 113, 24, 11},
        {555, "push", L"<-", 220, 125, 24, 11},
        {1, "push", L"OK", 47, 156, 50, 14},
        {2, "push", L"Cancel", 99, 156, 50, 14},
        {9, "push", L"Help", 151, 156, 50, 14},
    });
    // A second pass for what the list above does not pin down: the exact button or static type
    // held in the low bits of the style.
    for (const TemplateItem& it : t.items) {
        // Owner-drawn, so the dialog gets WM_DRAWITEM for these rows and has to paint their
        // colours and labels itself.
        if (it.id >= 500 && it.id <= 505) {
            EXPECT_EQ(it.style & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << it.id;
        }
        if (it.id == 107) {
            EXPECT_EQ(it.style & SS_TYPEMASK, static_cast<DWORD>(SS_ETCHEDFRAME));
        }
        // The automatic type makes the system clear the other radio button of the group on a
        // click, with no code in the dialog procedure.
        if (it.id == 400 || it.id == 401) {
            EXPECT_EQ(it.style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTORADIOBUTTON)) << it.id;
        }
        if (it.id == 404 || it.id == 405) {
            EXPECT_EQ(it.style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX)) << it.id;
        }
    }
}

// Looks the items up by id instead of comparing the whole list, so the order of this template's
// items is left open.
TEST(SettingsTemplates, MonitorSetupFrench)
{
    const DialogTemplateInfo t = LoadTemplate("SETUP_MONITOR_F");
    ExpectFrame(t, L"Configuration du Moniteur", 8, L"Arial", {53, 27, 255, 155}, false, false);
    // Window class names are not case-sensitive, so the comparison ignores case here and for the
    // items below.
    EXPECT_EQ(_wcsicmp(t.cls.c_str(), L"BorDlg"), 0);
    // An empty place means that the item's position and size are not checked, as for the three
    // BorBtn buttons.
    struct Expected { int id; const wchar_t* cls; const wchar_t* text; std::vector<int> place; };
    // The two modes 400 and 401 are BorCheck items just like the options 404 and 405, unlike the
    // radio buttons of the English template.
    const Expected expected[] = {
        {400, L"BorCheck", L"Une seule liste", {50, 13, 67, 10}},
        {404, L"BorCheck", L"Inclure Titres", {50, 23, 56, 10}},
        {405, L"BorCheck", L"Auto Centr\u00e9", {50, 33, 52, 10}},
        {401, L"BorCheck", L"S\u00e9parer les fen\u00eatres", {48, 52, 76, 10}},
        {402, L"#129", L"", {39, 81, 20, 12}},
        {403, L"#128", L"Police", {10, 14, 32, 23}},
        {1, L"BorBtn", L"", {}}, {2, L"BorBtn", L"", {}}, {9, L"BorBtn", L"", {}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        const std::vector<TemplateItem> items = ItemsWithId(t, e.id);
        // Rules out a missing and a duplicate id alike, and makes items[0] below valid.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(_wcsicmp(items[0].cls.c_str(), e.cls), 0);
        EXPECT_EQ(items[0].text, e.text);
        if (!e.place.empty()) {
            EXPECT_EQ((std::vector<int>{items[0].x, items[0].y, items[0].cx, items[0].cy}), e.place);
        }
    }
    // The etched frame of the English dialog has no counterpart under its id; the colour rows and
    // their buttons, checked next, do.
    EXPECT_TRUE(ItemsWithId(t, 107).empty());
    for (int id = 500; id <= 505; ++id)
        EXPECT_EQ(ItemsWithId(t, id).size(), 1u) << id;
    for (int id = 550; id <= 555; ++id)
        EXPECT_EQ(ItemsWithId(t, id).size(), 1u) << id;
    int shades = 0;
    for (const TemplateItem& it : t.items)
        shades += _wcsicmp(it.cls.c_str(), L"BorShade") == 0;
    EXPECT_EQ(shades, 8);
}

TEST(SettingsTemplates, FilterSetupBothLanguages)
{
    const DialogTemplateInfo en = LoadTemplate("FILTERS_SETUP");
    ExpectFrame(en, L"DEFINE FILTERS", 9, L"MS Sans Serif", {14, 22, 316, 215}, true, true);
    ExpectControls(en, {
        {1, "push", L"OK", 73, 196, 50, 14},
        {2, "push", L"Cancel", 133, 196, 50, 14},
        {9, "push", L"Help", 193, 196, 50, 14},
        {-1, "group", L"Monitor Filters", 160, 4, 152, 184},
        {400, "#133", L"", 168, 20, 130, 105},
        {-1, "group", L"Task Filters", 4, 4, 152, 184},
        {401, "#133", L"", 16, 19, 130, 105},
        {404, "check", L"Task Lists", 12, 136, 60, 12},
        {405, "check", L"Event Lists", 12, 148, 60, 12},
        {406, "check", L"System Histories", 12, 160, 80, 12},
        {-1, "ltext", L"Use these filters when building:", 8, 128, 124, 8},
    });
    const DialogTemplateInfo fr = LoadTemplate("FILTERS_SETUP_F");
    ExpectFrame(fr, L"D\u00e9finir les filtres", 8, L"Arial", {13, 22, 309, 180}, false, true);
    EXPECT_EQ(_wcsicmp(fr.cls.c_str(), L"BorDlg"), 0);
    // Guards the two indexed reads that follow.
    ASSERT_GE(fr.items.size(), 5u);
    // The task combo 401 comes before the monitor combo 400, the reverse of the English order;
    // template order is also the tab order.
    EXPECT_EQ(fr.items[0].id, 401);
    EXPECT_EQ(fr.items[1].id, 400);
    for (const DialogTemplateInfo* t : {&en, &fr})
        for (int combo : {400, 401}) {
            const std::vector<TemplateItem> items = ItemsWithId(*t, combo);
            ASSERT_EQ(items.size(), 1u);
            const DWORD style = items[0].style;
            // The low two bits are a number, not flags: simple is 1, drop-down 2, drop-down list
            // 3. A plain test against CBS_SIMPLE would accept a drop-down list too, since 3 & 1 is
            // 1.
            EXPECT_EQ(style & 3, static_cast<DWORD>(CBS_SIMPLE));
            EXPECT_TRUE(style & CBS_SORT);
            EXPECT_TRUE(style & CBS_AUTOHSCROLL);
            // Without this style the system may shrink the list so that no item is partly shown,
            // and the height would no longer be the template's.
            EXPECT_TRUE(style & CBS_NOINTEGRALHEIGHT);
        }
    struct Expected { int id; const wchar_t* cls; const wchar_t* text; };
    for (const Expected& e : {Expected{404, L"BorCheck", L"Listes de T\u00e2che"},
                              Expected{405, L"BorCheck", L"Listes d'Ev\u00e9nement"},
                              Expected{406, L"BorCheck", L"Histoires syst\u00e8me"}, Expected{1, L"BorBtn", L""},
                              Expected{2, L"BorBtn", L""}, Expected{9, L"BorBtn", L""}}) {
        const std::vector<TemplateItem> items = ItemsWithId(fr, e.id);
        ASSERT_EQ(items.size(), 1u) << e.id;
        EXPECT_EQ(_wcsicmp(items[0].cls.c_str(), e.cls), 0) << e.id;
        EXPECT_EQ(items[0].text, e.text) << e.id;
    }
}

// The English list is put together in template order from hand-written rows and one regular run of
// nine; the French template is then held to the same sequence of ids.
TEST(SettingsTemplates, HistoryChartEnglishAndItsFrenchTwin)
{
    const DialogTemplateInfo t = LoadTemplate("SET_CHART");
    ExpectFrame(t, L"DEFAULT SETTINGS FOR HISTORIES", 8, L"MS Sans Serif", {15, 13, 288, 206}, false, false);
    std::vector<Control> expected = {
        {481, "check", L"Run Time", 20, 32, 63, 10},
        {480, "check", L"Lag Time", 20, 43, 45, 10},
        {482, "check", L"IO Time", 20, 54, 45, 11},
        {483, "check", L"CPU Time", 20, 65, 46, 10},
        {490, "edit", L"", 86, 34, 19, 12},
        {602, "check", L"Show Values", 90, 49, 66, 10},
        {302, "check", L"Stacked", 90, 60, 66, 10},
        {486, "check", L"Normal using items selected above", 11, 101, 167, 10},
        {487, "check", L"24 hour scale using items selected above", 11, 113, 167, 10},
        {488, "check", L"Time Scale Using Schedule Date", 11, 125, 167, 10},
        {700, "check", L"Schedule Date", 9, 158, 60, 10},
        {701, "check", L"Schedule Time", 9, 168, 61, 10},
        {702, "check", L"Start Date", 9, 178, 58, 10},
        {703, "check", L"Start Time", 9, 188, 59, 10},
        {704, "check", L"Stop Date", 73, 158, 44, 10},
        {705, "check", L"Stop Time", 73, 168, 46, 10},
        {712, "check", L"Memory", 73, 178, 45, 10},
        {707, "check", L"Run Time", 73, 188, 45, 10},
        {708, "check", L"Lag Time", 122, 158, 43, 10},
        {709, "check", L"IO Time", 122, 168, 42, 10},
        {710, "check", L"CPU Time", 122, 178, 44, 10},
        {711, "check", L"Activity Count", 122, 188, 57, 10},
    };
    // Indexed by id - 100: the box 100 is "Name" and 108 is "Activity Count".
    const wchar_t* sorts[] = {L"Name", L"Schedule Date/Time", L"Start Date/Time", L"Lag Time", L"Run Time",
                              L"Memory", L"IO Time", L"CPU Time", L"Activity Count"};
    // The boxes stand 11 units apart: i = 0 gives y = 16 and i = 8 gives 16 + 88 = 104. The second
    // one is a unit wider than the rest.
    for (int i = 0; i < 9; ++i)
        expected.push_back({100 + i, "check", sorts[i], 198, 16 + 11 * i, i == 1 ? 78 : 77, 10});
    expected.push_back({109, "check", L"Ascending", 199, 126, 63, 10});
    expected.push_back({110, "check", L"Descending", 199, 136, 72, 10});
    // The captions come after the check boxes they head, so they have to be appended here and not
    // sorted in by position on the dialog.
    for (const Control& text : {Control{-1, "ctext", L"CHART", 12, 6, 159, 8},
                                Control{-1, "ctext", L"Include", 11, 20, 71, 8},
                                Control{-1, "ctext", L"", 87, 21, 91, 8},
                                Control{-1, "ltext", L"Max Divisions", 107, 36, 71, 8},
                                Control{-1, "ctext", L"Chart Type", 11, 88, 167, 8},
                                Control{-1, "ctext", L"SELECT ITEMS TO APPEAR IN HISTORY LIST", 11, 148, 168, 8},
                                Control{-1, "ctext", L"SORT HISTORY LIST BY", 194, 6, 84, 8}})
        expected.push_back(text);
    expected.push_back({1, "push", L"OK", 208, 156, 50, 14});
    expected.push_back({2, "push", L"Cancel", 208, 172, 50, 14});
    expected.push_back({9, "push", L"Help", 208, 188, 50, 14});
    ExpectControls(t, expected);
    // This covers the sort boxes 100 to 110 as well. An automatic check box toggles by itself and
    // leaves its neighbours alone, so the system does not keep the sort choices exclusive.
    for (const TemplateItem& it : t.items)
        if (Kind(it) == "check") {
            EXPECT_EQ(it.style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX)) << it.id;
        }

    // The French twin: the same ids in the same order.
    const DialogTemplateInfo fr = LoadTemplate("SET_CHART_F");
    EXPECT_EQ(_wcsicmp(fr.cls.c_str(), L"BorDlg"), 0);
    // Equal counts first, so that one index is valid in both lists.
    ASSERT_EQ(fr.items.size(), t.items.size());
    for (size_t i = 0; i < t.items.size(); ++i)
        EXPECT_EQ(fr.items[i].id, t.items[i].id) << i;
}

// Opened without the record (or its block), each dialog ends at once with 0.
TEST(SettingsProcedures, EndAtOnceWithoutTheirRecord)
{
    // Finds the DLL already loaded in this process and takes no reference on it. The handle tells
    // DialogBoxParamA where to look for the templates.
    HINSTANCE kwil = GetModuleHandleA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    struct Case { const char* name; DLGPROC procedure; };
    for (const Case& c : {Case{"SETUP_MONITOR", SetupMonitorProc}, Case{"FILTERS_SETUP", SetupFiltersProc},
                          Case{"SET_CHART", GetChartProc}}) {
        // A dialog left open would be cancelled by the step, which must not run.
        ModalDriver driver;
        driver.then([](HWND d) { PostClick(d, IDCANCEL); });
        // The last argument is what the procedure gets as lParam of WM_INITDIALOG, here no record.
        // A template that cannot be found or a dialog that cannot be created would give -1, so 0
        // shows that the procedure ran and ended the dialog itself.
        EXPECT_EQ(DialogBoxParamA(kwil, c.name, nullptr, c.procedure, 0), 0) << c.name;
        EXPECT_EQ(driver.stepsRun(), 0) << c.name;
    }
}
