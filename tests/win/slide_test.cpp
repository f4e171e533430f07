/*
 * Drives the slide control of KWIL.DLL through real windows and checks its value, caption,
 * notices, resources and placement. The fixture gives each of its tests a parent window and one
 * slide; the parent's procedure stores WM_USER notices in g_notices, and tests compare that list
 * whole, order included. Mouse and key messages are sent, so their notices are already listed when
 * the call returns, while creation and destruction notices are posted and appear only after Pump.
 * A new slide ignores drags and value keys, so tests of those call ActivateSlide first.
 */
#include <gtest/gtest.h>

#include <float.h>

#include <string>
#include <utility>
#include <vector>

#include "kwil.h"

namespace {

// The parent's WM_USER messages from its slides, in order.
std::vector<std::pair<WPARAM, LPARAM>> g_notices;

// WM_USER is swallowed here with the answer 0; everything else takes the default path, so the
// parent behaves as a plain window.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        g_notices.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Empties the thread's queue without waiting for more. The null window filter also takes messages
// posted to the thread itself; dispatching those reaches no window, so a test that wants them must
// fetch them with its own loop.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

using Notices = std::vector<std::pair<WPARAM, LPARAM>>;

// Kept for the whole suite, because RegisterSlide answers 0 once the class exists. Zero here means
// the one registration failed, and SetUp then stops each test.
ATOM g_slideClass = 0;

// Helpers act on the member `slide`; a test that destroys it must store a new handle there before
// using them again. The coordinates they take are client coordinates of the slide, with the
// thumb's top at row 12 when the value is 0.
class SlideTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        HINSTANCE self = GetModuleHandleA(nullptr);
        g_slideClass = RegisterSlide(self);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = self;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "SlideTestParent";
        RegisterClassA(&wc);
    }

    // The slide's creation notice is posted, so the queue is pumped before the list is cleared.
    // Clearing first would leave that notice to turn up in a later comparison.
    void SetUp() override
    {
        ASSERT_NE(g_slideClass, 0);
        parent = CreateWindowA("SlideTestParent", "slides", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        slide = NewSlide(20, 30);
        ASSERT_NE(slide, nullptr);
        Pump();
        g_notices.clear();
    }
    // Destroying the parent destroys its child slides too, which gives back their places among the
    // twenty the library allows. It also runs after a failed SetUp, when `parent` may still be
    // null and DestroyWindow merely fails.
    void TearDown() override
    {
        DestroyWindow(parent);
        Pump();
    }

    // The height is the caption plus 140 rows, the height of the SLOT bitmap. Returns null when
    // the library refuses another slide.
    HWND NewSlide(int x, int y)
    {
        return CreateWindowA("SLIDE", "", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_MINIMIZEBOX, x, y, 80,
                             GetSystemMetrics(SM_CYCAPTION) + 140, parent, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    }
    // The slide writes its value into its window text as it draws, so this reads what was last
    // drawn, not necessarily the stored position; Pos asks for that one.
    std::string Caption()
    {
        char text[32] = "?";
        GetWindowTextA(slide, text, sizeof text);
        return text;
    }
    // Starts from -1, a value the tests never expect, so a call that reports success without
    // storing anything is noticed.
    int Pos()
    {
        int value = -1;
        EXPECT_EQ(GetSlidePos(slide, &value), 1);
        return value;
    }
    void Press(int x, int y) { SendMessageA(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    // The row is cut to its low 16 bits, as in a real mouse message: -300 travels as 65236, and
    // the slide must read it as signed to see a pointer above the window.
    void Move(int x, int y) { SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, static_cast<WORD>(y))); }
    void Release(int x, int y) { SendMessageA(slide, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // Grabs the thumb (at its top stop) 3 rows below its top and lets it go
    // with its drawn top `distance` rows below the stop.
    void Drag(int distance)
    {
        Press(10, 15);
        Move(10, 15 + distance);
        Release(10, 15 + distance);
    }
    void Key(UINT message, WPARAM code) { SendMessageA(slide, message, code, 0); }

    HWND parent = nullptr;
    HWND slide = nullptr;
};

TEST_F(SlideTest, ClassIsRegisteredAsDescribed)
{
    WNDCLASSA wc = {};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "SLIDE", &wc));
    EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
    // The address is asked of the DLL itself, so the comparison does not depend on how this
    // program reaches the imported function.
    EXPECT_EQ(reinterpret_cast<void*>(wc.lpfnWndProc), (void*)GetProcAddress(GetModuleHandleA("KWIL.DLL"), "SlideProc"));
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_NE(wc.hIcon, nullptr);
    // With no class cursor, the system sets none by itself over a slide.
    EXPECT_EQ(wc.hCursor, nullptr);
    EXPECT_EQ(wc.hbrBackground, GetStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(RegisterSlide(GetModuleHandleA(nullptr)), 0) << "already registered";
}

TEST(SlideExports, UndecoratedNames)
{
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    for (const char* name : {"RegisterSlide", "SetSlideRange", "SetSlidePos", "GetSlidePos", "GetSlideRange",
                             "ActivateSlide", "InactivateSlide", "SlideProc"})
        EXPECT_NE(GetProcAddress(kwil, name), nullptr) << name;
}

TEST_F(SlideTest, ResourcesHaveTheirSizesAndHotSpots)
{
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    struct Bitmap {
        const char* name;
        LONG width, height;
    } bitmaps[] = {{"SLOT", 40, 140}, {"SLIDE_ACTIVE", 30, 21}, {"SLIDE_FOCUS", 30, 21}, {"SLIDE_OFF", 30, 21},
                   {"SLIDE_SWITCH", 30, 21}};
    for (const Bitmap& b : bitmaps) {
        // The resource type is a small integer in pointer form; the cast lets it pass to the ANSI
        // function whichever character set the macro was built for.
        HRSRC res = FindResourceA(kwil, b.name, reinterpret_cast<LPCSTR>(RT_BITMAP));
        ASSERT_NE(res, nullptr) << b.name;
        // A bitmap resource has no file header, so its data starts directly with the
        // BITMAPINFOHEADER.
        auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(kwil, res)));
        EXPECT_EQ(info->biWidth, b.width) << b.name;
        EXPECT_EQ(info->biHeight, b.height) << b.name;
        EXPECT_EQ(info->biBitCount, 4) << b.name << ": 16 colours";
    }
    // The slot's face, groove and scale, read through GDI.
    HBITMAP slot = LoadBitmapA(kwil, "SLOT");
    ASSERT_NE(slot, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, slot);
    EXPECT_EQ(GetPixel(memory, 5, 60), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(memory, 19, 60), RGB(0, 0, 0));
    // Rows 24, 32 and so on to 120 make thirteen long ticks, eight rows apart.
    for (int row = 24; row <= 120; row += 8)
        EXPECT_EQ(GetPixel(memory, 36, row), RGB(0, 0, 0)) << "long tick at row " << row;
    EXPECT_EQ(GetPixel(memory, 35, 25), RGB(192, 192, 192));
    // A bitmap cannot be deleted while it is selected into a device context, so the original one
    // goes back first.
    SelectObject(memory, old);
    HBITMAP knob = LoadBitmapA(kwil, "SLIDE_ACTIVE");
    SelectObject(memory, knob);
    EXPECT_EQ(GetPixel(memory, 15, 10), RGB(0, 0, 0)) << "middle line";
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(slot);
    DeleteObject(knob);

    struct Cursor {
        const char* name;
        DWORD x, y;
    } cursors[] = {{"THUMB", 15, 8}, {"THUMB2", 16, 15}};
    for (const Cursor& c : cursors) {
        HCURSOR cursor = LoadCursorA(kwil, c.name);
        ASSERT_NE(cursor, nullptr) << c.name;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_EQ(info.xHotspot, c.x) << c.name;
        EXPECT_EQ(info.yHotspot, c.y) << c.name;
        BITMAP mask = {};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, 32);
        // A monochrome cursor stores both masks in one bitmap, one above the other: 2 x 32 rows.
        // It has no colour bitmap, hence the null hbmColor below.
        EXPECT_EQ(mask.bmHeight, 64) << "monochrome: AND and XOR masks";
        EXPECT_EQ(info.hbmColor, nullptr);
        // GetIconInfo hands out a copy of the mask that the caller owns.
        DeleteObject(info.hbmMask);
    }
    HRSRC icon = FindResourceA(kwil, "SLIDE_ICON", reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
    ASSERT_NE(icon, nullptr);
    auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(kwil, icon)));
    // The group directory starts with three 16-bit words; the first entry follows at byte 6 with
    // width, height and colour count, one byte each.
    EXPECT_EQ(dir[6], 32);  // width
    EXPECT_EQ(dir[7], 32);  // height
    EXPECT_EQ(dir[8], 16);  // colours
}

TEST_F(SlideTest, NewSlideIsInactiveUntilActivated)
{
    EXPECT_EQ(Pos(), 0);
    int minimum = -1, maximum = -1;
    EXPECT_EQ(GetSlideRange(slide, &minimum, &maximum), 1);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 50);
    // Forces a paint now, since the caption changes with the drawing. An inactive slide shows a
    // blank in place of its value.
    InvalidateRect(slide, nullptr, TRUE);
    UpdateWindow(slide);
    EXPECT_EQ(Caption(), " ");
    Drag(30); // beeps, changes nothing
    EXPECT_EQ(Pos(), 0);
    EXPECT_EQ(ActivateSlide(slide), 0);
    UpdateWindow(slide);
    EXPECT_EQ(Caption(), "0");
    EXPECT_EQ(InactivateSlide(slide), 0);
    UpdateWindow(slide);
    EXPECT_EQ(Caption(), " ");
    // Activating, inactivating and the refused drag all stay silent towards the parent.
    EXPECT_TRUE(g_notices.empty());
    EXPECT_EQ(SendMessageA(slide, WM_USER, SLM_IDENTIFY, 0), -11);
    EXPECT_EQ(SendMessageA(slide, WM_USER, SLN_SETTLED, 0), 0);
}

TEST_F(SlideTest, SettersCheckTheWindowAndDoNotClamp)
{
    // 70 lies above the default maximum of 50 and is stored as it is.
    EXPECT_EQ(SetSlidePos(slide, 70, 0), 1);
    EXPECT_EQ(Pos(), 70);
    ActivateSlide(slide);
    // F1 moves nothing itself, but handling a key on an active slide brings the value back into
    // the range: 70 becomes 50.
    Key(WM_KEYDOWN, VK_F1);
    EXPECT_EQ(Pos(), 50);
    // A range whose ends are equal is answered with 1 like a good one, yet the old range 0..50
    // stays.
    EXPECT_EQ(SetSlideRange(slide, 10, 10), 1);
    int minimum = -1, maximum = -1;
    GetSlideRange(slide, &minimum, &maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(0, 50));
    // 65535 must come back whole; an end kept as a signed 16-bit number would return as -1.
    EXPECT_EQ(SetSlideRange(slide, 100, 65535), 1);
    GetSlideRange(slide, &minimum, &maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(100, 65535));
    // A window of another class must be refused with 0 by both setters.
    HWND button = CreateWindowA("BUTTON", "x", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetSlideRange(button, 1, 5), 0);
    EXPECT_EQ(SetSlidePos(button, 3, 1), 0);
    // 7 is now below the minimum of 100 and is still stored and shown.
    EXPECT_EQ(SetSlidePos(slide, 7, 1), 1); // redraws at once
    EXPECT_EQ(Caption(), "7");
    EXPECT_TRUE(g_notices.empty());
}

// Each row of travel counts as one hundredth of the span and the fraction is dropped: 11 rows of
// 0..50 make 5.5, so 5. Ten rows give 4, because the extended-precision product falls just short
// of 5; 99 rows of 0..100 give 98 for the same reason. Beyond either stop the value stays at the
// end of the range.
TEST_F(SlideTest, DragTracksAndSettlesWithTheExtendedValues)
{
    struct Case {
        int maximum, distance, value;
    } cases[] = {{50, 11, 5}, {50, 10, 4}, {50, 100, 50}, {50, 140, 50}, {100, 99, 98}, {50, -1, 0}, {50, 0, 0}};
    ActivateSlide(slide);
    for (const Case& c : cases) {
        SetSlideRange(slide, 0, c.maximum);
        // Brings the thumb back to the top stop, where the next press at row 15 must hit it.
        SetSlidePos(slide, 0, 0);
        g_notices.clear();
        Press(10, 15);
        Move(10, 15 + c.distance);
        EXPECT_EQ(Caption(), std::to_string(c.value));
        Release(10, 15 + c.distance);
        EXPECT_EQ(g_notices, (Notices{{SLN_TRACKING, c.value}, {SLN_SETTLED, c.value}}))
            << c.distance << " rows in 0.." << c.maximum;
        EXPECT_EQ(Pos(), c.value);
        // The button's release must also end the mouse capture, or later mouse input would keep
        // going to the slide.
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Several steps, then the pointer above the window: the minimum.
    SetSlideRange(slide, 0, 50);
    SetSlidePos(slide, 0, 0);
    g_notices.clear();
    Press(10, 15);
    Move(10, 37);
    Move(10, 75);
    // The pointer is outside the window here, and the drag still follows it and stops at the
    // minimum.
    Move(10, -300);
    SendMessageA(slide, WM_MOUSEMOVE, 0, MAKELPARAM(10, 90)); // button up: no step
    Release(10, -300);
    // 22 and 60 rows: 11 and 29 (60 x 0.01 x 50 lies just below 30).
    EXPECT_EQ(g_notices, (Notices{{SLN_TRACKING, 11}, {SLN_TRACKING, 29}, {SLN_TRACKING, 0}, {SLN_SETTLED, 0}}));
}

// Many clients run the x87 at 53-bit precision; the drag reads the same.
TEST_F(SlideTest, DragIgnoresTheCallersPrecision)
{
    // A zero mask reads the control word without changing it.
    const unsigned saved = _controlfp(0, 0);
    _controlfp(_PC_53, _MCW_PC);
    // volatile makes the products run now, under the precision just set; otherwise they could be
    // folded to constants while compiling.
    volatile long double d = 10, hundredth = 0.01L, span = 50;
    volatile long double plain = d * hundredth;
    plain = plain * span;
    // At 53 bits, 10 x 0.01 x 50 rounds to exactly 5, where the slide's own arithmetic gives 4.
    // Without this check the test could pass with the setting never having taken hold.
    EXPECT_EQ(static_cast<int>(plain), 5) << "the 53-bit setting did not take effect";
    ActivateSlide(slide);
    // Only the rounding of extended precision yields this set: 30 rows stop just below 15 and give
    // 14, while 70 rows reach 35 in full.
    const int distances[] = {10, 11, 30, 70};
    const int values[] = {4, 5, 14, 35};
    for (int i = 0; i < 4; ++i) {
        SetSlidePos(slide, 0, 0);
        Drag(distances[i]);
        EXPECT_EQ(Pos(), values[i]) << distances[i] << " rows";
    }
    EXPECT_EQ(_controlfp(0, 0) & _MCW_PC, unsigned(_PC_53)) << "the slide changed the caller's setting";
    // The control word belongs to the thread, so it is put back for the tests that follow. The
    // checks above are EXPECTs, which do not return early and skip this.
    _controlfp(saved, _MCW_PC);
}

// A click alone settles on the old value and sends no tracking notice, wherever on the thumb it
// lands.
TEST_F(SlideTest, PressAndReleaseWithoutMoveLeavesTheThumb)
{
    ActivateSlide(slide);
    Press(10, 32); // the thumb's bottom row
    Release(10, 32);
    EXPECT_EQ(g_notices, (Notices{{SLN_SETTLED, 0}}));
    g_notices.clear();
    // The thumb is still at rows 12..32: a grab at row 30 holds it.
    Press(10, 30);
    // The grab is 18 rows below the thumb's top, and that offset must be kept: row 41 puts the top
    // at 23, which is 11 rows below the stop, so the value is 5.
    Move(10, 30 + 11);
    Release(10, 41);
    EXPECT_EQ(g_notices, (Notices{{SLN_TRACKING, 5}, {SLN_SETTLED, 5}}));
}

// Page keys move by 10 and arrows by 1, both held to the range: 45 and a page down end at 50, not
// 55. WM_CHAR '(' counts as a down arrow because its code, 40, equals VK_DOWN. Key presses send no
// notice; releasing a movement key settles, while releasing '9' does not.
TEST_F(SlideTest, KeysMoveTheValueAndReleasesSettle)
{
    SetSlidePos(slide, 45, 0);
    Key(WM_KEYDOWN, VK_NEXT); // inactive: beeps
    EXPECT_EQ(Pos(), 45);
    ActivateSlide(slide);
    struct Step {
        UINT message;
        WPARAM code;
        int value;
    } steps[] = {
        {WM_KEYDOWN, VK_NEXT, 50}, {WM_KEYUP, VK_NEXT, 50},  {WM_KEYDOWN, VK_HOME, 0},  {WM_KEYUP, VK_HOME, 0},
        {WM_KEYDOWN, VK_DOWN, 1},  {WM_CHAR, '(', 2},        {WM_KEYUP, '9', 2},        {WM_KEYDOWN, VK_END, 50},
        {WM_KEYDOWN, VK_UP, 49},   {WM_KEYUP, VK_UP, 49},    {WM_KEYDOWN, VK_PRIOR, 39}, {WM_KEYDOWN, 'A', 39},
    };
    // The steps build on one another: each starts from the value the previous one left.
    for (const Step& s : steps) {
        Key(s.message, s.code);
        EXPECT_EQ(Pos(), s.value) << s.message << " " << s.code;
    }
    EXPECT_EQ(Caption(), "39");
    EXPECT_EQ(g_notices, (Notices{{SLN_SETTLED, 50}, {SLN_SETTLED, 0}, {SLN_SETTLED, 49}}));
    // A key-placed thumb sits where a drag reads its value: grab it there.
    SetSlidePos(slide, 5, 0);
    g_notices.clear();
    // Value 5 must place the thumb's top at row 23, that is 11 rows below row 12, since 10 rows
    // would read back as 4. The later move without any distance must therefore still report 5.
    Press(10, 23 + 3);
    Release(10, 26);
    Press(10, 23 + 3);
    Move(10, 26);
    Release(10, 26);
    EXPECT_EQ(g_notices, (Notices{{SLN_SETTLED, 5}, {SLN_TRACKING, 5}, {SLN_SETTLED, 5}}));
}

TEST_F(SlideTest, EscapeAndCloseDestroy)
{
    Key(WM_KEYDOWN, VK_ESCAPE); // even inactive
    EXPECT_FALSE(IsWindow(slide));
    slide = NewSlide(120, 30);
    ASSERT_NE(slide, nullptr);
    SendMessageA(slide, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(slide));
    // All three notices were posted and wait in the queue until now.
    Pump();
    EXPECT_EQ(g_notices, (Notices{{SLN_DESTROYED, 0}, {SLN_CREATED, 0}, {SLN_DESTROYED, 0}}));
}

TEST_F(SlideTest, WithoutAParentNoticesGoToTheThreadQueue)
{
    // Clears the queue, so that only the notices of the window created below are found.
    Pump();
    HWND alone = CreateWindowA("SLIDE", "", WS_OVERLAPPED | WS_CAPTION, 0, 0, 80, 160, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(alone, nullptr);
    DestroyWindow(alone);
    Notices posted;
    MSG msg;
    // The window value -1 selects only messages posted to the thread, those without a window.
    while (PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_USER, WM_USER, PM_REMOVE))
        posted.emplace_back(msg.wParam, msg.lParam);
    EXPECT_EQ(posted, (Notices{{SLN_CREATED, 0}, {SLN_DESTROYED, 0}}));
}

// The fixture's own slide is the first, so nineteen more fill the table and the next creation
// fails. Destroying one must free its place at once for another.
TEST_F(SlideTest, TwentySlidesAtOnce)
{
    std::vector<HWND> more;
    for (int i = 1; i < 20; ++i) {
        more.push_back(NewSlide(i * 4, 10));
        ASSERT_NE(more.back(), nullptr) << "slide " << i + 1;
    }
    EXPECT_EQ(NewSlide(0, 0), nullptr) << "the twenty-first";
    DestroyWindow(more[5]);
    HWND again = NewSlide(0, 0);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(GetSlidePos(again, nullptr), 1); // a null out-pointer is skipped
    EXPECT_EQ(GetSlideRange(again, nullptr, nullptr), 1);
    for (HWND w : more)
        DestroyWindow(w);
    DestroyWindow(again);
}

// A creation message sent to a live slide again claims no second entry: all
// twenty places stay for slides.
TEST_F(SlideTest, SecondCreateClaimsNoEntry)
{
    ActivateSlide(slide);
    SetSlidePos(slide, 7, 0);
    // A zeroed structure is enough to send the message again. Twenty repeats would use up the
    // table if each took a place, and the value 7 shows that the existing entry is not reset
    // either.
    CREATESTRUCTA cs = {};
    for (int i = 0; i < 20; ++i)
        SendMessageA(slide, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    EXPECT_EQ(Pos(), 7);
    std::vector<HWND> more;
    for (int i = 1; i < 20; ++i) {
        more.push_back(NewSlide(i * 4, 10));
        EXPECT_NE(more.back(), nullptr) << "slide " << i + 1;
    }
    for (HWND w : more)
        DestroyWindow(w);
}

// The identity is answered before any lookup, so also by a window that has no
// entry; every other command of such a window, and an unknown command or a
// notification code sent to a slide, answers 0.
TEST_F(SlideTest, CommandsWithoutAnEntryAndUnknownCommands)
{
    HWND plain = CreateWindowA("SlideTestParent", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // Calls the procedure directly with a window of another class, which the library never entered
    // in its table.
    EXPECT_EQ(SlideProc(plain, WM_USER, SLM_IDENTIFY, 0), SLIDE_IDENTITY);
    EXPECT_EQ(SlideProc(plain, WM_USER, SLM_GETPOS, 0), 0);
    EXPECT_EQ(SlideProc(plain, WM_USER, SLM_GETRANGE, 0), 0);
    DestroyWindow(plain);
    SetSlidePos(slide, 9, 0);
    // Commands and notices share WM_USER and differ only in wParam, so a notice code sent to the
    // slide must not be taken for a command.
    EXPECT_EQ(SendMessageA(slide, WM_USER, 9999, 0), 0);
    EXPECT_EQ(SendMessageA(slide, WM_USER, SLN_SETTLED, 0), 0);
    EXPECT_EQ(SendMessageA(slide, WM_USER, SLN_CREATED, 0), 0);
    EXPECT_EQ(Pos(), 9);
}

TEST_F(SlideTest, MinimizedAndRestoredPlaces)
{
    RECT area;
    GetClientRect(parent, &area);
    ShowWindow(slide, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(slide));
    RECT r;
    GetWindowRect(slide, &r);
    // GetWindowRect answers in screen coordinates; the rectangle is converted as its two corner
    // points to the parent's client area.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    // With 32-pixel icons this is 96 columns left of the parent's right edge, at row 72.
    EXPECT_EQ(r.left, area.right - 3 * cx);
    EXPECT_EQ(r.top, cy + 40);
    // (the platform gives an iconic window its own minimized size)
    EXPECT_EQ(SendMessageA(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)), 0);
    EXPECT_EQ(GetCapture(), nullptr) << "a press on the icon takes nothing";
    ShowWindow(slide, SW_RESTORE);
    // A child keeps its place in the parent's client area; the size is forced.
    MoveWindow(slide, 25, 35, 200, 60, TRUE);
    GetWindowRect(slide, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 35);
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION) + 140);
}

} // namespace
