// The history chart settings dialog, driven through ChangeHistoryChart as
// the client calls it, in both languages.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "hostenv.h"
#include "kwil.h"
#include "dialog_fixture.h"
#include "modal_driver.h"
#include "resources/dialogs/history_chart_ids.h"

namespace {

// Every check box of the dialog.
const int kBoxes[] = {481, 480, 482, 483, 602, 302, 486, 487, 488, 700, 701, 702, 703, 704, 705, 712, 707,
                      708, 709, 710, 711, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};

// Returns the checked ids as a set, so tests compare the state of all boxes at once, and a box
// checked by mistake fails as well as a missing one.
std::set<int> Checked(HWND d)
{
    std::set<int> s;
    for (int id : kBoxes)
        if (IsChecked(d, id))
            s.insert(id);
    return s;
}

HistoryChartSettings Record(DWORD content, BYTE a, BYTE b, DWORD sort = 104, DWORD order = 109)
{
    HistoryChartSettings r;
    // Fills all bytes with a nonzero value first, so a field that OK is expected to clear, such as
    // reserved2, can't pass by having been zero from the start. The 7 in flag and the 9 in
    // reserved1 serve the same end.
    std::memset(&r, 0x5A, sizeof r);
    r.flag = 7;
    r.code = 1;
    r.chartContent = content;
    r.maxDivisions = 24;
    r.sortColumn = sort;
    r.sortOrder = order;
    r.showValues = 0;
    r.reserved1 = 9;
    r.listColumnsA = a;
    r.listColumnsB = b;
    // Gives 60 different byte values, because steps of 7 don't repeat within 256. Client bytes
    // that were changed or shifted would show in a comparison.
    for (int i = 0; i < 60; ++i)
        r.client[i] = static_cast<char>(i * 7 + 1);
    return r;
}

class HistoryChart : public DialogTest {
protected:
    // Passes the caller's record itself to the dialog, so a step that captures it can look at it
    // while the dialog is still open.
    int Run(HistoryChartSettings& record, std::vector<ModalDriver::Step> steps)
    {
        return DialogTest::Run(steps, [&] { return ChangeHistoryChart(nullptr, &record); });
    }
    // Works on a copy and returns it as stored by OK, so the caller's record stays available for
    // comparison. OK is a step of its own, after the test's action.
    HistoryChartSettings Confirm(HistoryChartSettings record, ModalDriver::Step act)
    {
        EXPECT_EQ(Run(record, {act, [](HWND d) { PostClick(d, IDOK); }}), 1);
        return record;
    }
};

} // namespace

TEST_P(HistoryChart, TemplateOrderCaptionAndClasses)
{
    HistoryChartSettings r = Record(0x02, 0, 0);
    Run(r, {[](HWND d) {
        char caption[64] = {};
        GetWindowTextA(d, caption, sizeof caption);
        // The French literal is split behind \xE9 because a hex escape takes in all hex digits
        // that follow, and the 'f' and 'a' of "faut" are hex digits.
        EXPECT_STREQ(caption, GetParam() == 2 ? "Param\xE8tres par d\xE9" "faut des historiques"
                                              : "DEFAULT SETTINGS FOR HISTORIES");
        std::vector<int> order;
        // Walks the children in sibling order, which for a new dialog is the order of the template
        // and so the tab order. Static texts with the id -1 (0xFFFF) are skipped.
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetDlgCtrlID(c) > 0 && GetDlgCtrlID(c) < 0xFFFF)
                order.push_back(GetDlgCtrlID(c));
        EXPECT_EQ(order, (std::vector<int>{481, 480, 482, 483, 490, 602, 302, 486, 487, 488, 700, 701, 702, 703,
                                           704, 705, 712, 707, 708, 709, 710, 711, 100, 101, 102, 103, 104, 105,
                                           106, 107, 108, 109, 110, 1, 2, 9}));
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_CHART_DIVISIONS, EM_GETLIMITTEXT, 0, 0), 3);
        for (int id : kBoxes) {
            // The French dialog uses BorCheck controls, the English one standard buttons.
            // BS_TYPEMASK strips the other style bits before the comparison, and class names are
            // compared without regard to case.
            if (GetParam() == 2)
                EXPECT_EQ(lstrcmpiA(ClassOf(GetDlgItem(d, id)).c_str(), "BorCheck"), 0) << id;
            else
                EXPECT_EQ(GetWindowLongA(GetDlgItem(d, id), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX) << id;
        }
        if (GetParam() == 2) {
            EXPECT_EQ(lstrcmpiA(ClassOf(d).c_str(), "BorDlg"), 0);
        }
    }});
}

// The record's bits shown as boxes, and stored back by OK.
TEST_P(HistoryChart, EveryBitBothWays)
{
    struct Case {
        const char* what;
        HistoryChartSettings record;
        std::set<int> shown;
        DWORD content;
        BYTE a, b;
    };
    // What OK stores may differ from what came in: 0xFF in the second column byte returns as 0x3F,
    // and a record without any bits returns with content 0x02 and 0x40 in the first column byte.
    const Case cases[] = {
        {"every bit", Record(0x20 | 0x17, 0xFF, 0xFF, 108, 109),
         {488, 480, 481, 482, 483, 700, 701, 702, 703, 704, 705, 707, 708, 709, 710, 711, 712, 302, 108, 109},
         0x37, 0xFF, 0x3F},
        {"no bit", Record(0, 0, 0, 0, 0), {486, 110}, 0x02, 0x40, 0},
        {"24 hour, odd bits", Record(0x80 | 0x04, 0x55, 0x2A, 103, 110), {487, 483, 700, 702, 704, 709, 711, 302, 103, 110},
         0x84, 0x55, 0x2A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryChartSettings r = Confirm(c.record, [&](HWND d) { EXPECT_EQ(Checked(d), c.shown); });
        EXPECT_EQ(r.chartContent, c.content);
        EXPECT_EQ(r.listColumnsA, c.a);
        EXPECT_EQ(r.listColumnsB, c.b);
        // The record came in with flag 7, reserved1 9 and 0x5A in reserved2; OK sets all of these
        // to zero, while the 60 client bytes must come back unchanged.
        EXPECT_EQ(r.flag, 0u);
        EXPECT_EQ(r.code, 1u);
        EXPECT_EQ(r.reserved1, 0u);
        EXPECT_EQ(r.maxDivisions, 24);
        EXPECT_EQ(std::string(r.reserved2, 18), std::string(18, '\0'));
        EXPECT_EQ(std::memcmp(r.client, c.record.client, 60), 0);
    }
}

TEST_P(HistoryChart, UnshownBitIsRewrittenAtOnceAndCancelKeepsTheRest)
{
    HistoryChartSettings original = Record(0x0B, 0x01, 0x02);
    HistoryChartSettings r = original;
    EXPECT_EQ(Run(r, {[&](HWND d) {
                  // Reads the caller's own record while the dialog is open: 0x0B has already
                  // become 0x08, before OK or Cancel.
                  EXPECT_EQ(r.chartContent, 0x08u);
                  EXPECT_EQ(Checked(d), (std::set<int>{700, 709, 104, 109}));
                  Click(d, 488);
                  Click(d, 100);
                  Keys(d, IDC_CHART_DIVISIONS, "9");
              },
              [](HWND d) { PostClick(d, IDCANCEL); }}),
              0);
    // After Cancel that one change remains, and the two clicks and the typed 9 leave no trace in
    // the record.
    HistoryChartSettings want = original;
    want.chartContent = 0x08;
    EXPECT_EQ(std::memcmp(&r, &want, sizeof r), 0);
    // OK with nothing included: a normal chart of run time.
    EXPECT_EQ(Confirm(original, [](HWND) {}).chartContent, 0x02u);
}

TEST_P(HistoryChart, RadioGroupsAndTheIncludeRule)
{
    HistoryChartSettings r = Confirm(Record(0x02, 0, 0, 101, 110), [](HWND d) {
        Click(d, 105);
        Click(d, 105); // a second click leaves it checked
        Click(d, 109);
        Click(d, 487);
        // As with 105, a second click on 487 does not clear it.
        Click(d, 487);
        std::set<int> c = Checked(d);
        EXPECT_EQ(c, (std::set<int>{481, 487, 105, 109}));
        Click(d, 481); // the last included time cleared: Lag Time comes back
        EXPECT_TRUE(IsChecked(d, 480));
        EXPECT_FALSE(IsChecked(d, 481));
        // With 482 included as well, 480 can be cleared without being checked again, since one
        // included time is left.
        Click(d, 482);
        Click(d, 480);
        EXPECT_FALSE(IsChecked(d, 480)); // IO Time still included
    });
    EXPECT_EQ(r.sortColumn, 105u);
    EXPECT_EQ(r.sortOrder, 109u);
    // Box 487 gives 0x80 and box 482 gives 0x10; 481 and 480 were both cleared on the way.
    EXPECT_EQ(r.chartContent, 0x80u | 0x10u);
    // No sort box checked: OK stores 101.
    EXPECT_EQ(Confirm(Record(0x02, 0, 0, 0, 110), [](HWND d) { EXPECT_FALSE(IsChecked(d, 101)); }).sortColumn, 101u);
}

TEST_P(HistoryChart, DivisionsField)
{
    // Each case sets either keys, typed one at a time, or pasted, put in as a whole; the other one
    // is null.
    struct Case { const char* what; const char* keys; const char* pasted; const char* shown; LONG stored; };
    const Case cases[] = {
        {"a letter goes, the caret stays at the end", "7x5", nullptr, "75", 75},
        {"above 100", "250", nullptr, "100", 100},
        {"letter at the end", "12a", nullptr, "12", 12},
        {"pasted negative", nullptr, "-5", "3", 3},
        {"emptied", nullptr, "", "", 0},
        {"exactly 100", "100", nullptr, "100", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryChartSettings r = Confirm(Record(0x02, 0, 0), [&](HWND d) {
            // Removes the 24 that the record put there, so the field holds only what the case
            // enters.
            SetDlgItemTextA(d, IDC_CHART_DIVISIONS, "");
            // The text is corrected while it is typed: for "7x5" the x is dropped and the 5 must
            // land behind the 7. A caret sent back to the start would give 57.
            if (c.keys)
                Keys(d, IDC_CHART_DIVISIONS, c.keys);
            else
                TypeText(d, IDC_CHART_DIVISIONS, c.pasted);
            EXPECT_EQ(ControlText(d, IDC_CHART_DIVISIONS), c.shown);
        });
        // The stored number follows the corrected text, not the input: 250 is stored as 100, -5 as
        // 3, and an empty field as 0.
        EXPECT_EQ(r.maxDivisions, c.stored);
    }
}

TEST_P(HistoryChart, HelpFailuresAndNull)
{
    HistoryChartSettings r = Record(0x02, 0, 0);
    Run(r, {[](HWND d) { SendMessageA(d, WM_COMMAND, IDC_CHART_HELP, 0); }});
    ASSERT_EQ(help.calls().size(), 1u);
    EXPECT_EQ(help.calls()[0].topic, 200u);

    // No steps are queued here: a null record must return 0 without opening a dialog that nobody
    // would close.
    EXPECT_EQ(ChangeHistoryChart(nullptr, nullptr), 0);

    const HistoryChartSettings original = Record(0x02, 0x01, 0x02);
    for (int failure : {0, 1}) {
        SCOPED_TRACE(failure ? "result block cannot be locked" : "no memory for the result");
        if (failure)
            memory.FailLock(112, 2); // the dialog writes it; the export cannot read it
        else
            memory.FailAllocations(112, 1);
        // Each failure starts from the same record. Its content is 0x02, which isn't rewritten on
        // opening as 0x0B is, so the whole record can be compared afterwards.
        r = original;
        // OK is pressed after a change, but without a readable result the call returns 0 and the
        // change to box 100 doesn't reach the caller.
        EXPECT_EQ(Run(r, {[](HWND d) { Click(d, 100); }, [](HWND d) { PostClick(d, IDOK); }}), 0);
        EXPECT_EQ(std::memcmp(&r, &original, sizeof r), 0);
    }
}

// Runs the tests of this fixture in English and in French; GetParam() is 2 for French.
KWIL_BOTH_LANGUAGES(HistoryChart);
