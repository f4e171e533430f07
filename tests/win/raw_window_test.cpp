// The host text font, and the raw-record window read back: class, styles,
// rectangle from a known font, lines, font; its failure box driven.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kwil.h"
#include "merge_message_boxes.h"
#include "record_chain.h"

namespace {

// Checks two ways of filling a font description, then ShowRMData through the window it leaves
// behind. The fixture gives each test a parent window and a font of known size and clears away
// list boxes before and after, so that Shown can insist on exactly one. A test calls ShowRMData,
// finds the box by listing the thread's windows and reads back its geometry, font and lines with
// messages. A hook records creation requests where the finished window would no longer show what
// was asked.
TEST(HostFont, EveryFieldAndOnlyTheFaceNameWithItsZero)
{
    using Fill = char*(WINAPI*)(LOGFONTA*);
    const Fill fills[] = {DefineFont, BuildStatusWindowFont};
    std::vector<std::string> results;
    for (Fill fill : fills) {
        LOGFONTA font;
        // The 0xCC fill marks every byte, so a field that the call leaves unwritten fails its
        // check, and the bytes behind the face name can be proved untouched.
        std::memset(&font, 0xCC, sizeof font);
        EXPECT_EQ(fill(&font), font.lfFaceName);
        EXPECT_EQ(font.lfHeight, 10);
        EXPECT_EQ(font.lfWidth, 6);
        EXPECT_EQ(font.lfEscapement, 0);
        EXPECT_EQ(font.lfOrientation, 0);
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_EQ(font.lfItalic, 0);
        EXPECT_EQ(font.lfUnderline, 0);
        EXPECT_EQ(font.lfStrikeOut, 0);
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(font.lfOutPrecision, OUT_STROKE_PRECIS);
        EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
        EXPECT_EQ(font.lfQuality, DEFAULT_QUALITY);
        EXPECT_EQ(font.lfPitchAndFamily, 0x30);
        // Nine bytes are the eight letters and the terminating zero; the explicit length makes the
        // comparison include that zero.
        EXPECT_EQ(std::string(font.lfFaceName, 9), std::string("Terminal", 9));
        for (size_t i = 9; i < sizeof font.lfFaceName; ++i)
            EXPECT_EQ(static_cast<unsigned char>(font.lfFaceName[i]), 0xCC) << i;
        results.emplace_back(reinterpret_cast<const char*>(&font), sizeof font);
        EXPECT_EQ(fill(nullptr), nullptr);
    }
    // Both structures started from the same fill, so comparing them whole also covers the
    // untouched tail.
    EXPECT_EQ(results[0], results[1]);
}

BOOL CALLBACK CollectListBox(HWND w, LPARAM out)
{
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    // The comparison ignores case because the system's own spelling of the class name is ListBox.
    if (lstrcmpiA(cls, "LISTBOX") == 0)
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
    // TRUE keeps the enumeration going; FALSE would stop it at this window.
    return TRUE;
}

// The raw-record windows this thread has.
std::vector<HWND> ListBoxes()
{
    std::vector<HWND> found;
    // The enumeration ends before the handles are returned, so callers may destroy the windows
    // while looping over the result.
    EnumThreadWindows(GetCurrentThreadId(), CollectListBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<std::string> Lines(HWND box)
{
    std::vector<std::string> lines;
    LRESULT n = SendMessageA(box, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // LB_GETTEXT takes no buffer size, so the buffer must be larger than any line; the longest
        // line expected here has 75 characters and a zero.
        char text[256] = "";
        SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// Class, styles and extended styles of the windows this thread creates while
// it lives, as asked at creation (the list box drops the bit of a scroll bar
// that it does not need to show).
struct Created {
    std::string cls;
    LONG style;
    DWORD exStyle;
};
// A global, because a hook procedure is handed no pointer of the caller's own.
std::vector<Created> g_created;

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        // The class may be given as an atom, with a zero high word, and must then not be read as a
        // string. The name is copied because the structure is only good during the hook call.
        std::string cls = HIWORD(reinterpret_cast<UINT_PTR>(cs->lpszClass)) ? cs->lpszClass : "#atom";
        g_created.push_back({cls, cs->style, cs->dwExStyle});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class CreationRecorder {
public:
    // A hook for the current thread alone, with its procedure in this process, needs no module
    // handle.
    CreationRecorder() : hook_(SetWindowsHookExA(WH_CBT, CreationHook, nullptr, GetCurrentThreadId())) { g_created.clear(); }
    // Only the hook goes; g_created stays filled, so a test can read it after the recorder's scope
    // has closed.
    ~CreationRecorder() { UnhookWindowsHookEx(hook_); }

private:
    HHOOK hook_;
};

class RawWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KwilRawTestParent";
        // Runs for every test; once the class exists a further registration fails, which does no
        // harm, as the window below finds the class by name.
        RegisterClassA(&wc);
        parent_ = CreateWindowA(wc.lpszClassName, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                wc.hInstance, nullptr);
        font_ = CreateFontA(16, 8, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN,
                            "Courier New");
        ASSERT_TRUE(parent_ && font_);
        // A box left over from elsewhere would upset the count of one in Shown.
        for (HWND w : ListBoxes())
            DestroyWindow(w);
    }
    void TearDown() override
    {
        for (HWND w : ListBoxes())
            DestroyWindow(w);
        // After GoesWithItsOwner this handle is null, and the call merely fails. The font goes
        // last, once the windows using it are gone.
        DestroyWindow(parent_);
        DeleteObject(font_);
    }
    // The one window that ShowRMData made.
    HWND Shown()
    {
        std::vector<HWND> boxes = ListBoxes();
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? nullptr : boxes[0];
    }
    TEXTMETRICA Metrics() const
    {
        TEXTMETRICA tm = {};
        HDC dc = GetDC(parent_);
        HGDIOBJ old = SelectObject(dc, font_);
        GetTextMetricsA(dc, &tm);
        // The context gets its former font back before release, so font_ is not left selected when
        // TearDown deletes it.
        SelectObject(dc, old);
        ReleaseDC(parent_, dc);
        return tm;
    }
    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
};

TEST_F(RawWindow, APopUpListBoxCentredAndEightyCharactersWide)
{
    RecordChain chain;
    chain.add('x');
    {
        // The inner scope limits the recording to windows created during this one call.
        CreationRecorder recorder;
        ASSERT_EQ(ShowRMData(chain.list(), parent_, font_, "Raw records"), TRUE);
    }
    HWND box = Shown();
    ASSERT_TRUE(box);
    // (The platform may make helper windows of its own on the way.)
    std::vector<Created> lists;
    for (const Created& c : g_created)
        if (lstrcmpiA(c.cls.c_str(), "LISTBOX") == 0)
            lists.push_back(c);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].cls, "LISTBOX");
    EXPECT_EQ(lists[0].style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL);
    // No extended style asked; the system adds the edge of a framed window.
    EXPECT_EQ(lists[0].exStyle & ~static_cast<DWORD>(WS_EX_WINDOWEDGE), 0u);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(GetWindow(box, GW_OWNER), parent_);
    // The parent's instance (this program's), not the library's.
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(box, GWLP_HINSTANCE)), GetModuleHandleA(nullptr));
    char title[64] = "";
    GetWindowTextA(box, title, sizeof title);
    EXPECT_STREQ(title, "Raw records");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)), font_);

    TEXTMETRICA tm = Metrics();
    ASSERT_GT(tm.tmAveCharWidth, 0);
    const int w = tm.tmAveCharWidth, h = tm.tmHeight;
    const int W = GetSystemMetrics(SM_CXFULLSCREEN), H = GetSystemMetrics(SM_CYFULLSCREEN);
    RECT r;
    GetWindowRect(box, &r);
    // Half of the 80 columns lies left of the middle: with W = 1920 and w = 8 the left edge is 960
    // - 320 = 640 and the width 640, leaving 640 on the right. The cast drops the half that an odd
    // W gives.
    EXPECT_EQ(r.left, static_cast<int>(W * 0.5 - 40 * w));
    EXPECT_EQ(r.top, static_cast<int>(H * 0.5 - 4 * h));
    EXPECT_EQ(r.right - r.left, 80 * w);
    const int asked = GetSystemMetrics(SM_CYCAPTION) + 8 * h;
    RECT client;
    GetClientRect(box, &client);
    const LRESULT item = SendMessageA(box, LB_GETITEMHEIGHT, 0, 0);
    std::printf("raw window: font %dx%d, screen %dx%d, asked height %d, window height %ld, client height %ld, "
                "item height %ld, whole lines %ld\n",
                w, h, W, H, asked, r.bottom - r.top, client.bottom, item, item ? client.bottom / item : 0);
    // The list box keeps whole lines: its height never grows past the one asked.
    EXPECT_LE(r.bottom - r.top, asked);
    // Rounding down to whole lines costs less than one line: with 151 asked and items of 16, the
    // height must lie from 136 to 151.
    EXPECT_GT(r.bottom - r.top, asked - item);
    ASSERT_GT(item, 0);
    EXPECT_EQ(client.bottom % item, 0);
}

TEST_F(RawWindow, OneLineARecordThenTheAsterisks)
{
    RecordChain chain;
    std::string expected[3];
    for (int i = 0; i < 3; ++i) {
        RecordNode* n = chain.add('x');
        // Each record starts one letter later than the one before, so swapped or repeated lines
        // would show.
        for (int b = 0; b < 100; ++b)
            n->record[b] = static_cast<char>('A' + (b + i) % 26);
        // A line shows 75 characters from byte 4 on, so the first one begins with E.
        expected[i] = std::string(n->record + 4, 75);
    }
    chain.node(1)->record[10] = 0;  // the line ends at a zero byte
    // Bytes 4 to 9 stand before the zero at byte 10, which leaves six characters.
    expected[1] = expected[1].substr(0, 6);
    ASSERT_TRUE(ShowRMData(chain.list(), parent_, font_, "three"));
    std::vector<std::string> lines = Lines(Shown());
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines[3], "*********");
}

TEST_F(RawWindow, NoListOrNoNodesOnlyTheAsterisks)
{
    RecordChain empty;
    for (RecordList* list : {static_cast<RecordList*>(nullptr), empty.list()}) {
        ASSERT_TRUE(ShowRMData(list, parent_, font_, nullptr));
        HWND box = Shown();
        EXPECT_EQ(Lines(box), std::vector<std::string>{"*********"});
        // Without this the second pass would find two boxes, and Shown would fail.
        DestroyWindow(box);
    }
}

TEST_F(RawWindow, GoesWithItsOwner)
{
    ASSERT_TRUE(ShowRMData(nullptr, parent_, font_, "owned"));
    HWND box = Shown();
    DestroyWindow(parent_);
    // Keeps TearDown from destroying a handle that is already dead and that the system may have
    // given to another window.
    parent_ = nullptr;
    EXPECT_FALSE(IsWindow(box));
}

// A parent with a device context of its own, which keeps the font selected
// into it: the font is measured there, and that context gets its own font
// back.
TEST_F(RawWindow, MeasuredOnTheParentsOwnContextWhichKeepsItsFont)
{
    WNDCLASSA wc = {};
    // With CS_OWNDC each GetDC returns the same context, and what is selected into it survives
    // ReleaseDC.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KwilRawTestOwnDc";
    RegisterClassA(&wc);
    HWND owner = CreateWindowA(wc.lpszClassName, "own dc", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_TRUE(owner);
    HFONT wide = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN,
                             "Courier New");
    HDC own = GetDC(owner);
    SelectObject(own, wide);
    TEXTMETRICA tm = {};
    GetTextMetricsA(own, &tm);
    ReleaseDC(owner, own);
    ASSERT_GT(tm.tmAveCharWidth, 0);

    // No font given: what the parent's context holds is measured (the
    // screen's would give the system font).
    ASSERT_TRUE(ShowRMData(nullptr, owner, nullptr, "own dc"));
    RECT r;
    GetWindowRect(Shown(), &r);
    EXPECT_EQ(r.right - r.left, 80 * tm.tmAveCharWidth);
    // Leaves no box behind, so the next call starts from none; the second box goes with its owner.
    DestroyWindow(Shown());

    ASSERT_TRUE(ShowRMData(nullptr, owner, font_, "own dc"));
    own = GetDC(owner);
    EXPECT_EQ(GetCurrentObject(own, OBJ_FONT), static_cast<HGDIOBJ>(wide)) << "the parent's font was not put back";
    // A font must not be deleted while selected into a context, so a stock font takes its place
    // before DeleteObject.
    SelectObject(own, GetStockObject(SYSTEM_FONT));
    ReleaseDC(owner, own);
    DestroyWindow(owner);
    DeleteObject(wide);
}

TEST_F(RawWindow, AWindowThatCannotBeCreatedIsReported)
{
    // Must exist before the call, since a message box would otherwise hold the test until someone
    // closed it.
    MessageBoxCloser boxes;
    HWND invalid = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xDEAD0));
    EXPECT_EQ(ShowRMData(nullptr, invalid, font_, "none"), FALSE);
    EXPECT_TRUE(ListBoxes().empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Cannot create window");
    EXPECT_EQ(boxes.boxes()[0].caption, " ");
    EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
    EXPECT_EQ(boxes.boxes()[0].buttons, 1);  // OK only
}

}  // namespace
