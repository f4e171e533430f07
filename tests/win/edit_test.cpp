// The KWILEDIT field as a client uses it: the class comes with KWIL.DLL, the
// field is a child of a recording parent, user actions are sent as the
// messages they produce, and the parent's notifications are checked in order
// (sent ones arrive during the action, posted ones when the queue is pumped).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kwil.h"

namespace {

constexpr int kId = 77;


// The client sets its language first; the call also makes this program
// import KWIL.DLL, whose loading registers the class.
const int g_language = SetLanguage(KWIL_ENGLISH);

struct Note {
    char how; // 'S' sent, 'P' posted
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Note> g_notes;
bool g_dispatchingPosted = false;

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_COMMAND && !g_dispatchingPosted) g_notes.push_back({'S', wp, lp});
    return DefWindowProcA(w, m, wp, lp);
}

void Pump(HWND parent)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        const bool note = parent && msg.hwnd == parent && msg.message == WM_COMMAND;
        if (note) g_notes.push_back({'P', msg.wParam, msg.lParam});
        g_dispatchingPosted = note;
        DispatchMessageA(&msg);
        g_dispatchingPosted = false;
    }
}

void SetInsertToggle(bool on)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_INSERT] = on ? 1 : 0;
    SetKeyboardState(keys);
}

class EditField : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TestEditParent";
        RegisterClassA(&wc); // again for each test: fails harmlessly
        parent_ = CreateWindowA("TestEditParent", "fields", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // The client's own instance: the class is global to the process.
        edit_ = CreateWindowA(KWILEDIT_CLASS, "CREATION TEXT", WS_CHILD | WS_VISIBLE, 10, 10, 300, 24, parent_,
                              reinterpret_cast<HMENU>(kId), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(edit_, nullptr);
        font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Tahoma");
        SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
        SetInsertToggle(false);
        SetFocus(edit_);
        Pump(parent_);
        g_notes.clear();
    }

    void TearDown() override
    {
        SetInsertToggle(false);
        DestroyWindow(parent_);
        Pump(nullptr);
        DeleteObject(font_);
    }

    std::string Text() const
    {
        char buf[200] = {};
        SendMessageA(edit_, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    LRESULT SetText(const char* text) { return SendMessageA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    void Keys(std::initializer_list<WPARAM> keys)
    {
        for (WPARAM k : keys) SendMessageA(edit_, WM_KEYDOWN, k, 1);
    }
    void Type(const char* letters)
    {
        for (const char* p = letters; *p; ++p) Keys({static_cast<WPARAM>(*p)});
    }
    // The notifications so far, as S/P letters, after checking each one's
    // wParam and lParam.
    std::string Notes()
    {
        Pump(parent_);
        std::string s;
        for (const Note& n : g_notes) {
            EXPECT_EQ(LOWORD(n.wParam), kId);
            EXPECT_EQ(HIWORD(n.wParam), EN_CHANGE);
            EXPECT_EQ(n.lParam, reinterpret_cast<LPARAM>(edit_));
            s += n.how;
        }
        g_notes.clear();
        return s;
    }
    // x in the middle of the n-th character (1-based), from the field's font.
    int MidX(int n)
    {
        const std::string t = Text();
        HDC dc = GetDC(edit_);
        HGDIOBJ old = SelectObject(dc, font_);
        int x = 0, w = 0;
        for (int i = 0; i < n; ++i) {
            GetCharWidthA(dc, static_cast<unsigned char>(t[i]), static_cast<unsigned char>(t[i]), &w);
            x += w;
        }
        SelectObject(dc, old);
        ReleaseDC(edit_, dc);
        return x - w / 2;
    }
    void Mouse(UINT message, int x, WPARAM flags = 0)
    {
        SendMessageA(edit_, message, flags, MAKELPARAM(static_cast<WORD>(x), 12));
    }
    void Drag(int fromChar, int toX)
    {
        Mouse(WM_LBUTTONDOWN, MidX(fromChar), MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, toX, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, toX);
    }

    HWND parent_ = nullptr;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
};

TEST(EditClass, RegisteredByTheLibrary)
{
    ASSERT_EQ(g_language, KWIL_ENGLISH);
    WNDCLASSA wc = {};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), KWILEDIT_CLASS, &wc));
    EXPECT_EQ(wc.style & (CS_HREDRAW | CS_VREDRAW), static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 12);
    EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(wc.hIcon, nullptr);
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    EXPECT_EQ(reinterpret_cast<void*>(wc.lpfnWndProc), reinterpret_cast<void*>(GetProcAddress(kwil, "MyEditProc")));
    HWND field = CreateWindowA(KWILEDIT_CLASS, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrA(field, GCLP_HMODULE)), kwil);
    DestroyWindow(field);
}

TEST_F(EditField, StartsEmptyWhateverItWasCreatedWith)
{
    EXPECT_EQ(Text(), "");
    // The length message is left to default processing: it reports the
    // window's own title, not the field's text.
    EXPECT_EQ(GetWindowTextLengthA(edit_), 13);
    EXPECT_EQ(GetWindowLongPtrA(edit_, 0), 0); // the client's slots are untouched
}

TEST_F(EditField, KeepsItsRecordInTheUserData)
{
    SetText("PQ");
    Keys({VK_HOME});
    const auto* r = reinterpret_cast<const BYTE*>(GetWindowLongPtrA(edit_, GWLP_USERDATA));
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(r), "PQ"); // 128 bytes of text first
    LONG v[5];
    std::memcpy(v, r + 128, sizeof v); // then font, anchor, end, caret, id
    EXPECT_EQ(v[0], reinterpret_cast<LONG>(font_));
    EXPECT_EQ(v[1], -1);
    EXPECT_EQ(v[2], -1);
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(v[4], kId);
}

TEST_F(EditField, KeysBecomeUpperCaseCharacters)
{
    Keys({'A', 0x61, 0x71, 189, '1', VK_TAB, VK_SHIFT});
    EXPECT_EQ(Text(), "AAQ-1");
    EXPECT_EQ(Notes(), "PPPPPPP");
}

TEST_F(EditField, SentAndPostedNotificationsInOrder)
{
    SetText("PQ");
    EXPECT_EQ(Notes(), ""); // setting the text notifies nothing
    const struct { WPARAM key; const char* notes; } keys[] = {
        {VK_PRIOR, "S"}, {VK_NEXT, "S"}, {VK_UP, "S"}, {VK_DOWN, "S"}, {VK_F1, "S"}, {VK_DELETE, "S"},
        {VK_HOME, ""}, {VK_END, ""}, {VK_LEFT, ""}, {VK_RIGHT, ""}, {VK_INSERT, ""},
        {'R', "P"}, {VK_BACK, "P"}, {VK_F2, "P"},
    };
    for (auto k : keys) {
        Keys({k.key});
        EXPECT_EQ(Notes(), k.notes) << "key " << k.key;
    }
    // Without pumping in between, sent notifications arrive during the key
    // and posted ones after it: the order shows which is which.
    Keys({'A', VK_UP, 'B', VK_DELETE});
    EXPECT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(Notes(), "SSPP");
}

TEST_F(EditField, InsertToggleChoosesInsertOrAppend)
{
    SetText("PQ");
    Keys({VK_HOME});
    Type("R");
    EXPECT_EQ(Text(), "PQR");
    SetText("PQ");
    SetInsertToggle(true);
    Keys({VK_INSERT, VK_HOME});
    Type("RS");
    EXPECT_EQ(Text(), "RSPQ");
    Keys({VK_BACK});
    EXPECT_EQ(Text(), "RPQ");
}

TEST_F(EditField, BackspaceAndDeleteAtTheEnds)
{
    Keys({VK_BACK, VK_DELETE}); // a new field
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Notes(), "SP");
    SetText("PQR");
    Keys({VK_DELETE});
    EXPECT_EQ(Text(), "PQR");
    Keys({VK_BACK});
    EXPECT_EQ(Text(), "PQ");
    Keys({VK_HOME, VK_BACK});
    EXPECT_EQ(Text(), "PQ");
    Keys({VK_DELETE});
    EXPECT_EQ(Text(), "Q");
}

TEST_F(EditField, SetTextAndGetTextLimits)
{
    const std::string s127(127, 'X'), s128(128, 'Y');
    EXPECT_EQ(SetText(s127.c_str()), 127);
    EXPECT_EQ(Text(), s127);
    Type("Z"); // full: refused
    EXPECT_EQ(Text(), s127);
    EXPECT_EQ(Notes(), "P");
    EXPECT_EQ(SetText(s128.c_str()), 0);
    EXPECT_EQ(Text(), s127);
    EXPECT_EQ(SendMessageA(edit_, WM_SETTEXT, 0, 0), 0);
    EXPECT_EQ(SetText("PQRST"), 5);
    char buf[8] = "zzzzzzz";
    EXPECT_EQ(SendMessageA(edit_, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buf)), 2);
    EXPECT_STREQ(buf, "PQ");
    EXPECT_EQ(SendMessageA(edit_, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)), 0);
    EXPECT_STREQ(buf, "PQ");
    EXPECT_EQ(SendMessageA(edit_, WM_GETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buf)), 5);
    EXPECT_STREQ(buf, "PQRST");
    EXPECT_EQ(SetText(""), 0);
    EXPECT_EQ(Text(), "");
}

TEST_F(EditField, DragSelectsAndTypingReplaces)
{
    for (bool insert : {true, false}) {
        SetInsertToggle(insert);
        SetText("PQRST");
        Drag(2, MidX(4));
        Type("x");
        EXPECT_EQ(Text(), insert ? "PXT" : "PTX");
    }
    SetText("PQRST");
    Drag(2, MidX(4));
    Keys({VK_BACK});
    EXPECT_EQ(Text(), "PT");
}

TEST_F(EditField, PressWithoutMovementSelectsNothing)
{
    SetText("PQRST");
    Mouse(WM_LBUTTONDOWN, MidX(2), MK_LBUTTON);
    EXPECT_EQ(GetCapture(), edit_);
    Mouse(WM_LBUTTONUP, MidX(2));
    EXPECT_EQ(GetCapture(), nullptr);
    Keys({VK_DELETE});
    EXPECT_EQ(Text(), "PRST");
}

TEST_F(EditField, DraggingOutToTheLeftReachesTheStart)
{
    SetText("PQRST");
    Drag(3, -30);
    Keys({VK_DELETE});
    EXPECT_EQ(Text(), "RST");
}

TEST_F(EditField, LeftOrRightDropsTheSelection)
{
    SetText("PQRST");
    Drag(2, MidX(4));
    Keys({VK_RIGHT, VK_DELETE});
    EXPECT_EQ(Text(), "PQST");
}

TEST_F(EditField, FirstPressIntoAnUnfocusedFieldOnlyFocusesIt)
{
    SetText("PQRST");
    SetFocus(parent_);
    Mouse(WM_LBUTTONDOWN, MidX(2), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, MidX(2));
    EXPECT_EQ(GetFocus(), edit_);
    Type("A"); // the caret stayed at the end
    EXPECT_EQ(Text(), "PQRSTA");
    SetInsertToggle(true);
    Mouse(WM_LBUTTONDOWN, MidX(2), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, MidX(2));
    Type("B");
    EXPECT_EQ(Text(), "PBQRSTA");
}

TEST_F(EditField, CaretFollowsTheTextAndTheInsertToggle)
{
    HDC dc = GetDC(edit_);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    int wP = 0;
    GetCharWidthA(dc, 'P', 'P', &wP);
    SelectObject(dc, old);
    ReleaseDC(edit_, dc);
    auto caret = [] {
        GUITHREADINFO gti = {};
        gti.cbSize = sizeof gti;
        GetGUIThreadInfo(GetCurrentThreadId(), &gti);
        return gti;
    };

    SetText("PQRST");
    Keys({VK_HOME, VK_RIGHT});
    GUITHREADINFO g = caret();
    EXPECT_EQ(g.hwndCaret, edit_);
    EXPECT_EQ(g.rcCaret.left, wP);                    // after the first character
    EXPECT_EQ(g.rcCaret.top, (24 - tm.tmHeight) / 2); // centred in the client height
    EXPECT_EQ(g.rcCaret.right - g.rcCaret.left, 2);  // a bar while the toggle is off
    EXPECT_EQ(g.rcCaret.bottom - g.rcCaret.top, tm.tmHeight);

    SetInsertToggle(true);
    Keys({VK_INSERT});
    g = caret();
    EXPECT_EQ(g.hwndCaret, edit_);
    EXPECT_EQ(g.rcCaret.left, wP);
    EXPECT_EQ(g.rcCaret.right - g.rcCaret.left, tm.tmAveCharWidth); // a block while it is on

    SetFocus(parent_);
    EXPECT_EQ(caret().hwndCaret, nullptr); // the caret goes with the focus
}

TEST_F(EditField, SetFontRepaintsOnlyWhenAsked)
{
    UpdateWindow(edit_);
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 2);
    EXPECT_FALSE(GetUpdateRect(edit_, nullptr, FALSE));
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 1);
    EXPECT_TRUE(GetUpdateRect(edit_, nullptr, FALSE));
}

TEST_F(EditField, PaintsWhiteTextOnBlackAndInvertsTheSelection)
{
    SetText("MMMM");
    UpdateWindow(edit_);
    HDC dc = GetDC(edit_);
    int white = 0;
    for (int x = 0; x < MidX(4) + 4; ++x)
        for (int y = 0; y < 24; ++y) white += GetPixel(dc, x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 0);
    EXPECT_EQ(GetPixel(dc, 290, 2), RGB(0, 0, 0)); // past the text: the class background
    ReleaseDC(edit_, dc);
    Drag(2, MidX(3));
    UpdateWindow(edit_);
    dc = GetDC(edit_);
    EXPECT_EQ(GetPixel(dc, MidX(2), 1), RGB(255, 255, 255)); // inverted band, full height
    EXPECT_EQ(GetPixel(dc, 290, 1), RGB(0, 0, 0));
    ReleaseDC(edit_, dc);
    // Keys that only move the caret repaint the band as it was.
    for (WPARAM key : {VK_HOME, VK_END, VK_UP, VK_INSERT}) {
        Keys({key});
        UpdateWindow(edit_);
        dc = GetDC(edit_);
        EXPECT_EQ(GetPixel(dc, MidX(2), 1), RGB(255, 255, 255)) << "key " << key;
        ReleaseDC(edit_, dc);
    }
}

// A creation message sent to a live field again neither replaces its record
// (which would be lost, and its text with it) nor resets it.
TEST_F(EditField, SecondCreateKeepsTheRecord)
{
    SetText("PQ");
    const LONG_PTR record = GetWindowLongPtrA(edit_, GWLP_USERDATA);
    CREATESTRUCTA cs = {};
    cs.lpszName = "";
    cs.lpszClass = KWILEDIT_CLASS;
    SendMessageA(edit_, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    SendMessageA(edit_, WM_CREATE, 0, 0);
    EXPECT_EQ(GetWindowLongPtrA(edit_, GWLP_USERDATA), record);
    EXPECT_EQ(Text(), "PQ");
    Type("R");
    EXPECT_EQ(Text(), "PQR");
}

TEST_F(EditField, CloseDestroysTheField)
{
    SendMessageA(edit_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(edit_));
}

} // namespace
