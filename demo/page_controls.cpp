// Edit fields, bitmap buttons and the rectangle overlap test: two KWILEDIT
// fields with a label that shows each notification, a row of bitmap buttons
// (up, pressed, disabled by name, disabled by inversion) that report their
// clicks, beside them the up picture and its inversion by InvertBitmap, and
// two rectangles whose overlap RectInRect tells.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo.h"
#include "kwil.h"

namespace {

// Builds a single window that exercises edit fields, bitmap buttons and RectInRect, and records
// what they report. OpenPage creates the window and its controls, and PageProc turns their
// WM_COMMAND messages into lines that Note puts in a label and in the log. Everything shares
// g_page, whose window handle must be set before Child, Info or Note is used. TestOverlap copies
// the coordinate fields into g_page, and PanelProc paints from there. Tour plays the input as
// messages and saves the log before the window goes, because WM_DESTROY clears the state.
enum : int {
    IdJob = 101, IdGroup = 102, IdFieldLabel = 110,
    IdButtonBase = 201, IdButtonLabel = 210,
    IdCoordBase = 301, IdTest = 320, IdOverlapLabel = 321, IdPanel = 322,
};
constexpr int kButtons = 4;
constexpr int kCoords = 8; // left, top, right, bottom of A, then of B

// State of the one open page. It owns the font and the two bitmaps, which WM_DESTROY deletes; the
// window handles are children that go with the page. Assigning Page{} restores the defaults,
// including two rectangles that overlap from (70,40) to (90,60).
struct Page {
    HWND window = nullptr;
    HWND fields[2] = {};
    HWND buttons[kButtons] = {};
    HFONT fieldFont = nullptr;
    HBITMAP original = nullptr, inverted = nullptr; // the up picture and InvertBitmap's copy
    int notifications = 0;
    RECT a = {20, 15, 90, 60}, b = {70, 40, 150, 90};
    std::string log; // every notification and click of the tour, one a line
};
Page g_page;

const char* const kButtonNames[kButtons] = {"up", "pressed", "disabled by name", "disabled by inversion"};

// A stock object, so nobody has to delete it.
HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Creates a control on the current page, so g_page.window must already be set. The optional param
// reaches the control's window procedure through its creation message; the bitmap buttons get
// their ButtonInfo this way.
HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, LPVOID param = nullptr)
{
    HWND hwnd = CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_page.window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), param);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), 0);
    return hwnd;
}

// Shows a line in its label, where the next one replaces it, and appends it to the log, where it
// stays.
void Note(int labelId, const std::string& line)
{
    SetDlgItemTextA(g_page.window, labelId, line.c_str());
    g_page.log += line + "\n";
}

void OnFieldNotice(HWND field)
{
    char text[KWILEDIT_MAX_TEXT + 1] = {};
    SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    char line[200];
    // The number is raised as the line is built, so it counts notices from both fields together. A
    // line too long for the buffer is cut by snprintf.
    std::snprintf(line, sizeof line, "#%d  EN_CHANGE from %s: \"%s\"", ++g_page.notifications,
                  field == g_page.fields[0] ? "job name" : "group", text);
    Note(IdFieldLabel, line);
}

// Reads four neighbouring controls: base holds left, base + 1 top, base + 2 right and base + 3
// bottom. An empty or non-numeric field counts as 0, and a leading minus is accepted.
void ReadRect(int base, RECT& r)
{
    LONG* v[4] = {&r.left, &r.top, &r.right, &r.bottom};
    for (int i = 0; i < 4; ++i) {
        char text[16] = {};
        GetDlgItemTextA(g_page.window, base + i, text, sizeof text);
        *v[i] = std::atoi(text);
    }
}

void WriteRect(int base, const RECT& r)
{
    const LONG v[4] = {r.left, r.top, r.right, r.bottom};
    // TRUE makes the value signed again after the cast to UINT, so -5 is shown as "-5" and
    // ReadRect gets the same number back.
    for (int i = 0; i < 4; ++i) SetDlgItemInt(g_page.window, base + i, static_cast<UINT>(v[i]), TRUE);
}

// The edit fields are the source here: their numbers go into g_page first, then to the test and
// the label. The panel is invalidated last and paints from the same two rectangles, so picture and
// text agree.
void TestOverlap()
{
    ReadRect(IdCoordBase, g_page.a);
    ReadRect(IdCoordBase + 4, g_page.b);
    const int meet = RectInRect(&g_page.a, &g_page.b);
    char line[160];
    std::snprintf(line, sizeof line, "RectInRect(A(%ld,%ld,%ld,%ld), B(%ld,%ld,%ld,%ld)) = %d: %s",
                  g_page.a.left, g_page.a.top, g_page.a.right, g_page.a.bottom, g_page.b.left, g_page.b.top,
                  g_page.b.right, g_page.b.bottom, meet, meet ? "they share a point" : "apart");
    Note(IdOverlapLabel, line);
    InvalidateRect(GetDlgItem(g_page.window, IdPanel), nullptr, TRUE);
}

// Paints A in blue and B in red, one coordinate unit to a pixel of the panel.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // No fill, so the rectangle drawn second does not hide the part of A it overlaps.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN penA = CreatePen(PS_SOLID, 1, RGB(0, 0, 192)), penB = CreatePen(PS_SOLID, 1, RGB(192, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, penA);
    // Edges included: a rectangle's right and bottom are drawn as its own pixels.
    Rectangle(dc, g_page.a.left, g_page.a.top, g_page.a.right + 1, g_page.a.bottom + 1);
    SelectObject(dc, penB);
    Rectangle(dc, g_page.b.left, g_page.b.top, g_page.b.right + 1, g_page.b.bottom + 1);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, g_page.a.left + 3, g_page.a.top + 2, "A", 1);
    TextOutA(dc, g_page.b.right - 10, g_page.b.bottom - 16, "B", 1);
    // The old pen goes back first, because a pen still selected into a device context must not be
    // deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(penA);
    DeleteObject(penB);
    EndPaint(window, &ps);
    return 0;
}

// WM_COMMAND arrives here in two shapes. From standard controls and the edit fields lParam is the
// sender's window handle, while from a bitmap button it is a click code and wParam holds the
// command value given in Info.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const HWND from = reinterpret_cast<HWND>(lParam);
        // The sender is compared as well, since the coordinate fields also send EN_CHANGE; theirs
        // match no branch and are ignored.
        if (HIWORD(wParam) == EN_CHANGE && (from == g_page.fields[0] || from == g_page.fields[1])) {
            OnFieldNotice(from);
        } else if (lParam == BBN_LEFTCLICK || lParam == BBN_RIGHTCLICK) {
            // A button's report: wParam its command value, lParam the release message.
            const int i = static_cast<int>(wParam) - IdButtonBase;
            // Turns the command value back into an index for the names: 203 gives 2, "disabled by
            // name". Values outside 201 to 204 are dropped before the array is read.
            if (i >= 0 && i < kButtons) {
                char line[96];
                std::snprintf(line, sizeof line, "button \"%s\" clicked with the %s button", kButtonNames[i],
                              lParam == BBN_LEFTCLICK ? "left" : "right");
                Note(IdButtonLabel, line);
            }
        } else if (LOWORD(wParam) == IdTest) {
            TestOverlap();
        }
        return 0;
    }
    case WM_DESTROY:
        // Only the page that g_page describes may release its objects. The reset also empties the
        // log, so whoever needs it must read it before destroying the window.
        if (g_page.window == window) {
            DeleteObject(g_page.fieldFont);
            DeleteObject(g_page.original);
            DeleteObject(g_page.inverted);
            g_page = Page{};
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Describes one button. Its command is 201 plus the index, which PageProc subtracts again, and its
// clicks go to the page window, so that must exist first. The four buttons share the same up and
// down pictures and differ by what OpenPage configures later.
ButtonInfo Info(int index)
{
    ButtonInfo info = {};
    info.instance = GetModuleHandleA(nullptr); // the pictures are this program's resources
    info.command = static_cast<DWORD>(IdButtonBase + index);
    info.notifyWindow = g_page.window;
    lstrcpyA(info.upBitmap, "DEMO_BTN_UP");
    lstrcpyA(info.downBitmap, "DEMO_BTN_DOWN");
    return info;
}

// The corner pixel of both pictures: each colour component of the copy is 255 minus the original's.
std::string InversionText()
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The bitmaps take turns in one memory device context, and the old one is put back before
    // DeleteDC so that neither stays selected.
    HGDIOBJ old = SelectObject(dc, g_page.original);
    const COLORREF before = GetPixel(dc, 0, 0);
    SelectObject(dc, g_page.inverted);
    // With a null copy the SelectObject above fails and the original stays selected. Without this
    // test its pixel would be reported as the copy's; CLR_INVALID prints as FFFFFFFF instead.
    const COLORREF after = g_page.inverted ? GetPixel(dc, 0, 0) : CLR_INVALID;
    SelectObject(dc, old);
    DeleteDC(dc);
    char line[160];
    // A COLORREF keeps blue in the high byte and red in the low one, so pure red prints as 0000FF
    // and its inversion as FFFF00.
    std::snprintf(line, sizeof line, "InvertBitmap(DEMO_BTN_UP): %s; pixel 0,0 %06lX becomes %06lX",
                  g_page.inverted ? "a new bitmap" : "null", static_cast<unsigned long>(before),
                  static_cast<unsigned long>(after));
    return line;
}

// Replaces a page that is still open, since g_page can describe just one. The controls are made
// here and not in WM_CREATE, because g_page.window is set only when CreateWindowA has returned.
HWND OpenPage(HWND owner)
{
    if (IsWindow(g_page.window)) DestroyWindow(g_page.window);
    HINSTANCE self = GetModuleHandleA(nullptr);
    // Window classes last for the whole process, so they are registered at the first opening and
    // reused after that.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PageProc;
        wc.hInstance = self;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "KwilDemoControls";
        RegisterClassA(&wc);
        // The client's own bitmap-button class: MyButtonProc and 12 extra bytes.
        WNDCLASSA bc = {};
        bc.style = CS_HREDRAW | CS_VREDRAW;
        bc.lpfnWndProc = MyButtonProc;
        bc.cbWndExtra = 12;
        bc.hInstance = self;
        bc.hCursor = LoadCursor(nullptr, IDC_HAND);
        bc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        bc.lpszClassName = "KwilDemoBitmapButton";
        RegisterClassA(&bc);
        WNDCLASSA pc = {};
        pc.lpfnWndProc = PanelProc;
        pc.hInstance = self;
        pc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        pc.lpszClassName = "KwilDemoOverlapPanel";
        RegisterClassA(&pc);
        registered = true;
    }
    g_page = Page{};
    g_page.window = CreateWindowA("KwilDemoControls", "Edit fields, bitmap buttons, rectangles",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 60, 60, 560, 430, owner,
                                  nullptr, self, nullptr);

    // Edit fields: white upper-case text on black in the font their creator gives.
    g_page.fieldFont = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier New");
    Child("STATIC", "Job name:", 0, 12, 16, 70, 18, 0);
    Child("STATIC", "Group:", 0, 12, 46, 70, 18, 0);
    for (int i = 0; i < 2; ++i) {
        g_page.fields[i] = CreateWindowA(KWILEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 90, 12 + 30 * i, 260, 24,
                                         g_page.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdJob + i)), self,
                                         nullptr);
        SendMessageA(g_page.fields[i], WM_SETFONT, reinterpret_cast<WPARAM>(g_page.fieldFont), 1);
    }
    Child("STATIC", "Type into a field: every key notifies.", SS_LEFTNOWORDWRAP, 12, 74, 520, 18, IdFieldLabel);

    // Bitmap buttons.
    for (int i = 0; i < kButtons; ++i) {
        // The pictures and the command travel by pointer in the creation parameter; the cast is
        // there because that parameter is not const.
        const ButtonInfo info = Info(i);
        g_page.buttons[i] = Child("KwilDemoBitmapButton", "", 0, 12 + 90 * i, 104, 64, 40, IdButtonBase + i,
                                  const_cast<ButtonInfo*>(&info));
        // A caption is 88 wide and starts 12 left of its 64 wide button, so both are centred on
        // the same point: 90 * i + 44.
        Child("STATIC", kButtonNames[i], SS_CENTER, 90 * i, 148, 88, 30, 0);
    }
    // Sets up the four states named by the captions. Button 0 stays up and button 1 is shown
    // pressed. Buttons 2 and 3 are both disabled, but only button 2 gets a grey picture of its
    // own.
    SendMessageA(g_page.buttons[1], BBM_CONFIGURE, BBC_SETSTATE, BBS_DOWN);
    SendMessageA(g_page.buttons[2], BBM_CONFIGURE, BBC_DISABLEDBITMAP, reinterpret_cast<LPARAM>("DEMO_BTN_GREY"));
    SendMessageA(g_page.buttons[2], BBM_CONFIGURE, BBC_DISABLE, 0);
    SendMessageA(g_page.buttons[3], BBM_CONFIGURE, BBC_DISABLE, 0);
    Child("STATIC", "Click a button with the left or right mouse button.", SS_LEFTNOWORDWRAP, 12, 182, 520, 18,
          IdButtonLabel);

    // The up picture beside the copy InvertBitmap makes of it (the source stays as it was).
    g_page.original = LoadBitmapA(self, "DEMO_BTN_UP");
    g_page.inverted = InvertBitmap(g_page.original);
    const HBITMAP pictures[2] = {g_page.original, g_page.inverted};
    const char* const captions[2] = {"original", "InvertBitmap"};
    for (int i = 0; i < 2; ++i) {
        HWND picture = Child("STATIC", "", SS_BITMAP | SS_CENTERIMAGE | WS_BORDER, 372 + 80 * i, 104, 64, 40, 0);
        SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures[i]));
        Child("STATIC", captions[i], SS_CENTER, 362 + 80 * i, 148, 84, 30, 0);
    }

    // Overlap tester: A's and B's left, top, right, bottom.
    const char* rows[2] = {"A:", "B:"};
    // Row and column make the id ReadRect expects: B's right is r = 1, c = 2, so 301 + 4 + 2 =
    // 307.
    for (int r = 0; r < 2; ++r) {
        Child("STATIC", rows[r], 0, 12, 216 + 28 * r, 20, 18, 0);
        for (int c = 0; c < 4; ++c)
            Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 34 + 46 * c, 212 + 28 * r, 40, 22, IdCoordBase + 4 * r + c);
    }
    // The fields have to be filled before TestOverlap below, which would otherwise read zeros from
    // them and overwrite both rectangles.
    WriteRect(IdCoordBase, g_page.a);
    WriteRect(IdCoordBase + 4, g_page.b);
    Child("BUTTON", "Test", BS_PUSHBUTTON, 34, 270, 80, 24, IdTest);
    Child("KwilDemoOverlapPanel", "", WS_BORDER, 230, 206, 300, 120, IdPanel);
    Child("STATIC", "", SS_LEFTNOWORDWRAP, 12, 340, 530, 18, IdOverlapLabel);
    TestOverlap();
    // Drops the line that the first TestOverlap logged, so the log opens with the inversion
    // result.
    g_page.log.clear();
    g_page.log += InversionText() + "\n";
    SetFocus(g_page.fields[0]);
    return g_page.window;
}

void Open(HWND mainWindow)
{
    OpenPage(mainWindow);
    DemoSetStatus("Edit fields, bitmap buttons and the rectangle overlap test");
}

// Delivers what the page has been posted (the fields post most notifications).
void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Sends characters as virtual-key codes. The two agree only for upper-case letters, digits and the
// space, so keys must hold nothing else.
void Keys(HWND field, const char* keys)
{
    for (const char* p = keys; *p; ++p) {
        SendMessageA(field, WM_KEYDOWN, static_cast<unsigned char>(*p), 1);
        // Delivering after each key lets a posted notice read the text as it was at that key.
        // Drained once at the end, the notices would all show the finished text.
        Drain();
    }
}

// Plays fixed input in both languages, with the language in the file names so that the runs do not
// overwrite each other. Messages are pumped before captures to let posted notices and painting
// finish.
void Tour(DemoTour& tour)
{
    const std::string lang = tour.language() == KWIL_FRENCH ? "_fr" : "_en";
    HWND page = OpenPage(tour.mainWindow());
    tour.pump(200);

    // Typing: lower-case key codes come out upper case; the minus key gives "-".
    SetFocus(g_page.fields[0]);
    Keys(g_page.fields[0], "PAYROLL");
    SendMessageA(g_page.fields[0], WM_KEYDOWN, 189, 1);
    Drain();
    Keys(g_page.fields[0], "01");
    SendMessageA(g_page.fields[0], WM_KEYDOWN, VK_DOWN, 1); // sent at once
    SetFocus(g_page.fields[1]);
    SendMessageA(g_page.fields[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("NIGHTLY BATCH"));
    tour.pump(100);
    // Select "BATCH" with the mouse: press on its first letter, drag past the end.
    HDC dc = GetDC(g_page.fields[1]);
    // Text is measured in the font the field uses; the device context's default font would give
    // other widths and the mouse would miss the word.
    HGDIOBJ old = SelectObject(dc, g_page.fieldFont);
    SIZE before = {}, all = {};
    GetTextExtentPoint32A(dc, "NIGHTLY ", 8, &before);
    GetTextExtentPoint32A(dc, "NIGHTLY BATCH", 13, &all);
    SelectObject(dc, old);
    ReleaseDC(g_page.fields[1], dc);
    // The 2 extra pixels put the press inside the "B", and 20 beyond the full width puts the
    // release past the last letter.
    SendMessageA(g_page.fields[1], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(before.cx + 2, 10));
    SendMessageA(g_page.fields[1], WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(all.cx + 20, 10));
    SendMessageA(g_page.fields[1], WM_LBUTTONUP, 0, MAKELPARAM(all.cx + 20, 10));
    tour.pump(100);
    tour.capture(page, "controls_selection" + lang);
    Keys(g_page.fields[1], "RUN"); // replaces the selection
    tour.pump(100);

    // Buttons: hold the first down (pressed picture), release inside; a right
    // click on the second; a press on a disabled one reports nothing.
    SendMessageA(g_page.buttons[1], BBM_CONFIGURE, BBC_SETSTATE, BBS_UP);
    SendMessageA(g_page.buttons[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    tour.pump(50);
    // Taken between press and release, the only time this button shows its down picture.
    tour.capture(page, "controls_pressed" + lang);
    SendMessageA(g_page.buttons[0], WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    SendMessageA(g_page.buttons[1], WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    SendMessageA(g_page.buttons[1], WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    SendMessageA(g_page.buttons[2], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(g_page.buttons[2], WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    SendMessageA(g_page.buttons[1], BBM_CONFIGURE, BBC_SETSTATE, BBS_DOWN);
    tour.pump(100);

    // Overlap: rectangles that only touch, then one unit apart.
    WriteRect(IdCoordBase, RECT{20, 20, 100, 80});
    WriteRect(IdCoordBase + 4, RECT{100, 50, 180, 100});
    TestOverlap();
    tour.pump(100);
    tour.capture(page, "controls_touching" + lang);
    WriteRect(IdCoordBase + 4, RECT{101, 50, 180, 100});
    TestOverlap();
    tour.pump(100);
    tour.capture(page, "controls_apart" + lang);

    char job[KWILEDIT_MAX_TEXT + 1] = {}, group[KWILEDIT_MAX_TEXT + 1] = {};
    SendMessageA(g_page.fields[0], WM_GETTEXT, sizeof job, reinterpret_cast<LPARAM>(job));
    SendMessageA(g_page.fields[1], WM_GETTEXT, sizeof group, reinterpret_cast<LPARAM>(group));
    // Has to come before DestroyWindow, whose WM_DESTROY handler empties g_page and the log with
    // it.
    tour.write("controls_log" + lang + ".txt",
               g_page.log + "job name \"" + job + "\", group \"" + group + "\"\n");
    DestroyWindow(page);
    tour.pump(50);
}

const DemoPage kControlsPage = {"&Edit fields, buttons, rectangles", Open, Tour};
DEMO_PAGE(kControlsPage);

} // namespace
