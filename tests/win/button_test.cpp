// The bitmap button as a client uses it: a class registered with
// MyButtonProc, buttons created with a ButtonInfo naming bitmaps of a client
// module (BTNBMPS.DLL), user actions sent as mouse messages, click reports
// recorded at the notify window in order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kwil.h"

namespace {


// Each window test drives a fresh child button with synchronous messages, then checks what the
// button leaves behind: the state in its own ButtonInfo, the mouse capture, pixels on screen and
// the reports at the parent window. Reports reach g_reports on two paths. NotifyProc logs a
// WM_COMMAND that was sent, and Pump logs one that was posted, so the comparison of a Report also
// checks how it was delivered. The fixture clears the list after creating the button, and from
// then on it grows until a test clears it. The InvertBitmap tests at the end need no window and
// work on bitmaps they build themselves.
struct Report {
    bool posted;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Report& o) const { return posted == o.posted && wParam == o.wParam && lParam == o.lParam; }
};
std::vector<Report> g_reports;
// True only while Pump dispatches a posted WM_COMMAND of the notify window. Without it NotifyProc
// would log that same message a second time, as a sent one.
bool g_dispatchingPosted = false;

// Sent and dispatched messages both arrive here, so the flag decides: a WM_COMMAND that comes in
// while it is false did not go through Pump's report branch and counts as sent.
LRESULT CALLBACK NotifyProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_COMMAND && !g_dispatchingPosted) g_reports.push_back({false, wp, lp});
    return DefWindowProcA(w, m, wp, lp);
}

void Pump(HWND notify)
{
    MSG msg;
    // There is no window or message filter, so the loop empties the thread's whole queue and also
    // lets pending paints run.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        const bool report = msg.hwnd == notify && msg.message == WM_COMMAND;
        if (report) g_reports.push_back({true, msg.wParam, msg.lParam});
        g_dispatchingPosted = report;
        DispatchMessageA(&msg);
        g_dispatchingPosted = false;
    }
}

constexpr DWORD kCommand = 0x4711;
constexpr int kWidth = 64, kHeight = 40;
const char* const kButtonClass = "TestBitmapButton";

// The cast to WORD keeps a negative coordinate as its 16-bit two's complement: -1 becomes 0xFFFF
// in its half, the form in which a real mouse message carries a point left of or above the client
// area.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class Button : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = NotifyProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TestButtonParent";
        RegisterClassA(&wc);
        WNDCLASSA bc = {};
        bc.style = CS_HREDRAW | CS_VREDRAW;
        bc.lpfnWndProc = MyButtonProc; // as the client registers it
        // The button keeps the pointer to its record at offset 8. With 4 bytes for the pointer, 12
        // is the smallest size that holds it.
        bc.cbWndExtra = 12;
        bc.hInstance = GetModuleHandleA(nullptr);
        bc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // MissingBitmapLeavesTheBackground expects white where no picture is drawn, so it depends
        // on this brush.
        bc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        bc.lpszClassName = kButtonClass;
        ASSERT_NE(RegisterClassA(&bc), 0);
    }

    void SetUp() override
    {
        // The module and the parent come before the button because Info copies both handles into
        // the record.
        pictures_ = LoadLibraryA("BTNBMPS.DLL");
        ASSERT_NE(pictures_, nullptr);
        parent_ = CreateWindowA("TestButtonParent", "buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // The disabled name stays empty on purpose: EachStateShowsItsPicture relies on it to see
        // the inverted up picture.
        button_ = Create(Info("BTN_UP", "BTN_DOWN", ""));
        ASSERT_NE(button_, nullptr);
        // Messages left over from creation are handled first and their reports dropped, so a test
        // starts with an empty list.
        Pump(parent_);
        g_reports.clear();
    }

    void TearDown() override
    {
        // Destroying the parent also destroys the button if a test has not done so already. This
        // comes before FreeLibrary because the button's record names bitmaps of that module.
        DestroyWindow(parent_);
        Pump(nullptr);
        FreeLibrary(pictures_);
    }

    ButtonInfo Info(const char* up, const char* down, const char* disabled) const
    {
        // Zeroing leaves the memory field null, so a handle found there later was put there by the
        // button.
        ButtonInfo info = {};
        info.instance = pictures_;
        info.command = kCommand;
        info.state = BBS_DISABLED; // ignored: a button starts up
        info.notifyWindow = parent_;
        // lstrcpyA does not check lengths, so names passed to Info must fit their fields: 15
        // characters and the terminator.
        lstrcpyA(info.upBitmap, up);
        lstrcpyA(info.downBitmap, down);
        lstrcpyA(info.disabledBitmap, disabled);
        return info;
    }

    HWND Create(const ButtonInfo& info, const char* cls = kButtonClass)
    {
        // The record travels as lpCreateParams. Callers pass a temporary that dies right after
        // this call returns, so the button can rely on it only during creation and has to take a
        // copy.
        return CreateWindowA(cls, "", WS_CHILD | WS_VISIBLE, 10, 10, kWidth, kHeight, parent_, nullptr,
                             GetModuleHandleA(nullptr), const_cast<ButtonInfo*>(&info));
    }

    const ButtonInfo& Record() const
    {
        // This is the button's live copy, so a reference to it shows later changes, but it dangles
        // once the button is destroyed. The pointer is read from a 32-bit window long, which fits
        // only a 32-bit build.
        return *reinterpret_cast<const ButtonInfo*>(static_cast<LONG_PTR>(GetWindowLongA(button_, 8)));
    }
    LONG State() const { return Record().state; }
    // SendMessageA returns after the button has handled the message, so State can be read on the
    // next line without pumping.
    void Send(UINT message, WPARAM wParam, LPARAM lParam) { SendMessageA(button_, message, wParam, lParam); }
    // The result is cumulative: it holds what was logged since the last clear, not just what this
    // call pumped.
    std::vector<Report> Reports()
    {
        Pump(parent_);
        return g_reports;
    }
    // A click must arrive posted, with the command from the record in wParam and the release
    // message in lParam: 0x0202 is WM_LBUTTONUP and 0x0205 is WM_RBUTTONUP.
    Report Click(LPARAM which) const { return {true, kCommand, which}; }

    HMODULE pictures_ = nullptr;
    HWND parent_ = nullptr;
    HWND button_ = nullptr;
};

TEST_F(Button, StartsUpWithItsOwnCopyOfTheRecord)
{
    EXPECT_EQ(State(), BBS_UP);
    const ButtonInfo& r = Record();
    EXPECT_EQ(r.instance, pictures_);
    EXPECT_EQ(r.command, kCommand);
    EXPECT_EQ(r.notifyWindow, parent_);
    EXPECT_STREQ(r.upBitmap, "BTN_UP");
    EXPECT_STREQ(r.downBitmap, "BTN_DOWN");
    ASSERT_NE(r.memory, nullptr);
    // GlobalHandle finds the block from the record's address, so this shows that the record lies
    // in the very block its memory field names.
    EXPECT_EQ(GlobalHandle(&r), r.memory);
    EXPECT_EQ(GlobalFlags(r.memory) & GMEM_LOCKCOUNT, 1u); // locked for the window's life
}

TEST_F(Button, CreationNeedsARecordAndTheExtraSlot)
{
    EXPECT_EQ(CreateWindowA(kButtonClass, "", WS_CHILD, 0, 0, 10, 10, parent_, nullptr, GetModuleHandleA(nullptr), nullptr),
              nullptr);
    WNDCLASSA small = {};
    small.lpfnWndProc = MyButtonProc;
    small.cbWndExtra = 4;
    small.hInstance = GetModuleHandleA(nullptr);
    small.lpszClassName = "TestSmallButton";
    ASSERT_NE(RegisterClassA(&small), 0);
    // The record is valid this time. Creation fails because 4 extra bytes end before offset 8,
    // where the pointer has to go.
    EXPECT_EQ(Create(Info("BTN_UP", "", ""), "TestSmallButton"), nullptr);
}

TEST_F(Button, DestroyReleasesTheCopy)
{
    // The handle must be read before DestroyWindow, because the record that holds it goes away
    // with the window. GlobalSize gives 0 for a handle that has been freed.
    HGLOBAL block = Record().memory;
    DestroyWindow(button_);
    EXPECT_EQ(GlobalSize(block), 0u);
}

// A creation message sent to a live button again: the button keeps the copy
// it has (no second block, none lost), and destroying it frees that one.
TEST_F(Button, SecondCreateKeepsTheCopyAndDestroyStillFreesIt)
{
    Send(BBM_CONFIGURE, BBC_DISABLE, 0);
    const ButtonInfo* before = &Record();
    HGLOBAL block = before->memory;
    // The two names are swapped against the first record, so a copy taken from this one would show
    // in upBitmap even if it landed at the same address.
    ButtonInfo other = Info("BTN_DOWN", "BTN_UP", "");
    CREATESTRUCTA cs = {};
    cs.lpCreateParams = &other;
    EXPECT_EQ(SendMessageA(button_, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)), 0);
    EXPECT_EQ(&Record(), before);
    EXPECT_EQ(State(), BBS_DISABLED) << "a new copy would start up";
    EXPECT_STREQ(Record().upBitmap, "BTN_UP");
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
    DestroyWindow(button_);
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(Button, LeftAndRightClicksReportTheirReleaseMessage)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(State(), BBS_DOWN);
    EXPECT_EQ(GetCapture(), button_);
    Send(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(State(), BBS_UP);
    EXPECT_EQ(GetCapture(), nullptr);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, At(20, 20));
    Send(WM_RBUTTONUP, 0, At(20, 20));
    // Both clicks are compared as one list, so their order counts as well as their content.
    EXPECT_EQ(Reports(), (std::vector<Report>{Click(0x0202), Click(0x0205)}));
    EXPECT_NE(GetFocus(), button_); // a click does not focus the button
}

TEST_F(Button, ReleaseOnTheEdges)
{
    // The far edges count as inside: a release at x = 64 or y = 40 still clicks, although the
    // client area's last pixel is at 63, 39. One step further, at 65 or 41, or at -1 on the near
    // side, there is no click.
    const struct { int x, y; bool click; } cases[] = {
        {kWidth, kHeight, true}, {0, 0, true}, {kWidth + 1, 5, false}, {5, kHeight + 1, false}, {-1, 5, false}, {5, -1, false},
    };
    for (auto c : cases) {
        g_reports.clear();
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        Send(WM_LBUTTONUP, 0, At(c.x, c.y));
        // The button comes up again whether or not the release counted as a click.
        EXPECT_EQ(State(), BBS_UP);
        EXPECT_EQ(Reports().size(), c.click ? 1u : 0u) << c.x << "," << c.y;
    }
}

TEST_F(Button, HeldButtonFollowsThePointer)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // Leaving the button while holding it lets it up, and the release out there reports nothing.
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(100, 5));
    EXPECT_EQ(State(), BBS_UP);
    Send(WM_LBUTTONUP, 0, At(100, 5));
    EXPECT_TRUE(Reports().empty());

    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(5, 100));
    EXPECT_EQ(State(), BBS_UP);
    // Coming back with the flag still set presses it again without a new button-down message, so
    // the release that follows is one click.
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(6, 6));
    EXPECT_EQ(State(), BBS_DOWN);
    Send(WM_LBUTTONUP, 0, At(6, 6));
    EXPECT_EQ(Reports(), (std::vector<Report>{Click(0x0202)}));
}

TEST_F(Button, MovesWithFlagsPressWithoutAPress)
{
    Send(WM_MOUSEMOVE, 0, At(5, 5)); // no flag: nothing
    EXPECT_EQ(State(), BBS_UP);
    // A non-zero flag word is enough to press, even one that names a key and no mouse button.
    Send(WM_MOUSEMOVE, MK_SHIFT, At(5, 5));
    EXPECT_EQ(State(), BBS_DOWN);
    Send(WM_MOUSEMOVE, MK_SHIFT, At(500, 5));
    EXPECT_EQ(State(), BBS_UP);
    EXPECT_TRUE(Reports().empty());
    // No button-down message was sent in this test, yet a move with a flag followed by a release
    // inside gives a full click.
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(5, 5));
    Send(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(Reports(), (std::vector<Report>{Click(0x0202)}));
}

TEST_F(Button, DisabledButtonIgnoresTheMouse)
{
    EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, BBC_DISABLE, 0), 1);
    EXPECT_EQ(State(), BBS_DISABLED);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(State(), BBS_DISABLED);
    // Leaving and re-entering would turn a normal button up and then down, so both moves are
    // needed to show that the disabled state survives them.
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(500, 5));
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(State(), BBS_DISABLED);
    Send(WM_LBUTTONUP, 0, At(5, 5));
    Send(WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5));
    Send(WM_RBUTTONUP, 0, At(5, 5));
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(GetCapture(), nullptr);

    // Another state value than up, pressed or disabled presses without a beep.
    EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, BBC_SETSTATE, 7), 1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // The press overwrites the 7 with the normal pressed state, and the release then clicks as
    // usual.
    EXPECT_EQ(State(), BBS_DOWN);
    Send(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(Reports(), (std::vector<Report>{Click(0x0202)}));
    EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, BBC_SETSTATE, BBS_UP), 1);
    EXPECT_EQ(State(), BBS_UP);
}

TEST_F(Button, ConfigureNamesAndCodes)
{
    // Up and down get each other's names, so a code that wrote to the wrong field would be
    // noticed.
    EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, BBC_UPBITMAP, reinterpret_cast<LPARAM>("BTN_DOWN")), 1);
    EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, BBC_DOWNBITMAP, reinterpret_cast<LPARAM>("BTN_UP")), 1);
    EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, BBC_DISABLEDBITMAP, reinterpret_cast<LPARAM>("BTN_GREY")), 1);
    EXPECT_STREQ(Record().upBitmap, "BTN_DOWN");
    EXPECT_STREQ(Record().downBitmap, "BTN_UP");
    EXPECT_STREQ(Record().disabledBitmap, "BTN_GREY");
    for (WPARAM code : {BBC_UPBITMAP, BBC_DOWNBITMAP, BBC_DISABLEDBITMAP})
        EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, code, 0), 0);
    EXPECT_STREQ(Record().upBitmap, "BTN_DOWN");
    // These codes are refused. BBS_DISABLED goes along as the value, so a code wrongly taken as a
    // state change would show in the State check below.
    for (WPARAM code : {0, 13, 22, 99})
        EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, code, BBS_DISABLED), 0);
    EXPECT_EQ(State(), BBS_UP);
    // A name longer than its field is cut to 15 characters.
    EXPECT_EQ(SendMessageA(button_, BBM_CONFIGURE, BBC_UPBITMAP, reinterpret_cast<LPARAM>("A_VERY_LONG_BITMAP_NAME")), 1);
    EXPECT_STREQ(Record().upBitmap, "A_VERY_LONG_BIT");
    EXPECT_STREQ(Record().downBitmap, "BTN_UP");
}

// What the button shows: a face pixel (the bitmaps are 32 x 20, stretched
// over the 64 x 40 client area) read back from the window after a paint.
COLORREF Shown(HWND window, int x = kWidth / 4, int y = kHeight / 4)
{
    // TRUE also erases the background, so remains of an earlier picture cannot be read back.
    // UpdateWindow then paints before it returns. The default point (16, 10) falls on bitmap pixel
    // (8, 5), since the picture is stretched by two.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

const COLORREF kUpFace = RGB(0x40, 0x80, 0xC0);
const COLORREF kDownFace = RGB(0x20, 0x40, 0x60);
const COLORREF kGreyFace = RGB(0x80, 0x80, 0x80);
// Each channel is 0xFF minus that of the up face: 0x40 gives 0xBF, 0x80 gives 0x7F and 0xC0 gives
// 0x3F.
const COLORREF kInvertedUpFace = RGB(0xBF, 0x7F, 0x3F);

TEST_F(Button, EachStateShowsItsPicture)
{
    EXPECT_EQ(Shown(button_), kUpFace);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(Shown(button_), kDownFace);
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(200, 5));
    EXPECT_EQ(Shown(button_), kUpFace);
    Send(WM_LBUTTONUP, 0, At(200, 5));
    SendMessageA(button_, BBM_CONFIGURE, BBC_DISABLE, 0);
    EXPECT_EQ(Shown(button_), kInvertedUpFace); // no disabled name: the up picture inverted
    // A state that is neither up nor pressed is drawn like the disabled one. The state stays 7 for
    // the next check too, where the named grey picture replaces the inverted one.
    SendMessageA(button_, BBM_CONFIGURE, BBC_SETSTATE, 7);
    EXPECT_EQ(Shown(button_), kInvertedUpFace);
    SendMessageA(button_, BBM_CONFIGURE, BBC_DISABLEDBITMAP, reinterpret_cast<LPARAM>("BTN_GREY"));
    EXPECT_EQ(Shown(button_), kGreyFace);
    SendMessageA(button_, BBM_CONFIGURE, BBC_SETSTATE, BBS_UP);
    EXPECT_EQ(Shown(button_), kUpFace);
}

TEST_F(Button, MissingBitmapLeavesTheBackground)
{
    SendMessageA(button_, BBM_CONFIGURE, BBC_UPBITMAP, reinterpret_cast<LPARAM>("NO_SUCH_BITMAP"));
    EXPECT_EQ(Shown(button_), RGB(255, 255, 255)); // the class's white brush
    // With no disabled name the button falls back on the up picture, which is missing too, so
    // there is nothing to invert.
    SendMessageA(button_, BBM_CONFIGURE, BBC_DISABLE, 0);
    EXPECT_EQ(Shown(button_), RGB(255, 255, 255));
}

TEST_F(Button, FocusRectangleComesWithTheNextPaint)
{
    // The dotted rectangle changes some pixel of the top edge, not the face.
    auto topEdge = [this] {
        Shown(button_);
        HDC dc = GetDC(button_);
        std::vector<COLORREF> row;
        // The rectangle is dotted, so a single pixel could fall into a gap and look unchanged.
        // Four neighbours cannot all do so.
        for (int x = 0; x < 4; ++x) row.push_back(GetPixel(dc, x, 0));
        ReleaseDC(button_, dc);
        return row;
    };
    const std::vector<COLORREF> unfocused = topEdge();
    // This empties the update region, so whatever GetUpdateRect finds after SetFocus would come
    // from the focus change.
    ValidateRect(button_, nullptr);
    SetFocus(button_);
    ASSERT_EQ(GetFocus(), button_);
    EXPECT_FALSE(GetUpdateRect(button_, nullptr, FALSE)); // focus alone does not repaint
    EXPECT_NE(topEdge(), unfocused);
    EXPECT_EQ(Shown(button_), kUpFace);
}

// Reads pixels of a bitmap as 32-bit 0x00RRGGBB values.
std::vector<DWORD> Pixels(HBITMAP bitmap, int w, int h)
{
    std::vector<DWORD> bits(static_cast<size_t>(w) * h);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height asks for rows from the top down, so element 0 is the top left pixel.
    // Asking for 32 bits whatever the source depth lets 24 and 32 bpp bitmaps be compared in the
    // same way.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, h, bits.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return bits;
}

HBITMAP Section(int bpp, int w, int h, void** bits)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
    // The memory behind bits belongs to the bitmap and is gone after DeleteObject.
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

TEST(InvertBitmap, InvertsEveryChannelAndTwiceRestores)
{
    for (int bpp : {24, 32}) {
        void* raw = nullptr;
        HBITMAP source = Section(bpp, 4, 2, &raw);
        ASSERT_NE(source, nullptr);
        // DIB rows are padded to a multiple of 4 bytes. Four pixels take 12 bytes at 24 bpp and 16
        // at 32 bpp, so neither row has padding here.
        const int stride = ((4 * bpp / 8) + 3) & ~3;
        auto* bytes = static_cast<unsigned char*>(raw);
        // The values run 5, 42, 79 and so on without repeating in so few bytes, so a skipped or
        // swapped channel cannot pass by chance.
        for (int i = 0; i < stride * 2; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 5);
        // GDI may batch its work, so it is flushed between direct writes to the section's memory
        // and GDI calls that read it.
        GdiFlush();
        const std::vector<DWORD> before = Pixels(source, 4, 2);
        HBITMAP inverted = InvertBitmap(source);
        ASSERT_NE(inverted, nullptr);
        const std::vector<DWORD> after = Pixels(inverted, 4, 2);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i] & 0xFFFFFF, ~before[i] & 0xFFFFFF) << bpp << " bpp, pixel " << i;
        EXPECT_EQ(Pixels(source, 4, 2), before); // the source is not changed
        HBITMAP back = InvertBitmap(inverted);
        ASSERT_NE(back, nullptr);
        const std::vector<DWORD> twice = Pixels(back, 4, 2);
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(twice[i] & 0xFFFFFF, before[i] & 0xFFFFFF);
        BITMAP bm = {};
        ASSERT_TRUE(GetObjectA(source, sizeof bm, &bm)); // still a valid bitmap
        DeleteObject(back);
        DeleteObject(inverted);
        DeleteObject(source);
    }
}

TEST(InvertBitmap, MonochromeAndInvalidSources)
{
    // Both bytes of each row are equal, so byte order cannot affect the result, and each row is
    // the inverse of the other.
    const WORD rows[2] = {0xF0F0, 0x0F0F};
    HBITMAP mono = CreateBitmap(16, 2, 1, 1, rows);
    HBITMAP inverted = InvertBitmap(mono);
    ASSERT_NE(inverted, nullptr);
    BITMAP bm = {};
    GetObjectA(inverted, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    WORD got[2] = {};
    GetBitmapBits(inverted, sizeof got, got);
    EXPECT_EQ(got[0], 0x0F0F);
    EXPECT_EQ(got[1], 0xF0F0);
    DeleteObject(inverted);
    // A bitmap held by another device context cannot be read here: no copy.
    HDC holder = CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one device context at a time, which makes this one
    // unavailable to InvertBitmap.
    HGDIOBJ before = SelectObject(holder, mono);
    EXPECT_EQ(InvertBitmap(mono), nullptr);
    // SelectObject returns what was selected until now. Getting mono back shows that InvertBitmap
    // did not take it out of the holder.
    EXPECT_EQ(SelectObject(holder, before), mono); // still held where it was
    DeleteDC(holder);
    DeleteObject(mono);
    EXPECT_EQ(InvertBitmap(nullptr), nullptr);
    // This handle is valid but names a brush, so the refusal has to come from the object's type
    // and not from a null check.
    EXPECT_EQ(InvertBitmap(reinterpret_cast<HBITMAP>(GetStockObject(WHITE_BRUSH))), nullptr);
}

} // namespace
