// The host stand-in classes, in a dialog built from an in-memory template as
// a French template names them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hostenv.h"
#include "modal_driver.h"

namespace {

// An in-memory dialog template (DLGTEMPLATE + items, WORD strings).
class Template {
public:
    // Writes the header in the order the system reads it: style, extended style, item count,
    // position and size, menu, class, title, then the font. Nothing is named or tagged, so the
    // order of the lines is the format.
    Template(const char* dialogClass, DWORD style, short cx, short cy)
    {
        // DS_SETFONT announces the point size and typeface after the title. Without it those words
        // would be taken for the start of the first item.
        dword(style | DS_SETFONT);
        dword(0);
        // The place of the item count is kept as an index, not a pointer, because the vector moves
        // as it grows. item() raises the count there.
        count_ = words_.size();
        words_.push_back(0);
        for (short v : {short(10), short(10), cx, cy})
            words_.push_back(static_cast<WORD>(v));
        words_.push_back(0); // no menu
        text(dialogClass);
        text("Test");
        words_.push_back(8);
        text("MS Sans Serif");
    }
    // Appends one control and returns the template so that calls can be chained. The order of the
    // calls is the order of the controls, and so the Tab order.
    Template& item(const char* cls, const char* title, WORD id, DWORD style, short x, short y, short cx, short cy)
    {
        // Each item must start on a DWORD boundary. The strings before it can leave an odd number
        // of words, and then one zero word fills the gap.
        if (words_.size() % 2)
            words_.push_back(0);
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (short v : {x, y, cx, cy})
            words_.push_back(static_cast<WORD>(v));
        words_.push_back(id);
        text(cls);
        text(title);
        // The length of the item's creation data: none.
        words_.push_back(0);
        ++words_[count_];
        return *this;
    }
    // The pointer goes straight into the vector, so it holds only while the template lives and no
    // further item is added.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    // Low word first, which is how a DWORD lies in memory on Windows.
    void dword(DWORD v)
    {
        words_.push_back(LOWORD(v));
        words_.push_back(HIWORD(v));
    }
    // Widens each byte to a 16-bit character and ends with a zero word. The cast to unsigned char
    // keeps bytes from 0x80 up from being sign-extended into other characters.
    void text(const char* s)
    {
        while (*s)
            words_.push_back(static_cast<unsigned char>(*s++));
        words_.push_back(0);
    }
    std::vector<WORD> words_;
    size_t count_ = 0;
};

// kRadioA and kRadioB must stay consecutive, since CheckRadioButton works on a range of ids.
enum { kLastRun = 101, kRadioA = 102, kRadioB = 103, kLine = 200, kPanel = 201, kDate = 751, kTime = 752 };

// Global because a dialog procedure has no other place for them here; RunDialog resets both before
// each dialog.
std::vector<std::pair<int, int>> g_commands; // (id, notification) seen by the dialog
HWND g_dialog = nullptr;

// Notes every WM_COMMAND and ends the dialog on OK or Cancel with the id as its result, so the
// result tells which of the two closed it. Other buttons leave it open.
INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        g_dialog = dialog;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// BN_CLICKED is 0, so a WM_COMMAND posted with the bare id, like the Cancel in RunDialog, counts
// as a click too.
int Clicks(int id)
{
    int n = 0;
    for (auto& c : g_commands)
        n += c.first == id && c.second == BN_CLICKED;
    return n;
}

// Some entries are there to be corrected by the classes: the spelling "Bordlg", the radio styles
// on check boxes, the 0x3000 bits on the time field and the tab stop on a shade. The tests below
// check what becomes of each.
Template FrenchLike()
{
    Template t("Bordlg", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 150);
    t.item("MaskEdit", "####-##-##", kDate, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 60, 12)
        .item("MaskEdit", "##:##", kTime, WS_BORDER | WS_TABSTOP | 0x3000, 80, 10, 40, 12)
        .item("BorCheck", "Dernier Fois", kLastRun, WS_TABSTOP | BS_CHECKBOX, 10, 30, 80, 12)
        .item("BorCheck", "A", kRadioA, BS_AUTORADIOBUTTON, 10, 45, 40, 12)
        .item("BorCheck", "B", kRadioB, BS_AUTORADIOBUTTON, 60, 45, 40, 12)
        .item("BorShade", "", kLine, HOSTENV_SHADE_HDIP, 0, 70, 200, 4)
        .item("BorShade", "Heading", kPanel, WS_TABSTOP | HOSTENV_SHADE_RECESSED, 5, 5, 190, 60)
        .item("BorBtn", "", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 100, 50, 20)
        .item("BorBtn", "", IDCANCEL, WS_TABSTOP, 70, 100, 50, 20)
        .item("BorBtn", "", 9, WS_TABSTOP, 130, 100, 50, 20);
    return t;
}

// Runs the dialog; `body` runs inside its modal loop, then Cancel is posted
// if the body left the dialog open. Returns the dialog's result.
INT_PTR RunDialog(const std::function<void(HWND)>& body)
{
    g_commands.clear();
    g_dialog = nullptr;
    Template t = FrenchLike();
    // The step has to be queued before the dialog opens, because DialogBoxIndirectParamA returns
    // only after it has closed.
    ModalDriver driver;
    // The step works on the dialog itself: the edit fields' input-method
    // support may create a hidden top-level window after it.
    driver.then([&](HWND) {
        HWND dialog = g_dialog;
        body(dialog);
        if (IsWindow(dialog))
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.get(), nullptr, RecordingProc, 0);
    // Without this check a body that never ran would pass, as none of its expectations would have
    // been tested.
    EXPECT_EQ(driver.stepsRun(), 1);
    return result;
}

// What the user sees in an edit: the system edit's own text.
std::string Shown(HWND edit)
{
    // Calls the window procedure of the system's EDIT class directly and so goes round the
    // MaskEdit's own answer to WM_GETTEXT. An empty date reads "____-__-__" here, while
    // ControlText gives spaces in place of the underscores.
    WNDCLASSA wc = {};
    GetClassInfoA(nullptr, "EDIT", &wc);
    char text[64] = {};
    CallWindowProcA(wc.lpfnWndProc, edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Sends the characters straight to the control, so it needs no focus and no message loop. "\b" is
// the backspace key.
void Type(HWND dialog, int id, const char* keys)
{
    for (const char* k = keys; *k; ++k)
        SendDlgItemMessageA(dialog, id, WM_CHAR, static_cast<unsigned char>(*k), 1);
}

// A control drawn into a 32-bit DIB through WM_PRINTCLIENT.
struct Picture {
    // Pixels lie row by row from the top, so the pixel at (x, y) is at y * width + x.
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[y * width + x]; }
    template <class Pred> int count(Pred pred) const
    {
        int n = 0;
        for (COLORREF c : pixels)
            n += pred(GetRValue(c), GetGValue(c), GetBValue(c));
        return n;
    }
};

Picture Print(HWND control)
{
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    RECT r;
    GetClientRect(control, &r);
    Picture p;
    p.width = r.right;
    p.height = r.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width;
    // The negative height makes the first row in memory the top one, which Picture::at() counts
    // on.
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row is a multiple of four bytes and has no padding, so the pixels can be read
    // below in one run of width * height.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all = {0, 0, p.width, p.height};
    // White marks what the control does not paint. The tests for the shade's inside and for the
    // button face depend on it.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // GDI may hold drawing calls back in a batch, so they must be carried out before the bits are
    // read from memory.
    GdiFlush();
    const DWORD* px = static_cast<const DWORD*>(bits);
    // A DIB pixel is 0x00RRGGBB and a COLORREF 0x00BBGGRR, so the parts are taken out and put
    // together again: 0x00FF0000 becomes RGB(255, 0, 0), which is 0x000000FF. The unused top byte
    // is dropped.
    for (int i = 0; i < p.width * p.height; ++i)
        p.pixels.push_back(RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF));
    // The bitmap has to leave the device context first, as one that is still selected cannot be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return p;
}

void SetClipboardText(HWND owner, const char* text)
{
    // The ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // The clipboard requires movable memory, and CF_TEXT needs the terminator, hence the one byte
    // more.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, lstrlenA(text) + 1);
    lstrcpyA(static_cast<char*>(GlobalLock(h)), text);
    GlobalUnlock(h);
    // From here on the system owns the block, so it is not freed in this function.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

// A key pressed with Shift held (the thread's key state, as GetKeyState sees it).
void ShiftKey(HWND window, WPARAM key)
{
    // Changes the key state of this thread. SendMessageA reaches the window on the same thread, so
    // its handler sees Shift down while it deals with the key.
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit of an entry means that the key is down.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(window, WM_KEYDOWN, key, 1);
    // Shift is released again, otherwise later keys in the same test would still count as shifted.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// The classes are registered once, before the first test of the suite, because the template names
// them and a dialog with an unknown class does not open.
class HostClasses : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(RegisterHostClasses(), 1); }
};

} // namespace

TEST_F(HostClasses, RegisteringTwiceSucceedsAndDialogOpensUnderEitherSpelling)
{
    // The suite has already registered the classes, so this is at least the second call.
    EXPECT_EQ(RegisterHostClasses(), 1);
    std::string cls;
    INT_PTR result = RunDialog([&](HWND dialog) { cls = ClassOf(dialog); });
    EXPECT_EQ(result, IDCANCEL);
    // The template says "Bordlg". Class lookup ignores case, and the window reports the name as it
    // was registered.
    EXPECT_STREQ(cls.c_str(), "BorDlg");
}

TEST_F(HostClasses, CheckBoxesBehaveAsStandardAutoCheckBoxes)
{
    RunDialog([](HWND dialog) {
        // The template asks for BS_CHECKBOX on one box and BS_AUTORADIOBUTTON on two; all three
        // must come out as automatic check boxes.
        for (int id : {kLastRun, kRadioA, kRadioB})
            EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX) << id;
        EXPECT_EQ(SendDlgItemMessageA(dialog, kLastRun, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON, DLGC_BUTTON);

        SendDlgItemMessageA(dialog, kLastRun, BM_CLICK, 0, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kLastRun), BST_CHECKED);
        SendDlgItemMessageA(dialog, kLastRun, BM_CLICK, 0, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kLastRun), BST_UNCHECKED);
        EXPECT_EQ(Clicks(kLastRun), 2);

        // The space bar, as a user with the focus on the box.
        HWND box = GetDlgItem(dialog, kLastRun);
        // A button acts on the release of the space bar, so both messages are needed. 0xC0000001
        // is the usual key-up value: repeat count 1, with the bits for "was down" and "is being
        // released" set.
        SetFocus(box);
        SendMessageA(box, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(box, WM_KEYUP, VK_SPACE, 0xC0000001);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kLastRun), BST_CHECKED);
        EXPECT_EQ(Clicks(kLastRun), 3);

        // Setting the state from a program is checked through both the dialog call and the message
        // to the box.
        CheckDlgButton(dialog, kLastRun, BST_UNCHECKED);
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // CheckRadioButton clears every id in the range except the last argument. That the two
        // boxes exclude each other here comes from this call and not from the boxes.
        CheckRadioButton(dialog, kRadioA, kRadioB, kRadioA);
        EXPECT_TRUE(IsChecked(dialog, kRadioA));
        CheckRadioButton(dialog, kRadioA, kRadioB, kRadioB);
        EXPECT_FALSE(IsChecked(dialog, kRadioA));
        EXPECT_TRUE(IsChecked(dialog, kRadioB));
        // A click toggles the box alone: no radio behaviour of its own.
        SendDlgItemMessageA(dialog, kRadioA, BM_CLICK, 0, 0);
        EXPECT_TRUE(IsChecked(dialog, kRadioA));
        EXPECT_TRUE(IsChecked(dialog, kRadioB));
    });
}

TEST_F(HostClasses, ButtonsClickAndOkIsTheDefault)
{
    RunDialog([](HWND dialog) {
        // Presses Help by message, by space bar and by mouse, and the running count must go up by
        // exactly one each time.
        HWND help = GetDlgItem(dialog, 9);
        SendMessageA(help, BM_CLICK, 0, 0);
        EXPECT_EQ(Clicks(9), 1);
        SetFocus(help);
        SendMessageA(help, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(help, WM_KEYUP, VK_SPACE, 0xC0000001);
        EXPECT_EQ(Clicks(9), 2);
        SendMessageA(help, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // The release has to fall inside the button to count as a click, hence the same point for
        // both messages.
        SendMessageA(help, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(Clicks(9), 3);
        EXPECT_TRUE(IsWindow(dialog)); // Help leaves the dialog open

        // The dialog manager asks for these codes to find and move the default button, so a class
        // that did not answer them could not take part in that.
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDCANCEL, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON,
                  DLGC_UNDEFPUSHBUTTON);
    });
}

TEST_F(HostClasses, EnterInAFieldPressesOk)
{
    INT_PTR result = RunDialog([](HWND dialog) {
        // The low word is the default button's id and the high word the flag that there is one.
        EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
        HWND date = GetDlgItem(dialog, kDate);
        SetFocus(date);
        // Through the modal loop, as a real key press.
        PostMessageA(date, WM_KEYDOWN, VK_RETURN, 1);
        MSG msg;
        // The body runs inside a driver step, so the dialog's own loop is waiting and messages are
        // pumped here. EndDialog hides the window at once but leaves its destruction to the modal
        // loop, hence the test for visibility. Fifty rounds of 5 ms limit the wait to about a
        // quarter of a second.
        for (int i = 0; i < 50 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // IsDialogMessageA is what turns Enter into the default button's command. Messages
                // it does not take go the ordinary way.
                if (!IsDialogMessageA(dialog, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
            Sleep(5);
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Clicks(IDOK), 1);
}

TEST_F(HostClasses, EnterOnAFocusedButtonPressesThatButton)
{
    RunDialog([](HWND dialog) {
        HWND help = GetDlgItem(dialog, 9);
        // Unlike SetFocus, WM_NEXTDLGCTL also moves the default button style. TRUE says that
        // wParam is the handle of the control.
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(help), TRUE);
        EXPECT_EQ(GetFocus(), help);
        EXPECT_EQ(GetWindowLongA(help, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON); // the default moved
        PostMessageA(help, WM_KEYDOWN, VK_RETURN, 1);
        MSG msg;
        // The key is already in the queue, so emptying it once is enough and no waiting is needed.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dialog, &msg))
                DispatchMessageA(&msg);
        EXPECT_EQ(Clicks(9), 1);
        EXPECT_EQ(Clicks(IDOK), 0);
    });
}

TEST_F(HostClasses, ButtonFacesShowTheirSymbols)
{
    RunDialog([](HWND dialog) {
        // Wide limits rather than exact colours, so that different shades of the symbol's green or
        // red still count.
        auto green = [](int r, int g, int b) { return g > 100 && r < 60 && b < 60; };
        auto red = [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; };
        Picture ok = Print(GetDlgItem(dialog, IDOK));
        Picture cancel = Print(GetDlgItem(dialog, IDCANCEL));
        EXPECT_GT(ok.count(green), 10);
        EXPECT_EQ(ok.count(red), 0);
        EXPECT_GT(cancel.count(red), 10);
        EXPECT_EQ(cancel.count(green), 0);
        // The button face colour fills the rest (nothing left white).
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Three pixels below the top edge in the middle. Print() starts from white, so an
        // unpainted face would show up as white.
        EXPECT_EQ(ok.at(ok.width / 2, 3), face);
        // A disabled button shows no colour at all: symbol and word are grey.
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        // Green is the colour of the symbol on OK, which the enabled button showed in more than
        // ten pixels.
        EXPECT_EQ(Print(GetDlgItem(dialog, IDOK)).count(green), 0);
    });
}

TEST_F(HostClasses, ShadesDrawLinesAndStayOutOfTheWay)
{
    RunDialog([](HWND dialog) {
        HWND line = GetDlgItem(dialog, kLine);
        Picture p = Print(line);
        // The two lines meet at the middle: at a height of 8, row 3 is the shadow and row 4 the
        // highlight, which together look like a groove.
        int mid = p.height / 2 - 1;
        EXPECT_EQ(p.at(p.width / 2, mid), GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(p.at(p.width / 2, mid + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
        HWND panel = GetDlgItem(dialog, kPanel);
        Picture q = Print(panel);
        EXPECT_EQ(q.at(q.width / 2, 0), GetSysColor(COLOR_BTNSHADOW)); // recessed: dark top edge
        EXPECT_EQ(q.at(q.width / 2, q.height / 2), RGB(255, 255, 255)); // the inside is left alone
        // HTTRANSPARENT hands the mouse on to the window beneath. The panel lies over the fields,
        // which could not be clicked otherwise.
        EXPECT_EQ(SendMessageA(panel, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
        EXPECT_TRUE(GetWindowLongA(panel, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
        // Tab goes round the controls and never stops on a shade, even one
        // that its template marks as a tab stop.
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kDate)), TRUE);
        // Six controls other than the panel carry WS_TABSTOP, so if focus stops on just those,
        // twelve steps go round twice.
        for (int i = 0; i < 12; ++i) {
            SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
            EXPECT_NE(ClassOf(GetFocus()), "BorShade") << i;
        }
    });
}

TEST_F(HostClasses, MaskEditKeepsLiteralsAndTakesDigitsOnly)
{
    RunDialog([](HWND dialog) {
        HWND date = GetDlgItem(dialog, kDate);
        // Reading the field gives a space for each empty slot and keeps the dashes, so the text
        // has the full length of the mask even when nothing is filled in.
        EXPECT_EQ(ControlText(dialog, kDate), "    -  -  ");
        EXPECT_EQ(Shown(date), "____-__-__");
        EXPECT_EQ(GetWindowTextLengthA(date), 10);

        g_commands.clear();
        Type(dialog, kDate, "2");
        // One accepted digit must give one EN_UPDATE and then one EN_CHANGE, as a plain edit does.
        EXPECT_EQ(g_commands, (std::vector<std::pair<int, int>>{{kDate, EN_UPDATE}, {kDate, EN_CHANGE}}));
        Type(dialog, kDate, "\b");
        // Forgets the notifications of the backspace, so that the list can only hold what the
        // refused key causes.
        g_commands.clear();
        Type(dialog, kDate, "x");
        EXPECT_TRUE(g_commands.empty()); // a refused key changes nothing
        // The x, the typed dash and the slash are refused, and the caret steps over the mask's own
        // dashes, so the digits 20261206 land as 2026-12-06.
        Type(dialog, kDate, "2026x-/1206");
        EXPECT_EQ(ControlText(dialog, kDate), "2026-12-06");
        EXPECT_EQ(Shown(date), "2026-12-06");
        Type(dialog, kDate, "9"); // no slot left
        EXPECT_EQ(ControlText(dialog, kDate), "2026-12-06");

        Type(dialog, kDate, "\b\b");
        EXPECT_EQ(ControlText(dialog, kDate), "2026-12-  ");
        EXPECT_EQ(Shown(date), "2026-12-__");

        // Typing over a selection empties it first.
        SendMessageA(date, EM_SETSEL, 5, 7);
        Type(dialog, kDate, "0");
        EXPECT_EQ(ControlText(dialog, kDate), "2026-0 -  ");
        SendMessageA(date, EM_SETSEL, 0, 1);
        // Deleting empties the slot in place: the later digits do not move, since that would shift
        // them across the dashes.
        SendMessageA(date, WM_KEYDOWN, VK_DELETE, 0);
        EXPECT_EQ(ControlText(dialog, kDate), " 026-0 -  ");
        // A program's replacement of the selection: digits fill the slots, an
        // empty text empties them.
        SendMessageA(date, EM_SETSEL, 5, 5);
        // Of "1-2" only the digits count. They go to positions 5 and 6, and the mask keeps its
        // dash at 7.
        SendMessageA(date, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("1-2"));
        EXPECT_EQ(ControlText(dialog, kDate), " 026-12-  ");
        // Covers positions 1 to 5. The dash at 4 stays, and so does the 2 at position 6, outside
        // the selection.
        SendMessageA(date, EM_SETSEL, 1, 6);
        SendMessageA(date, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
        EXPECT_EQ(ControlText(dialog, kDate), "    - 2-  ");

        // What a dialog procedure writes, it reads back.
        SetDlgItemTextA(dialog, kDate, "2025-01-31");
        EXPECT_EQ(ControlText(dialog, kDate), "2025-01-31");
        // Digits without separators are spread over the slots: 20240229 becomes 2024-02-29.
        SetDlgItemTextA(dialog, kDate, "20240229");
        EXPECT_EQ(ControlText(dialog, kDate), "2024-02-29");
        SetDlgItemTextA(dialog, kDate, "");
        EXPECT_EQ(Shown(date), "____-__-__");

        // A read-only field refuses keys but still takes a dialog's value.
        SendMessageA(date, EM_SETREADONLY, TRUE, 0);
        Type(dialog, kDate, "1\b");
        EXPECT_EQ(Shown(date), "____-__-__");
        SetDlgItemTextA(dialog, kDate, "19991231");
        EXPECT_EQ(ControlText(dialog, kDate), "1999-12-31");
        SendMessageA(date, EM_SETREADONLY, FALSE, 0);

        // A short buffer gets what fits, terminated, and nothing more.
        SetDlgItemTextA(dialog, kDate, "2025-01-31");
        char small[8];
        memset(small, 'Z', sizeof small);
        // A size of 5 leaves room for four characters and the terminator. The Z still at index 5
        // shows that nothing was written beyond.
        EXPECT_EQ(GetDlgItemTextA(dialog, kDate, small, 5), 4u);
        EXPECT_STREQ(small, "2025");
        EXPECT_EQ(small[5], 'Z');
    });
}

// A creation message without its record (sent by a program, not the
// system) is a failed creation, not a fault; the field stays as it was.
TEST_F(HostClasses, CreationWithoutARecordFails)
{
    HWND time = CreateWindowA("MaskEdit", "##:##", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(time, nullptr);
    SetWindowTextA(time, "08:30");
    // -1 is how WM_CREATE reports failure, and FALSE how WM_NCCREATE does. The window already
    // exists, so the checks after them show that the refusal did not touch its text.
    EXPECT_EQ(SendMessageA(time, WM_CREATE, 0, 0), -1);
    EXPECT_EQ(SendMessageA(time, WM_NCCREATE, 0, 0), FALSE);
    char text[16] = {};
    GetWindowTextA(time, text, sizeof text);
    EXPECT_STREQ(text, "08:30");
    HWND check = CreateWindowA("BorCheck", "x", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(SendMessageA(check, WM_CREATE, 0, 0), -1);
    EXPECT_EQ(SendMessageA(check, WM_NCCREATE, 0, 0), FALSE);
    DestroyWindow(check);
    DestroyWindow(time);
}

TEST_F(HostClasses, TimeFieldDropsItsOwnStyleBits)
{
    RunDialog([](HWND dialog) {
        HWND time = GetDlgItem(dialog, kTime);
        // The template sets 0x3000 on this field, and the class must have removed those bits from
        // the window style.
        EXPECT_EQ(GetWindowLongA(time, GWL_STYLE) & 0x3000, 0);
        EXPECT_EQ(ControlText(dialog, kTime), "  :  ");
        Type(dialog, kTime, "08a30");
        EXPECT_EQ(ControlText(dialog, kTime), "08:30");
        SetDlgItemTextA(dialog, kTime, "17:05");
        EXPECT_EQ(Shown(time), "17:05");
        // Paste takes the digits of the clipboard text from the caret.
        SendMessageA(time, EM_SETSEL, 0, 5);
        SetClipboardText(dialog, "9h45");
        SendMessageA(time, WM_PASTE, 0, 0);
        EXPECT_EQ(ControlText(dialog, kTime), "94:5 ");

        // The keyboard's paste and cut go through the mask too.
        SetDlgItemTextA(dialog, kTime, "");
        SetClipboardText(dialog, "ab12");
        SendMessageA(time, EM_SETSEL, 0, 0);
        // Shift+Insert is the older paste key. The length of 5 checked below shows that the
        // letters were left out and the mask was not pushed along.
        ShiftKey(time, VK_INSERT);
        EXPECT_EQ(Shown(time), "12:__");
        EXPECT_EQ(GetWindowTextLengthA(time), 5);
        SendMessageA(time, EM_SETSEL, 0, 2);
        // Shift+Delete is the older cut key: it empties the two hour slots and puts "12" on the
        // clipboard, which the last paste brings back.
        ShiftKey(time, VK_DELETE);
        EXPECT_EQ(Shown(time), "__:__");
        SetDlgItemTextA(dialog, kTime, "");
        SendMessageA(time, WM_PASTE, 0, 0); // the cut text is on the clipboard
        EXPECT_EQ(Shown(time), "12:__");
    });
}

