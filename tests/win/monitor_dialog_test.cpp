// The Request Monitor dialog, driven through GetMonitorCommand as the client
// calls it: the record shown in the controls, the user's edits, the composed
// request, and the failure paths.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "hostenv.h"
#include "kwil.h"
#include "dialog_fixture.h"
#include "dialog_template.h"
#include "message_log.h"
#include "modal_driver.h"
#include "resources/dialogs/monitor_ids.h"

namespace {

// ----- Records and dialog helpers -----------------------------------------

std::string Rec(const std::string& app, char planned, char noStatus, char filters, const std::string& term,
                const std::string& group)
{
    // Padding works both ways: resize fills a short field with blanks and cuts one that is too
    // long, so a wrong argument can't shift the fields behind it.
    auto pad = [](std::string s, size_t n) { s.resize(n, ' '); return s; };
    // The lengths add up to 81 bytes: "ML" at 0, application at 2, the planned, no-status and
    // filters flags at 14, 15 and 16, a fixed '1' at 17, term at 18, group at 24, and 25 blanks
    // from 56 to the end. Tests that poke at single bytes or compare block sizes depend on these
    // offsets.
    return "ML" + pad(app, 12) + planned + noStatus + filters + "1" + pad(term, 6) + pad(group, 32) +
           std::string(25, ' ');
}

// Radio buttons and check boxes alike. A choice missing from this list would drop out of
// CheckedChoices, and the exact set comparisons would no longer notice its state.
const int kChoiceIds[] = {IDC_MON_ALL,         IDC_MON_SYSVAR,     IDC_MON_PLANNED_YES, IDC_MON_PLANNED_NO,
                          IDC_MON_PLANNED_SYS, IDC_MON_NOSTAT_YES, IDC_MON_NOSTAT_NO,   IDC_MON_TODAY,
                          IDC_MON_YESTERDAY,   IDC_MON_FILTERS};

// Returns the complete set, so that one comparison shows a choice that is wrongly checked as well
// as one that is wrongly unchecked.
std::set<int> CheckedChoices(HWND dialog)
{
    std::set<int> checked;
    for (int id : kChoiceIds)
        if (IsChecked(dialog, id))
            checked.insert(id);
    return checked;
}

// The control that has the focus once the dialog is open: the first tab
// stop, which the dialog manager focuses.
void ExpectInitialFocusOnApplicationName(HWND dialog)
{
    // With no starting control, GetNextDlgTabItem yields the first tab stop. Checking it apart
    // from GetFocus tells a changed tab order from a focus that was moved after opening.
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(dialog, nullptr, FALSE)), IDC_MON_APPLICATION);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_MON_APPLICATION);
}

// Each test runs once per language, and GetParam tells which: 2 expects the French caption and the
// Bor* control classes, 1 the English template.
class MonitorDialog : public DialogTest {
protected:
    // Opens the dialog on `record`, runs the steps (the last should post the
    // closing click), and checks that every block KWIL.DLL took was freed.
    int Run(std::string& record, std::vector<ModalDriver::Step> steps)
    {
        // The string's own buffer is handed over, so a confirmed request appears in the caller's
        // record in place. The string must therefore hold the full 81 bytes before the call.
        return DialogTest::Run(steps, [&] { return GetMonitorCommand(nullptr, &record[0]); });
    }

    // Runs `act` in the dialog, confirms and returns the composed record.
    std::string Confirm(std::string record, std::function<void(HWND)> act)
    {
        // The record is a by-value copy, so the call's write stays local until it is returned. The
        // OK click is a step of its own, which lets the messages caused by act be handled before
        // the dialog composes the request.
        EXPECT_EQ(Run(record, {act, [](HWND d) { PostClick(d, IDOK); }}), 1);
        return record;
    }
};

// ----- Opening a record, confirming it unchanged --------------------------

TEST_P(MonitorDialog, OpensRecordAndConfirmsIt)
{
    // The confirmed record is kept apart from the opened one because confirming without an edit
    // still normalises: fields the dialog doesn't show as set come back as blanks or defaults.
    struct Case {
        const char* what;
        std::string record;
        std::set<int> checked;
        const char *app, *group, *hours;
        std::string confirmed;
    };
    // Two rows show the normalising best. "PAY" with group "*GRP" opens as All Applications and
    // comes back as "*" with an empty group. The record of 81 zero bytes opens with neither Today
    // nor Yesterday checked and no hours, yet returns 'N', 'N' and "T", with blanks for the other
    // zeros.
    const Case cases[] = {
        {"all applications", Rec("*", 'Y', 'N', 'Y', "T", ""),
         {IDC_MON_ALL, IDC_MON_PLANNED_YES, IDC_MON_NOSTAT_NO, IDC_MON_TODAY, IDC_MON_FILTERS}, "", "", "",
         Rec("*", 'Y', 'N', 'Y', "T", "")},
        {"group starting with star", Rec("PAY", 'N', 'Y', 'N', "Y", "*GRP"),
         {IDC_MON_ALL, IDC_MON_PLANNED_NO, IDC_MON_NOSTAT_YES, IDC_MON_YESTERDAY}, "", "", "",
         Rec("*", 'N', 'Y', 'N', "Y", "")},
        {"system variable", Rec("", ' ', 'N', 'N', "Y", ""),
         {IDC_MON_SYSVAR, IDC_MON_PLANNED_SYS, IDC_MON_NOSTAT_NO, IDC_MON_YESTERDAY}, "", "", "",
         Rec("", ' ', 'N', 'N', "Y", "")},
        {"all zero bytes", std::string(81, '\0'), {IDC_MON_PLANNED_SYS, IDC_MON_NOSTAT_NO}, "", "", "",
         Rec("", ' ', 'N', 'N', "T", "")},
        {"application name and hours", Rec("PAY", 'X', 'N', 'N', "48", ""),
         {IDC_MON_PLANNED_SYS, IDC_MON_NOSTAT_NO}, "PAY", "", "48", Rec("PAY", ' ', 'N', 'N', "48", "")},
        {"group name", Rec("", 'Y', 'Y', 'N', "12", "GROUP ONE"), {IDC_MON_PLANNED_YES, IDC_MON_NOSTAT_YES},
         "", "GROUP ONE", "12", Rec("", 'Y', 'Y', 'N', "12", "GROUP ONE")},
        // Showing the group name clears the application field, as typing does.
        {"both names", Rec("PAY", 'Y', 'N', 'N', "T", "GRP"),
         {IDC_MON_PLANNED_YES, IDC_MON_NOSTAT_NO, IDC_MON_TODAY}, "", "GRP", "",
         Rec("", 'Y', 'N', 'N', "T", "GRP")},
        // Hours end in digits, even when the record's do not.
        {"hours ending in a letter", Rec("*", 'Y', 'N', 'N', "4X", ""),
         {IDC_MON_ALL, IDC_MON_PLANNED_YES, IDC_MON_NOSTAT_NO}, "", "", "4", Rec("*", 'Y', 'N', 'N', "4", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A working copy, since the call overwrites its argument and the table is const.
        std::string record = c.record;
        int result = Run(record, {[&](HWND d) {
                                      // Comparing the whole set also proves the absences, for
                                      // example that neither Today nor Yesterday is checked when
                                      // the record holds hours such as "48".
                                      EXPECT_EQ(CheckedChoices(d), c.checked);
                                      EXPECT_EQ(ControlText(d, IDC_MON_APPLICATION), c.app);
                                      EXPECT_EQ(ControlText(d, IDC_MON_GROUP), c.group);
                                      EXPECT_EQ(ControlText(d, IDC_MON_HOURS), c.hours);
                                      // The hours field must not take the focus (it would clear Today).
                                      ExpectInitialFocusOnApplicationName(d);
                                  },
                                  [](HWND d) { PostClick(d, IDOK); }});
        EXPECT_EQ(result, 1);
        EXPECT_EQ(record, c.confirmed);
        // The composed request is padded with blanks and not ended by a zero byte. This matters
        // most for the row that starts from zero bytes.
        EXPECT_EQ(record.find('\0'), std::string::npos);
    }
}

TEST_P(MonitorDialog, CaptionFieldLimitsAndControlClasses)
{
    std::string record = Rec("*", 'Y', 'N', 'N', "T", "");
    Run(record, {[](HWND d) {
                     char caption[64] = {};
                     GetWindowTextA(d, caption, sizeof caption);
                     EXPECT_STREQ(caption, GetParam() == 2 ? "Demande Moniteur" : "REQUEST MONITOR");
                     // The limits equal the field widths in the record, 12, 32 and 6, so what can
                     // be typed fits without being cut when the request is composed.
                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_MON_APPLICATION, EM_GETLIMITTEXT, 0, 0), 12);
                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_MON_GROUP, EM_GETLIMITTEXT, 0, 0), 32);
                     EXPECT_EQ(SendDlgItemMessageA(d, IDC_MON_HOURS, EM_GETLIMITTEXT, 0, 0), 6);
                     // Both templates keep one control order (the tab order).
                     std::vector<int> order;
                     // Siblings are visited in z-order, which for a new dialog is the order of its
                     // template. The id test skips the labels and group boxes, whose id of -1 may
                     // be read back as 0xFFFF.
                     for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                         if (GetDlgCtrlID(c) > 0 && GetDlgCtrlID(c) < 0xFFFF)
                             order.push_back(GetDlgCtrlID(c));
                     // 402 has to come first, because the dialog manager gives the initial focus
                     // to the first tab stop. The hours field, 411, comes last.
                     EXPECT_EQ(order, (std::vector<int>{402, 403, 1, 2, 9, 400, 401, 413, 404, 405, 406, 407, 408,
                                                        409, 410, 411}));
                     if (GetParam() == 1) {
                         // Checked for the English template alone, where this button belongs to a
                         // radio group and is reached with the arrow keys, not with Tab.
                         EXPECT_FALSE(GetWindowLongA(GetDlgItem(d, IDC_MON_SYSVAR), GWL_STYLE) & WS_TABSTOP);
                     }
                     if (GetParam() == 2) {
                         // Window class names are case-insensitive, so the spelling the system
                         // hands back may differ from the one written here.
                         EXPECT_EQ(lstrcmpiA(ClassOf(d).c_str(), "BorDlg"), 0) << ClassOf(d);
                         for (int id : kChoiceIds)
                             EXPECT_EQ(lstrcmpiA(ClassOf(GetDlgItem(d, id)).c_str(), "BorCheck"), 0) << id;
                         for (int id : {IDOK, IDCANCEL, IDC_MON_HELP})
                             EXPECT_EQ(lstrcmpiA(ClassOf(GetDlgItem(d, id)).c_str(), "BorBtn"), 0) << id;
                     }
                 },
                 [](HWND d) { PostClick(d, IDCANCEL); }});
}

// ----- What the user does --------------------------------------------------

TEST_P(MonitorDialog, NameFieldsAndApplicationChoices)
{
    // A group name typed while the application field holds text empties it.
    EXPECT_EQ(Confirm(Rec("PAY", 'Y', 'N', 'N', "T", ""),
                      [](HWND d) {
                          Retype(d, IDC_MON_GROUP, "GRP");
                          // Checked while the dialog is still open, to show that typing itself
                          // clears the other field. The composed record alone could not tell this
                          // from a clearing done on OK.
                          EXPECT_EQ(ControlText(d, IDC_MON_APPLICATION), "");
                      }),
              Rec("", 'Y', 'N', 'N', "T", "GRP"));
    // An application name unchecks the choices; typed letters become upper case.
    EXPECT_EQ(Confirm(Rec("*", 'Y', 'N', 'N', "T", ""),
                      [](HWND d) {
                          // A record with "*" opens with an empty application field, so these
                          // three letters are its whole content.
                          Keys(d, IDC_MON_APPLICATION, "pay");
                          EXPECT_FALSE(IsChecked(d, IDC_MON_ALL));
                          EXPECT_EQ(ControlText(d, IDC_MON_APPLICATION), "PAY");
                      }),
              Rec("PAY", 'Y', 'N', 'N', "T", ""));
    // Leading blanks are dropped.
    EXPECT_EQ(Confirm(Rec("", 'Y', 'N', 'N', "T", ""), [](HWND d) { Retype(d, IDC_MON_APPLICATION, "  PAY"); }),
              Rec("PAY", 'Y', 'N', 'N', "T", ""));
    // A field of blanks counts as filled: it clears the group and writes blanks.
    EXPECT_EQ(Confirm(Rec("", 'Y', 'N', 'N', "T", "GRP"), [](HWND d) { Retype(d, IDC_MON_APPLICATION, "   "); }),
              Rec("", 'Y', 'N', 'N', "T", ""));
    // Choosing All Applications empties both fields.
    EXPECT_EQ(Confirm(Rec("", 'Y', 'N', 'N', "T", "GRP"),
                      [](HWND d) {
                          // The detour over System Variable shows that the two choices exclude
                          // each other. The last click matters for the result: with System
                          // Variable left checked the application would be written as blanks, not
                          // as "*".
                          Click(d, IDC_MON_ALL);
                          EXPECT_EQ(ControlText(d, IDC_MON_GROUP), "");
                          Click(d, IDC_MON_SYSVAR);
                          EXPECT_FALSE(IsChecked(d, IDC_MON_ALL));
                          Click(d, IDC_MON_ALL);
                      }),
              Rec("*", 'Y', 'N', 'N', "T", ""));
    // A name longer than the field is cut at its limit.
    EXPECT_EQ(Confirm(Rec("", 'Y', 'N', 'N', "T", ""), [](HWND d) { Keys(d, IDC_MON_APPLICATION, "ABCDEFGHIJKLMN"); }),
              Rec("ABCDEFGHIJKL", 'Y', 'N', 'N', "T", ""));
}

TEST_P(MonitorDialog, ChoiceGroupsBehaveAsRadioButtons)
{
    // Clicking a member checks it and unchecks the rest of its group, also
    // when it was checked already (a French check box toggles itself off).
    std::string composed = Confirm(Rec("*", 'Y', 'Y', 'N', "T", ""), [](HWND d) {
        // Only the planned group may change here: the no-status and term choices keep the state
        // the record gave them.
        Click(d, IDC_MON_PLANNED_SYS);
        EXPECT_EQ(CheckedChoices(d),
                  (std::set<int>{IDC_MON_ALL, IDC_MON_PLANNED_SYS, IDC_MON_NOSTAT_YES, IDC_MON_TODAY}));
        Click(d, IDC_MON_PLANNED_NO);
        // The second click on the same member is the toggle case: a box that simply flipped would
        // now be off and leave the group without a choice.
        Click(d, IDC_MON_PLANNED_NO);
        Click(d, IDC_MON_NOSTAT_NO);
        Click(d, IDC_MON_YESTERDAY);
        Click(d, IDC_MON_ALL);
        // Filters Active stands alone and belongs to no group, so one click turns it on and leaves
        // the other choices as they are.
        Click(d, IDC_MON_FILTERS);
        EXPECT_EQ(CheckedChoices(d), (std::set<int>{IDC_MON_ALL, IDC_MON_PLANNED_NO, IDC_MON_NOSTAT_NO,
                                                    IDC_MON_YESTERDAY, IDC_MON_FILTERS}));
    });
    // Each flag has changed from the opened record: planned 'Y' to 'N', no-status 'Y' to 'N',
    // filters 'N' to 'Y', and term "T" to "Y".
    EXPECT_EQ(composed, Rec("*", 'N', 'N', 'Y', "Y", ""));

    // No planned-status choice at all writes a blank.
    EXPECT_EQ(Confirm(Rec("*", 'Y', 'N', 'N', "T", ""),
                      [](HWND d) { CheckDlgButton(d, IDC_MON_PLANNED_YES, BST_UNCHECKED); }),
              Rec("*", ' ', 'N', 'N', "T", ""));
}

TEST_P(MonitorDialog, HoursField)
{
    // A letter typed is removed at once; typing goes on at the end; touching
    // the field unchecks Today.
    // Only a refused character makes the dialog rewrite the field (and put
    // the caret back at its end); digits are left as typed.
    MessageLog log({WM_SETTEXT, EM_SETSEL});
    // Declared outside the step because the log has to be read at one exact moment inside the
    // dialog and compared after it has closed.
    std::vector<std::string> rewrites;
    EXPECT_EQ(Confirm(Rec("*", 'Y', 'N', 'N', "T", ""),
                      [&](HWND d) {
                          HWND hours = GetDlgItem(d, IDC_MON_HOURS);
                          Keys(d, IDC_MON_HOURS, "4");
                          EXPECT_FALSE(IsChecked(d, IDC_MON_TODAY));
                          // Drops what opening the dialog and the first digit put in the log, so
                          // that the lines read below stem from "8x" alone.
                          log.clear();
                          Keys(d, IDC_MON_HOURS, "8x");
                          EXPECT_EQ(ControlText(d, IDC_MON_HOURS), "48");
                          // Taken before the next digit is typed, which keeps the comparison to
                          // one accepted and one refused character.
                          rewrites = log.lines(hours);
                          Keys(d, IDC_MON_HOURS, "5");
                          EXPECT_EQ(ControlText(d, IDC_MON_HOURS), "485");
                      }),
              Rec("*", 'Y', 'N', 'N', "485", ""));
    // One pair of messages for two typed characters: '8' causes none, 'x' causes the rewrite. The
    // 2 is the length of the remaining text "48", which puts the caret behind it. Rewriting on
    // each digit as well would give further lines.
    EXPECT_EQ(rewrites, (std::vector<std::string>{"sent WM_SETTEXT 0 0", "sent EM_SETSEL 2 0"}));
    // Six characters at most.
    EXPECT_EQ(Confirm(Rec("*", 'Y', 'N', 'N', "Y", ""), [](HWND d) { Keys(d, IDC_MON_HOURS, "1234567"); }),
              Rec("*", 'Y', 'N', 'N', "123456", ""));
    // An emptied hours field means today.
    EXPECT_EQ(Confirm(Rec("*", 'Y', 'N', 'N', "48", ""), [](HWND d) { Retype(d, IDC_MON_HOURS, ""); }),
              Rec("*", 'Y', 'N', 'N', "T", ""));
    // Today checked after typing hours wins over them.
    EXPECT_EQ(Confirm(Rec("*", 'Y', 'N', 'N', "Y", ""),
                      [](HWND d) {
                          Keys(d, IDC_MON_HOURS, "48");
                          Click(d, IDC_MON_TODAY);
                          EXPECT_TRUE(IsChecked(d, IDC_MON_TODAY));
                          // The digits stay visible although Today is checked, so the "T" in the
                          // record shows that the check box decides and not the content of the
                          // field.
                          EXPECT_EQ(ControlText(d, IDC_MON_HOURS), "48");
                      }),
              Rec("*", 'Y', 'N', 'N', "T", ""));
}

TEST_P(MonitorDialog, CancelLeavesRecordUntouched)
{
    std::string original = Rec("PAY", 'Y', 'N', 'N', "48", "");
    // Offsets 60 and 70 lie in the trailing filler, which a composed request fills with blanks. A
    // zero and a byte outside ASCII there would expose a cancelled dialog that still wrote the
    // record back. The comparison doesn't stop at the zero, since std::string compares by length.
    original[60] = '\0';
    original[70] = '\xE9';
    std::string record = original;
    int result = Run(record, {[](HWND d) {
                                  // Both edits would change the request if it were composed:
                                  // application "PAY" to "*", and hours "48" to something else.
                                  Click(d, IDC_MON_ALL);
                                  Keys(d, IDC_MON_HOURS, "12");
                              },
                              [](HWND d) { PostClick(d, IDCANCEL); }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(record, original);
}

TEST_P(MonitorDialog, HelpKeepsDialogOpen)
{
    std::string record = Rec("*", 'Y', 'N', 'N', "T", "");
    // Carries the window handle from the first step to the second, so that a dialog closed and
    // opened anew would not pass as one kept open.
    HWND seen = nullptr;
    int result = Run(record, {[&](HWND d) {
                                  seen = d;
                                  Click(d, IDC_MON_HELP);
                              },
                              [&](HWND d) {
                                  EXPECT_EQ(d, seen);
                                  EXPECT_TRUE(IsWindowVisible(d));
                                  PostClick(d, IDOK);
                              }});
    EXPECT_EQ(result, 1);
    // Fatal on purpose: the next lines index the first call and would read past an empty list.
    ASSERT_EQ(help.calls().size(), 1u);
    EXPECT_EQ(help.calls()[0].owner, seen);
    EXPECT_EQ(help.calls()[0].topic, 700u);
}

// ----- Failures -------------------------------------------------------------

TEST_P(MonitorDialog, OutOfMemory)
{
    // Holds an application name and hours, so that a half-composed or blanked record would differ
    // from it visibly.
    const std::string original = Rec("PAY", 'Y', 'N', 'N', "48", "");
    // The failing allocation is picked by its size: 100 bytes for the work block, 81 for the
    // result, which is the length of a record. If either size changes in the library, these
    // numbers must follow or the failure no longer hits its target.
    struct Case {
        const char* what;
        SIZE_T size;
        bool atOpen;
    };
    const Case cases[] = {
        {"work block at opening", 100, true},
        {"result block on OK", 81, false},
        {"work block on OK", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string record = original;
        // Set up before the call here, whereas the other rows do it within the step. The work
        // block is also needed at opening, so arming its failure too early would test the opening
        // instead of OK.
        if (c.atOpen)
            memory.FailAllocations(c.size, -1);
        int result = Run(record, {[&](HWND d) {
                                      memory.FailAllocations(c.size, 1);
                                      // No Cancel is posted afterwards: the failed OK is expected
                                      // to end the dialog by itself with 0.
                                      PostClick(d, IDOK);
                                  }});
        // Ends the simulated failure, so that it can't spill over into the next row or the parts
        // below.
        memory.FailAllocations(0, 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(record, original);
    }

    // Without memory the hours handler does nothing at all.
    std::string record = Rec("*", 'Y', 'N', 'N', "T", "");
    Run(record, {[&](HWND d) {
                     // Unlike the single failure on OK, this one has to last, because the field
                     // reports a change for each typed character.
                     memory.FailAllocations(100, -1);
                     TypeText(d, IDC_MON_HOURS, "4x");
                     // With memory the same input would leave "4" and uncheck Today, as the hours
                     // test shows. Here the refused letter stays and Today remains checked.
                     EXPECT_EQ(ControlText(d, IDC_MON_HOURS), "4X"); // upper-cased by the field
                     EXPECT_TRUE(IsChecked(d, IDC_MON_TODAY));
                     // Memory works again before Cancel is posted, so that closing the dialog is
                     // not part of the experiment.
                     memory.FailAllocations(0, 0);
                     PostClick(d, IDCANCEL);
                 }});

    // A result that cannot be read back is freed, and the record stays.
    record = original;
    memory.FailLock(81, 2); // the first lock composes, the second reads
    EXPECT_EQ(Run(record, {[](HWND d) { PostClick(d, IDOK); }}), 0);
    // Proves that the second lock was really attempted. Without this count, a result of 0 for some
    // other reason would look the same.
    EXPECT_EQ(memory.locksOf(81), 2);
    EXPECT_EQ(record, original);
}

// Covers the TEST_P cases above. The plain TEST cases below run once and set the language
// themselves where it matters.
KWIL_BOTH_LANGUAGES(MonitorDialog);

TEST(MonitorCommand, NullRecordOpensNothing)
{
    ModalDriver driver;
    // A safety net: should a dialog open against expectation, this step closes it, and the test
    // fails instead of waiting for input.
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_EQ(GetMonitorCommand(nullptr, nullptr), 0);
    EXPECT_TRUE(driver.windowClasses().empty());
}

// The procedure on its own: OK ends with an 81-byte block of the request,
// no record ends the dialog at once with 0.
TEST(MonitorCommand, ProcedureEndsWithBlockOrZero)
{
    HINSTANCE kwil = GetModuleHandleA("KWIL.DLL");
    std::string record = Rec("*", 'Y', 'N', 'N', "T", "");
    {
        // The inner scope ends this driver before the second one below is created, so the two
        // don't watch for dialogs at the same time.
        ModalDriver driver;
        driver.then([](HWND d) { PostClick(d, IDOK); });
        // The dialog's result is the handle itself, passed through the integer that
        // DialogBoxParamA returns. Whoever runs the procedure directly owns the block and has to
        // free it.
        auto block = reinterpret_cast<HGLOBAL>(DialogBoxParamA(kwil, "MONITOR_COMMAND", nullptr, MonitorCommandProc,
                                                               reinterpret_cast<LPARAM>(&record[0])));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), 81u);
        // The low bits of GlobalFlags count the locks. Zero means the procedure undid its own
        // locks before handing the block over.
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
        // The length is given explicitly because the 81 bytes are all record, with no room for a
        // terminating zero.
        EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(block)), 81), record);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_EQ(DialogBoxParamA(kwil, "MONITOR_COMMAND", nullptr, MonitorCommandProc, 0), 0);
    // The step never ran, so the dialog ended before it could be driven, and the 0 does not come
    // from the posted Cancel.
    EXPECT_EQ(driver.stepsRun(), 0);
}

TEST(MonitorCommand, UnknownLanguageOpensNothing)
{
    std::string record = Rec("*", 'Y', 'N', 'N', "T", "");
    const std::string original = record;
    // The language is shared by the whole process. It goes back to 1 right after the call, ahead
    // of the checks, so that later tests are not affected by their outcome.
    SetLanguage(3);
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_EQ(GetMonitorCommand(nullptr, &record[0]), 0);
    SetLanguage(1);
    EXPECT_TRUE(driver.windowClasses().empty());
    EXPECT_EQ(record, original);
}

// A French dialog whose check-box class the client has not registered cannot
// be created: nothing opens and the record stays.
TEST(MonitorCommand, MissingControlClassOpensNothing)
{
    // Registering first makes sure that the class exists, since otherwise the removal in the next
    // line would fail for want of anything to remove.
    ASSERT_EQ(RegisterHostClasses(), 1);
    // A class is identified by its name together with the module that registered it, hence the
    // handle of HOSTENV.DLL.
    ASSERT_TRUE(UnregisterClassA("BorCheck", GetModuleHandleA("HOSTENV.DLL")));
    std::string record = Rec("*", 'Y', 'N', 'N', "T", "");
    const std::string original = record;
    SetLanguage(2);
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_EQ(GetMonitorCommand(nullptr, &record[0]), 0);
    SetLanguage(1);
    EXPECT_EQ(driver.stepsRun(), 0);
    EXPECT_EQ(record, original);
    // Puts the removed class back for the tests that follow. French dialogs could not be created
    // without it.
    EXPECT_EQ(RegisterHostClasses(), 1);
}

// ----- The templates as stored in KWIL.DLL -----------------------------------

TEST(MonitorTemplates, EnglishControlsTextsAndGeometry)
{
    // Reads the stored resource without opening a window, so positions are in dialog units and
    // don't depend on the screen or its fonts.
    const DialogTemplateInfo t = LoadTemplate("MONITOR_COMMAND");
    EXPECT_EQ(t.caption, L"REQUEST MONITOR");
    EXPECT_EQ(t.cls, L"");
    EXPECT_EQ(t.points, 9);
    EXPECT_EQ(t.font, L"MS Sans Serif");
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{47, 20, 259, 177}));
    struct Control {
        int id;
        const char* kind;
        const wchar_t* text;
        int x, y, cx, cy;
    };
    // Listed in template order and compared by index, as the labels and group boxes share the id
    // -1 and can't be looked up by it. Without those rows the ids give the same order as the tab
    // order expected of the open dialog.
    const Control expected[] = {
        {402, "edit", L"", 8, 46, 101, 12},
        {403, "edit", L"", 8, 76, 101, 12},
        {-1, "ltext", L"By Application Name", 9, 36, 68, 8},
        {-1, "ltext", L"By Group Name", 9, 66, 67, 8},
        {1, "push", L"OK", 31, 116, 50, 14},
        {2, "push", L"Cancel", 31, 132, 50, 14},
        {9, "push", L"Help", 31, 148, 50, 14},
        {400, "radio", L"All Applications", 11, 8, 88, 12},
        {401, "radio", L"System Variable", 11, 20, 88, 12},
        {413, "check", L"Filters Active", 11, 95, 60, 12},
        {-1, "group", L"Include Planned Status's?", 119, 4, 132, 52},
        {404, "radio", L"Yes", 127, 15, 60, 12},
        {405, "radio", L"No", 127, 27, 60, 12},
        {406, "radio", L"Use System Variable", 127, 39, 84, 12},
        {-1, "group", L"Include No Status's?", 119, 60, 132, 52},
        {407, "radio", L"Yes", 127, 72, 60, 12},
        {408, "radio", L"No", 127, 84, 60, 12},
        {-1, "group", L"Term Range", 119, 116, 132, 52},
        {409, "radio", L"Today", 127, 128, 60, 12},
        {410, "radio", L"Yesterday", 127, 140, 60, 12},
        {411, "edit", L"", 211, 128, 27, 12},
        {-1, "rtext", L"Hours", 183, 130, 25, 8},
    };
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (size_t i = 0; i < t.items.size(); ++i) {
        const TemplateItem& it = t.items[i];
        const Control& e = expected[i];
        SCOPED_TRACE(std::string(e.text, e.text + wcslen(e.text)) + " " + std::to_string(e.id));
        EXPECT_EQ(it.id, e.id);
        EXPECT_EQ(Kind(it), e.kind);
        EXPECT_EQ(it.text, e.text);
        EXPECT_EQ((std::vector<int>{it.x, it.y, it.cx, it.cy}), (std::vector<int>{e.x, e.y, e.cx, e.cy}));
        if (Kind(it) == "edit") {
            // This style is what turns typed letters into capitals, even when the dialog's own
            // handler does nothing.
            EXPECT_TRUE(it.style & ES_UPPERCASE);
        }
    }
}

TEST(MonitorTemplates, FrenchIdsKindsAndTexts)
{
    const DialogTemplateInfo t = LoadTemplate("MONITOR_COMMAND_F");
    EXPECT_EQ(t.caption, L"Demande Moniteur");
    EXPECT_EQ(_wcsicmp(t.cls.c_str(), L"BorDlg"), 0);
    struct Control {
        int id;
        const wchar_t* cls; // a class name, or the kind of a standard control
        const wchar_t* text;
    };
    // Looked up by id, not by position, so the order here is free. Sizes and places are not
    // checked for the French layout.
    const Control expected[] = {
        {400, L"BorCheck", L"Toutes applications"},
        {401, L"BorCheck", L"Variable syst\u00e8me"},
        {402, L"edit", L""},
        {403, L"edit", L""},
        {413, L"BorCheck", L"Filtres Actifs"},
        {404, L"BorCheck", L"Oui"},
        {405, L"BorCheck", L"Non"},
        {406, L"BorCheck", L"Utiliser Variable Sys"},
        {407, L"BorCheck", L"Oui"},
        {408, L"BorCheck", L"Non"},
        {409, L"BorCheck", L"Aujourd'hui"},
        {410, L"BorCheck", L"Hier"},
        {411, L"edit", L""},
        {1, L"BorBtn", L""},
        {2, L"BorBtn", L""},
        {9, L"BorBtn", L""},
    };
    for (const Control& e : expected) {
        SCOPED_TRACE(e.id);
        int found = 0;
        for (const TemplateItem& it : t.items) {
            if (it.id != e.id)
                continue;
            // Counting instead of stopping at the first match catches a duplicate id as well as a
            // missing one.
            ++found;
            std::string kind = Kind(it);
            // A standard control may be stored under a numeric class such as "#130" for a static
            // text, so an edit field is compared by its kind and the others by their class name.
            std::wstring cls = kind == "edit" ? L"edit" : it.cls;
            EXPECT_EQ(_wcsicmp(cls.c_str(), e.cls), 0) << kind;
            EXPECT_EQ(it.text, e.text);
            if (kind == "edit") {
                EXPECT_TRUE(it.style & ES_UPPERCASE);
            }
        }
        EXPECT_EQ(found, 1);
    }
    // The labels and headings: static texts.
    for (const wchar_t* label : {L"Par nom d'application", L"Par nom de groupe", L"Inclure", L"Satut planifi\u00e9?",
                                 L"Pas de statut", L"Term. Range", L"Heures", L"Moniteur"}) {
        int found = 0;
        // Labels are found by their full text and class, as they have no id of their own to search
        // for. Comparing a wstring with the pointer compares the characters.
        for (const TemplateItem& it : t.items)
            if (it.text == label && it.cls == L"#130")
                ++found;
        EXPECT_EQ(found, 1) << std::string(label, label + wcslen(label));
    }
}

} // namespace
