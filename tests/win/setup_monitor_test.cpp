// The monitor setup dialog, driven through SetupMonitor as the client calls
// it: the record shown and stored, the interval field, the status rows as
// painted, the real colour and font choosers, and the failure paths.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <colordlg.h>
#include <dlgs.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "hostenv.h"
#include "kwil.h"
#include "message_log.h"
#include "modal_driver.h"
#include "resources/dialogs/monitor_setup_ids.h"

namespace {

// Builds a record in which the colours all differ, so that a row painted or stored with another
// row's colour shows up.
MonitorSettings Record(LONG mode, LONG interval, DWORD titles, DWORD center)
{
    MonitorSettings m;
    std::memset(&m, 0x6B, sizeof m); // the client's own bytes, returned as they are
    m.displayMode = mode;
    m.updateInterval = interval;
    m.includeTitles = titles;
    m.autoCenter = center;
    // Four backgrounds serve six rows: rows 0 to 2 have their own, and rows 3 to 5 share the last
    // one. Each row has its own text colour.
    const COLORREF backgrounds[4] = {RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 190)};
    const COLORREF texts[6] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 0, 0), RGB(250, 250, 250),
                               RGB(255, 128, 0), RGB(0, 255, 255)};
    std::memcpy(m.background, backgrounds, sizeof backgrounds);
    std::memcpy(m.text, texts, sizeof texts);
    // Clears the fill pattern from the whole font, so the bytes behind the face name's terminator
    // are zero and not leftovers.
    std::memset(&m.font, 0, sizeof m.font);
    m.font.lfHeight = -13;
    m.font.lfWeight = FW_NORMAL;
    // Deliberately not 1, the value the dialog puts here when the font button is used, so that the
    // change can be seen.
    m.font.lfQuality = 5;
    std::strcpy(m.font.lfFaceName, "Tahoma");
    return m;
}

// Compares the whole structure, including the 0x6B bytes in fields that Record does not set, so a
// stray write anywhere in the record is caught.
bool SameBytes(const MonitorSettings& a, const MonitorSettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ----- Spies on the choosers (the real ones are driven further below) -------

struct ColourCall {
    CHOOSECOLORA cc;
    // Copied because cc holds just a pointer to the caller's array, which the spy overwrites
    // before it returns.
    COLORREF custom[16];
};
// These globals outlive a test. A test that counts calls clears the list first and sets the answer
// before the click that needs it.
std::vector<ColourCall> g_colourCalls;
BOOL g_colourAnswer = FALSE;
// Handed back when the answer is TRUE; a cancelled call leaves rgbResult as it came in.
COLORREF g_colourChosen = 0;
// Takes the place of the imported function, so its signature and calling convention must match
// ChooseColorA exactly.
BOOL WINAPI SpyChooseColorA(CHOOSECOLORA* cc)
{
    ColourCall call = {*cc, {}};
    std::memcpy(call.custom, cc->lpCustColors, sizeof call.custom);
    g_colourCalls.push_back(call);
    // The user edits the custom colours; they must not be kept.
    for (int i = 0; i < 16; ++i)
        cc->lpCustColors[i] = RGB(1, 2, 3);
    if (g_colourAnswer)
        cc->rgbResult = g_colourChosen;
    return g_colourAnswer;
}

struct FontCall {
    CHOOSEFONTA cf;
    // The font as it was on entry. The pointer inside cf leads to the caller's structure, which
    // the spy rewrites.
    LOGFONTA font;
};
std::vector<FontCall> g_fontCalls;
BOOL g_fontAnswer = FALSE;
BOOL WINAPI SpyChooseFontA(CHOOSEFONTA* cf)
{
    // Recorded before the structure is wiped below; afterwards the caller's font could no longer
    // be seen.
    g_fontCalls.push_back({*cf, *cf->lpLogFont});
    // As the platform's chooser does: the structure is written even when the
    // user cancels.
    std::memset(cf->lpLogFont, 0, sizeof *cf->lpLogFont);
    // A cancelled call leaves an empty face name and height 0, values that would be noticed at
    // once if the dialog took them over.
    std::strcpy(cf->lpLogFont->lfFaceName, g_fontAnswer ? "Courier New" : "");
    cf->lpLogFont->lfHeight = g_fontAnswer ? -20 : 0;
    return g_fontAnswer;
}

class SetupMonitorDialog : public DialogTest {
protected:
    // Opens the dialog on the given record and plays the steps while it is modal. The record is
    // passed by address, so what OK stores is in the caller's variable when this returns the
    // dialog's result.
    int Run(MonitorSettings& record, std::vector<ModalDriver::Step> steps)
    {
        return DialogTest::Run(steps, [&] { return SetupMonitor(nullptr, &record); });
    }
    // Works on a copy: the caller's record stays as it was and can serve as the expected value,
    // while the returned one holds what OK stored.
    MonitorSettings Confirm(MonitorSettings record, ModalDriver::Step act)
    {
        // OK is posted as a step of its own, so the checks and clicks in act have finished before
        // the dialog stores its controls.
        EXPECT_EQ(Run(record, {act, [](HWND d) { PostClick(d, IDOK); }}), 1);
        return record;
    }
};

// A click that opens a chooser must come from the dialog's own loop.
void PostButton(HWND d, int id) { PostClick(d, id); }

// Row `id` painted into a bitmap through the dialog's own drawing.
struct Painted {
    // What the procedure itself returned: TRUE for a row it handles, even if the action made it
    // draw nothing.
    BOOL result;
    COLORREF corner;
    // Every colour found in the bitmap. The background grey of PaintRow among them means that some
    // pixel was left unpainted.
    std::set<COLORREF> colours;
};
// Calls the dialog procedure directly with a hand-made WM_DRAWITEM whose device context is a
// memory bitmap, so the pixels can be read without depending on what is on the screen. The action
// can be varied to see which ones draw.
Painted PaintRow(HWND d, int id, UINT action = ODA_DRAWENTIRE)
{
    HWND row = GetDlgItem(d, id);
    // Used when the id has no window, as for 506, so that there is still a bitmap to paint into.
    RECT r = {0, 0, 148, 40};
    if (row)
        GetClientRect(row, &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = r.right;
    // A negative height makes the bitmap top-down, so that the first pixel in memory is the top
    // left corner.
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel the lines need no padding, and width times height pixels can be read as
    // one array.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    // A new memory context starts with the system font, so the dialog's font is selected by hand.
    // It belongs to the dialog and is not deleted here.
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0)));
    const RECT all = r;
    // A colour that Record does not use, so any of it left after the call was not painted over.
    HBRUSH grey = CreateSolidBrush(RGB(77, 77, 77));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = id;
    dis.itemAction = action;
    dis.hwndItem = row;
    dis.hDC = dc;
    dis.rcItem = r;
    Painted p;
    // The procedure's own answer (the dialog manager does not pass it on).
    p.result = static_cast<BOOL>(SetupMonitorProc(d, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis)));
    // GDI may still hold drawing calls in a batch; they have to be finished before the bitmap's
    // memory is read directly.
    GdiFlush();
    const DWORD* px = static_cast<const DWORD*>(bits);
    // A 32-bit bitmap keeps red in the high byte of the three, a COLORREF in the low one. RGB(10,
    // 20, 30) is 0x000A1420 in the bitmap and 0x001E140A as a COLORREF.
    auto colour = [](DWORD v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); };
    p.corner = colour(px[0]);
    for (int i = 0; i < r.right * r.bottom; ++i)
        p.colours.insert(colour(px[i]));
    // The bitmap has to leave the context first, since GDI does not delete one that is still
    // selected.
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return p;
}

// Labels the dialog draws, caught on their way to DrawTextA.
std::vector<std::string> g_labels;
// Notes the text and passes the call on, so the label is really drawn and its colour can be found
// among the pixels. A negative length means that the text is zero-terminated.
int WINAPI SpyDrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format)
{
    g_labels.push_back(length < 0 ? std::string(text) : std::string(text, length));
    return DrawTextA(dc, text, length, rect, format);
}

} // namespace

TEST_P(SetupMonitorDialog, OpensTheRecordAndOkStoresTheControls)
{
    // The first fields make the record, the middle ones are what the open dialog must show, and
    // mode2 and interval2 are what OK must store without any control being touched.
    struct Case {
        const char* what;
        LONG mode, interval;
        DWORD titles, center;
        int checked;        // 400 or 401
        bool enabled;       // 404 and 405
        const char* shown;
        LONG mode2, interval2;
    };
    // A mode other than 400 is shown as separate windows and stored as 401. Intervals above 32 are
    // stored as 32, so 45 becomes 32. For 100 the field still shows three characters, but just
    // "10" is read, which gives 10. A negative value is shown as it is and stored as 0.
    const Case cases[] = {
        {"single list", 400, 5, 1, 0, 400, true, "5", 400, 5},
        {"separate windows", 401, 32, 0, 7, 401, false, "32", 401, 32},
        {"any other mode", 0, 45, 0, 0, 401, false, "45", 401, 32},
        {"a long interval, read by its first two characters", 401, 100, 0, 0, 401, false, "100", 401, 10},
        {"a negative interval", 400, -3, 0, 0, 400, true, "-3", 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MonitorSettings original = Record(c.mode, c.interval, c.titles, c.center);
        MonitorSettings r = Confirm(original, [&](HWND d) {
            EXPECT_TRUE(IsChecked(d, c.checked));
            EXPECT_FALSE(IsChecked(d, c.checked == 400 ? 401 : 400));
            EXPECT_EQ(IsChecked(d, IDC_SETUP_TITLES), c.titles != 0);
            EXPECT_EQ(IsChecked(d, IDC_SETUP_CENTER), c.center != 0);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_SETUP_TITLES)) != 0, c.enabled);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_SETUP_CENTER)) != 0, c.enabled);
            EXPECT_EQ(ControlText(d, IDC_SETUP_INTERVAL), c.shown);
            // The limit holds for typing but not for text set by the program, which is why "100"
            // can stand in the field.
            EXPECT_EQ(SendDlgItemMessageA(d, IDC_SETUP_INTERVAL, EM_GETLIMITTEXT, 0, 0), 2);
        });
        // Starts from the original, so everything except the four fields below must come back byte
        // for byte.
        MonitorSettings want = original;
        want.displayMode = c.mode2;
        want.updateInterval = c.interval2;
        // Any nonzero flag is normalised: the 7 given for centring in the second case comes back
        // as 1.
        want.includeTitles = c.titles ? 1 : 0;
        want.autoCenter = c.center ? 1 : 0;
        EXPECT_TRUE(SameBytes(r, want));
    }
}

TEST_P(SetupMonitorDialog, ModeButtonsAndTheSingleListOptions)
{
    MonitorSettings r = Confirm(Record(400, 0, 0, 0), [&](HWND d) {
        Click(d, IDC_SETUP_SEPARATE);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_SETUP_TITLES)));
        if (french()) {
            // Independent boxes: both may be checked; a click on 400 enables
            // the options whatever its new state.
            EXPECT_TRUE(IsChecked(d, IDC_SETUP_SINGLE_LIST));
            Click(d, IDC_SETUP_SINGLE_LIST);
            EXPECT_FALSE(IsChecked(d, IDC_SETUP_SINGLE_LIST));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_SETUP_TITLES)));
            EXPECT_TRUE(IsChecked(d, IDC_SETUP_SEPARATE));
        } else {
            // The radio buttons exclude each other, so going back to 400 both enables the options
            // again and clears 401.
            EXPECT_FALSE(IsChecked(d, IDC_SETUP_SINGLE_LIST));
            Click(d, IDC_SETUP_SINGLE_LIST);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_SETUP_CENTER)));
            EXPECT_FALSE(IsChecked(d, IDC_SETUP_SEPARATE));
            Click(d, IDC_SETUP_SEPARATE);
        }
        // In the English dialog the box is disabled at this point, in the French one enabled. Its
        // state is stored either way.
        Click(d, IDC_SETUP_TITLES);
    });
    // English: separate windows last chosen; French: "Une seule liste" left cleared.
    EXPECT_EQ(r.displayMode, 401);
    EXPECT_EQ(r.includeTitles, 1u);
    if (french()) {
        // The opposite start: 401 is already checked and stays so when 400 is checked too. With
        // both boxes checked the single list wins.
        r = Confirm(Record(401, 0, 0, 0), [](HWND d) {
            Click(d, IDC_SETUP_SINGLE_LIST);
            EXPECT_TRUE(IsChecked(d, IDC_SETUP_SEPARATE));
        });
        EXPECT_EQ(r.displayMode, 400); // 400 exactly when "Une seule liste" is checked
    }
}

TEST_P(SetupMonitorDialog, IntervalField)
{
    // A case sets either keys or typed and leaves the other null. The text shown is checked before
    // OK, as the value stored can differ from it.
    struct Case { const char* what; const char* keys; const char* typed; const char* shown; LONG stored; };
    // There are two limits. Above 60 the text itself is replaced, so "75" turns into "60"; above
    // 32 just the stored value is cut, so "45" stays on show and 32 is stored. In "3x2" the caret
    // matters: if it jumped to the start when the x is removed, the field would read "23".
    const Case cases[] = {
        {"a letter goes, the caret stays at the end", "3x2", nullptr, "32", 32},
        {"above 60 shows 60", "75", nullptr, "60", 32},
        {"a letter after a digit", "7x", nullptr, "7", 7},
        {"45 is stored as 32", nullptr, "45", "45", 32},
        {"empty stores 0", nullptr, "", "", 0},
        {"exactly 60", "60", nullptr, "60", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorSettings r = Confirm(Record(400, 9, 0, 0), [&](HWND d) {
            // Removes the 9 from the record, so that the keys go into an empty field and do not
            // add to it.
            SetDlgItemTextA(d, IDC_SETUP_INTERVAL, "");
            if (c.keys)
                Keys(d, IDC_SETUP_INTERVAL, c.keys);
            else
                Retype(d, IDC_SETUP_INTERVAL, c.typed);
            EXPECT_EQ(ControlText(d, IDC_SETUP_INTERVAL), c.shown);
        });
        EXPECT_EQ(r.updateInterval, c.stored);
    }
}

TEST_P(SetupMonitorDialog, RowsPaintedInTheirColoursWithTheirLabels)
{
    // Must outlive the dialog: the labels are collected while the patch is in place.
    ImportPatch drawText("USER32.dll", "DrawTextA", SpyDrawTextA);
    ASSERT_TRUE(drawText.ok());
    const MonitorSettings m = Record(400, 0, 0, 0);
    MonitorSettings r = m;
    Run(r, {[&](HWND d) {
        const char* english[6] = {"NO STATUS", "NOT EXECUTING", "EXECUTING", "TERMINATED", "Normal Termination",
                                  "Abnormal Termination"};
        // The labels reach DrawTextA as ANSI text, so the accented letter is a single byte here.
        const char* frenchLabels[6] = {"Pas de statut", "Pas en service", "En service", "Termin\xE9", "Fin normale",
                                       "Fin anormale"};
        // From row to background index: the three terminated rows all use entry 3.
        const int background[6] = {0, 1, 2, 3, 3, 3};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(500 + i);
            // Emptied for each row, so that the count of one below proves a single label per
            // painting.
            g_labels.clear();
            Painted p = PaintRow(d, 500 + i);
            EXPECT_TRUE(p.result);
            EXPECT_EQ(p.corner, m.background[background[i]]);
            EXPECT_TRUE(p.colours.count(m.text[i])) << "no pixel in the row's text colour";
            EXPECT_FALSE(p.colours.count(RGB(77, 77, 77))) << "the row is not filled";
            ASSERT_EQ(g_labels.size(), 1u);
            EXPECT_EQ(g_labels[0], french() ? frenchLabels[i] : english[i]);
        }
        // On the screen too: each row as the dialog painted it in its window.
        for (int i = 0; i < 6; ++i) {
            HWND row = GetDlgItem(d, 500 + i);
            // Updating at once makes the row paint before this returns; otherwise the pixel read
            // next could be from an earlier painting.
            RedrawWindow(row, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            HDC dc = GetDC(row);
            EXPECT_EQ(GetPixel(dc, 1, 1), m.background[background[i]]) << 500 + i;
            ReleaseDC(row, dc);
        }
        // A selection change draws nothing; other controls are not drawn.
        Painted select = PaintRow(d, 502, ODA_SELECT);
        EXPECT_TRUE(select.result);
        // Just the grey that PaintRow laid down is left, although the message was reported as
        // handled.
        EXPECT_EQ(select.colours, std::set<COLORREF>{RGB(77, 77, 77)});
        EXPECT_TRUE(PaintRow(d, 502, ODA_FOCUS).result);
        EXPECT_FALSE(PaintRow(d, IDC_SETUP_FONT).result);
        // One past the last row: the range of ids that the procedure paints ends at 505.
        EXPECT_FALSE(PaintRow(d, 506).result);
    }});
}

// The platform's colour chooser, driven: the chosen colour lands in the
// shared terminated background and the three rows repaint.
TEST_P(SetupMonitorDialog, RealColourChooserChosenAndCancelled)
{
    // Records the WM_DRAWITEM messages from which the tests below tell which rows were repainted.
    MessageLog log({WM_DRAWITEM});
    const MonitorSettings m = Record(400, 0, 0, 0);
    // For WM_DRAWITEM wParam is the id of the control, so this gives the ids of the rows painted
    // since the log was last cleared. Messages to other windows, such as the chooser's own
    // buttons, are left out.
    auto drawn = [&](HWND d) {
        std::set<int> ids;
        for (const LoggedMessage& msg : log.messages())
            if (msg.window == d)
                ids.insert(static_cast<int>(msg.wParam));
        return ids;
    };
    // Keeps the chooser away from the dialog, so that closing it exposes
    // nothing: only the dialog's own repaints are seen.
    auto aside = [](HWND chooser) { SetWindowPos(chooser, nullptr, 2000, 2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER); };
    MonitorSettings r = m;
    // The steps alternate between the dialog and the chooser on top of it; each one gets the
    // window it is to act on and ends by posting the click that leads to the next.
    EXPECT_EQ(Run(r, {[&](HWND d) { PostButton(d, 504); },
                      [&](HWND chooser) {
                          aside(chooser);
                          // It starts from the shared terminated background.
                          EXPECT_EQ(ControlText(chooser, COLOR_RED), "0");
                          EXPECT_EQ(ControlText(chooser, COLOR_GREEN), "0");
                          EXPECT_EQ(ControlText(chooser, COLOR_BLUE), "190");
                          TypeText(chooser, COLOR_RED, "12");
                          TypeText(chooser, COLOR_GREEN, "34");
                          TypeText(chooser, COLOR_BLUE, "56");
                          // Cleared just before the chooser closes, so that the next step sees the
                          // repaints caused by the choice and not earlier ones.
                          log.clear();
                          PostClick(chooser, IDOK);
                      },
                      [&](HWND d) {
                          // The button was 504, but rows 503 and 505 have the same background and
                          // must change with it.
                          EXPECT_EQ(drawn(d), (std::set<int>{503, 504, 505}));
                          for (int id : {503, 504, 505}) {
                              HDC dc = GetDC(GetDlgItem(d, id));
                              EXPECT_EQ(GetPixel(dc, 1, 1), RGB(12, 34, 56)) << id; // as painted on the screen
                              ReleaseDC(GetDlgItem(d, id), dc);
                          }
                          // A 55x button opens the chooser for a row's text colour, while a click
                          // on the row itself is for its background.
                          PostButton(d, 551);
                      },
                      [&](HWND chooser) {
                          aside(chooser);
                          log.clear();
                          PostClick(chooser, IDCANCEL);
                      },
                      [&](HWND d) {
                          // Repainted although nothing was chosen.
                          EXPECT_EQ(drawn(d), (std::set<int>{501}));
                          PostButton(d, 500);
                      },
                      [&](HWND chooser) {
                          aside(chooser);
                          log.clear();
                          PostClick(chooser, IDCANCEL);
                      },
                      [&](HWND d) {
                          EXPECT_EQ(drawn(d), (std::set<int>{})); // a cancelled background is not repainted
                          PostClick(d, IDOK);
                      }}),
              1);
    MonitorSettings want = m;
    // The sole difference after three choosers: the two cancelled ones leave the text of row 501
    // and the background of row 500 as they were.
    want.background[3] = RGB(12, 34, 56);
    EXPECT_TRUE(SameBytes(r, want));
}

// The platform's font chooser, driven: a cancelled choice keeps the font
// (only its quality byte is set to draft), a confirmed one takes it.
TEST_P(SetupMonitorDialog, RealFontChooserChosenAndCancelled)
{
    const MonitorSettings m = Record(400, 0, 0, 0);
    MonitorSettings r = m;
    EXPECT_EQ(Run(r, {[](HWND d) { PostButton(d, IDC_SETUP_FONT); },
                      [](HWND chooser) { PostClick(chooser, IDCANCEL); },
                      [](HWND d) { PostClick(d, IDOK); }}),
              1);
    MonitorSettings want = m;
    // Expected even though the chooser was cancelled, because the dialog sets the quality before
    // opening it and OK then stores its copy.
    want.font.lfQuality = 1;
    EXPECT_TRUE(SameBytes(r, want));

    // Filled in by the chooser step and compared after the dialog has closed.
    std::string picked;
    r = m;
    EXPECT_EQ(Run(r, {[](HWND d) { PostButton(d, IDC_SETUP_FONT); },
                      [&](HWND chooser) {
                          // Another face than the record's.
                          HWND faces = GetDlgItem(chooser, cmb1);
                          const LRESULT n = SendMessageA(faces, CB_GETCOUNT, 0, 0);
                          for (LRESULT i = 0; i < n && picked.empty(); ++i) {
                              char face[LF_FACESIZE] = {};
                              SendMessageA(faces, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(face));
                              // Faces starting with '@' are the variants for vertical text; one of
                              // those is not taken as the other face.
                              if (lstrcmpiA(face, "Tahoma") != 0 && face[0] != '@') {
                                  picked = face;
                                  SendMessageA(faces, CB_SETCURSEL, i, 0);
                                  // Setting the selection by message sends no notification, so the
                                  // chooser would not learn of the new face. The notification is
                                  // sent by hand, with the list's handle in lParam as a real one
                                  // has.
                                  SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                                               reinterpret_cast<LPARAM>(faces));
                              }
                          }
                          PostClick(chooser, IDOK);
                      },
                      [](HWND d) { PostClick(d, IDOK); }}),
              1);
    // If no other face was found, the comparison below would say nothing about a choice.
    ASSERT_FALSE(picked.empty()) << "the chooser offered one face only";
    EXPECT_STREQ(r.font.lfFaceName, picked.c_str());
}

TEST_P(SetupMonitorDialog, ChoosersAsTheyAreCalled)
{
    ImportPatch colour("COMDLG32.dll", "ChooseColorA", SpyChooseColorA);
    ImportPatch font("COMDLG32.dll", "ChooseFontA", SpyChooseFontA);
    ASSERT_TRUE(colour.ok() && font.ok());
    // Other tests in this program use the same lists, and the exact counts below need them empty.
    g_colourCalls.clear();
    g_fontCalls.clear();
    const MonitorSettings m = Record(400, 0, 0, 0);
    MonitorSettings r = m;
    HWND dialog = nullptr;
    // Colours and a font chosen, then Cancel: the record stays as it was.
    g_colourAnswer = TRUE;
    g_colourChosen = RGB(9, 8, 7);
    g_fontAnswer = TRUE;
    // The spies return at once, so these clicks can be sent directly; with a real chooser such a
    // call would not return until it was closed.
    EXPECT_EQ(Run(r, {[&](HWND d) {
                      dialog = d;
                      Click(d, 502);
                      Click(d, 555);
                      Click(d, IDC_SETUP_FONT);
                      // The row already shows the chosen colour while the record is untouched: the
                      // dialog paints from its own working copy.
                      EXPECT_EQ(PaintRow(d, 502).corner, RGB(9, 8, 7));
                      // From here the choosers answer as cancelled. The calls are still recorded,
                      // which makes three for colours and two for fonts.
                      g_colourAnswer = FALSE;
                      Click(d, 503);
                      g_fontAnswer = FALSE;
                      Click(d, IDC_SETUP_FONT);
                  },
                  [](HWND d) { PostClick(d, IDCANCEL); }}),
              0);
    // Cancel drops the choices that had been confirmed in the choosers as well.
    EXPECT_TRUE(SameBytes(r, m));

    ASSERT_EQ(g_colourCalls.size(), 3u);
    for (const ColourCall& c : g_colourCalls) {
        EXPECT_EQ(c.cc.lStructSize, 36u);
        EXPECT_EQ(c.cc.hwndOwner, dialog);
        EXPECT_EQ(c.cc.Flags, 9u);
        EXPECT_EQ(c.cc.lpfnHook, nullptr);
        EXPECT_EQ(c.cc.lpTemplateName, nullptr);
        // White, yellow, green, red, then white: rebuilt on every call.
        const COLORREF want[4] = {0x00FFFFFF, 0x0000FFFF, 0x0000FF00, 0x000000FF};
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(c.custom[i], i < 4 ? want[i] : 0x00FFFFFFu) << i;
    }
    // On entry rgbResult holds the colour the chooser starts from. The three calls belong to row
    // 502, button 555 and row 503, in the order of the clicks.
    EXPECT_EQ(g_colourCalls[0].cc.rgbResult, m.background[2]);
    EXPECT_EQ(g_colourCalls[1].cc.rgbResult, m.text[5]);
    EXPECT_EQ(g_colourCalls[2].cc.rgbResult, m.background[3]);

    ASSERT_EQ(g_fontCalls.size(), 2u);
    for (const FontCall& c : g_fontCalls) {
        EXPECT_EQ(c.cf.lStructSize, 60u);
        EXPECT_EQ(c.cf.hwndOwner, dialog);
        EXPECT_EQ(c.cf.hDC, nullptr);
        EXPECT_EQ(c.cf.Flags, 0x00010441u);
        EXPECT_EQ(c.cf.iPointSize, 0);
        EXPECT_EQ(c.cf.rgbColors, 0u);
        EXPECT_EQ(c.cf.nSizeMin, 0);
        EXPECT_EQ(c.cf.nSizeMax, 0);
        EXPECT_EQ(c.font.lfQuality, 1); // set before the chooser runs
    }
    EXPECT_STREQ(g_fontCalls[0].font.lfFaceName, "Tahoma");
    EXPECT_STREQ(g_fontCalls[1].font.lfFaceName, "Courier New"); // the first choice, on the private copy

    // The same choices confirmed: the chosen font, and the font kept whole
    // by a cancelled chooser that wrote its structure anyway.
    g_colourAnswer = FALSE;
    g_fontAnswer = FALSE;
    r = Confirm(m, [](HWND d) { Click(d, IDC_SETUP_FONT); });
    MonitorSettings want = m;
    want.font.lfQuality = 1;
    EXPECT_TRUE(SameBytes(r, want));
    g_fontAnswer = TRUE;
    // Starts again from the unchanged m, so the font that comes back can be due to this one choice
    // alone.
    r = Confirm(m, [](HWND d) { Click(d, IDC_SETUP_FONT); });
    EXPECT_STREQ(r.font.lfFaceName, "Courier New");
    EXPECT_EQ(r.font.lfHeight, -20);
}

// Help is asked for while the dialog is open; the two failure paths after it must return 0 without
// touching the record.
TEST_P(SetupMonitorDialog, HelpNullAndMemory)
{
    MonitorSettings r = Record(400, 0, 0, 0);
    const MonitorSettings m = r;
    Run(r, {[](HWND d) {
        // The bare id in wParam means a notification code of 0, which is a button click.
        SendMessageA(d, WM_COMMAND, IDC_SETUP_HELP, 0);
        char caption[64] = {};
        GetWindowTextA(d, caption, sizeof caption);
        // The test's parameter is the language, and 2 is French. The caption shows which of the
        // two templates was opened.
        EXPECT_STREQ(caption, GetParam() == 2 ? "Configuration du Moniteur" : "MONITOR SETUP");
        if (GetParam() == 2) {
            EXPECT_EQ(lstrcmpiA(ClassOf(d).c_str(), "BorDlg"), 0);
            for (int id : {IDC_SETUP_SINGLE_LIST, IDC_SETUP_SEPARATE, IDC_SETUP_TITLES, IDC_SETUP_CENTER})
                EXPECT_EQ(lstrcmpiA(ClassOf(GetDlgItem(d, id)).c_str(), "BorCheck"), 0) << id;
        }
    }});
    ASSERT_EQ(help.calls().size(), 1u);
    EXPECT_EQ(help.calls()[0].topic, 210u);
    EXPECT_EQ(SetupMonitor(nullptr, nullptr), 0);
    // Makes an allocation fail for the next call. The caller then gets the same 0 as after Cancel,
    // and no dialog has to be answered.
    memory.FailAllocations(232, 1);
    EXPECT_EQ(SetupMonitor(nullptr, &r), 0);
    // Covers everything done above with r, the failed call included.
    EXPECT_TRUE(SameBytes(r, m));
}

// The TEST_P bodies above do not run until they are instantiated; this does it for the fixture in
// both languages.
KWIL_BOTH_LANGUAGES(SetupMonitorDialog);

// Calls the colour helper without a dialog. The flag tells the caller whether a colour was chosen;
// the return value alone cannot, since a cancelled call gives back the colour passed in.
TEST(MyGetAColor, NullFlagAndAnswers)
{
    ImportPatch colour("COMDLG32.dll", "ChooseColorA", SpyChooseColorA);
    ASSERT_TRUE(colour.ok());
    g_colourCalls.clear();
    // Without a flag the colour comes straight back and no chooser is opened, as the empty list
    // confirms.
    EXPECT_EQ(MyGetAColor(nullptr, RGB(1, 1, 1), nullptr), RGB(1, 1, 1));
    EXPECT_TRUE(g_colourCalls.empty());
    // Neither 0 nor 1, so the check after the cancelled call proves that the flag was written and
    // not just left alone.
    int chosen = 7;
    g_colourAnswer = FALSE;
    EXPECT_EQ(MyGetAColor(nullptr, RGB(4, 5, 6), &chosen), RGB(4, 5, 6));
    EXPECT_EQ(chosen, 0);
    g_colourAnswer = TRUE;
    g_colourChosen = RGB(200, 100, 50);
    EXPECT_EQ(MyGetAColor(nullptr, RGB(4, 5, 6), &chosen), RGB(200, 100, 50));
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(g_colourCalls.size(), 2u);
    EXPECT_EQ(g_colourCalls[1].cc.rgbResult, RGB(4, 5, 6));
    // The spy filled the custom colours with RGB(1, 2, 3) during the first call; yellow in the
    // second slot shows that they were set up anew.
    EXPECT_EQ(g_colourCalls[1].custom[1], 0x0000FFFFu);
}
