// The transmit-queue and update windows, created through the exports in
// windows of classes that the test registers as the client does.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "hostenv.h"
#include "kwil.h"
#include "import_patch.h"
#include "memory_spy.h"

namespace {

int g_beeps = 0;
// Stands in for MessageBeep, so a beep is counted instead of heard.
BOOL WINAPI SpyMessageBeep(UINT) { ++g_beeps; return TRUE; }

LRESULT CALLBACK ToolProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// One row for each kind of window, so that every test runs the same checks on both and only the
// expected values differ.
struct Kind {
    const char* what;
    HWND(WINAPI* create)(HWND, PlacementRect*);
    const char* className;
    const char* english;
    const char* french;
    int beeps; // on failure
};
const Kind kKinds[] = {
    {"transmit queue", CreateTxQueWindow, "TX_QUE", "Transmit Q", "Transmettre Q", 1},
    {"update", CreateUpdateWindow, "UPDATE", "Update results", "Mise \xE0 jour des r\xE9sultats", 0},
};

class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the patch in place the beep counts would mean nothing, so the test stops here.
        ASSERT_TRUE(beep_.ok());
        g_beeps = 0;
        HINSTANCE self = GetModuleHandleA(nullptr);
        for (const char* name : {"TX_QUE", "UPDATE", "ToolParent"}) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = ToolProc;
            wc.hInstance = self;
            wc.lpszClassName = name;
            // The result is not checked because SetUp runs before each test: within one process
            // the classes are still registered from the first time, and the later calls simply
            // fail. They belong to this program's instance, which the parent window below shares.
            RegisterClassA(&wc);
        }
        parent_ = CreateWindowA("ToolParent", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, self,
                                nullptr);
        ASSERT_TRUE(parent_);
        // The limits in the placement cases are built from these two values, so the cases hold at
        // whatever resolution the test runs.
        width_ = GetSystemMetrics(SM_CXFULLSCREEN);
        height_ = GetSystemMetrics(SM_CYFULLSCREEN);
    }
    void TearDown() override
    {
        // Destroying the parent also destroys windows it owns, such as one left open by a failed
        // assertion. The language is reset because a test may end with the second one selected.
        DestroyWindow(parent_);
        SetLanguage(1);
    }
    // The place expected after a correction: 200 by 200 around the middle, whatever size was asked
    // for. The cast drops the fraction, so a height of 1017 gives 508.5 - 100 = 408.5 and a top of
    // 408.
    PlacementRect Centred() const
    {
        return {static_cast<LONG>(width_ * 0.5 - 100), static_cast<LONG>(height_ * 0.5 - 100), 200, 200};
    }

    HWND parent_ = nullptr;
    int width_ = 0, height_ = 0;
    ImportPatch beep_{"USER32.dll", "MessageBeep", SpyMessageBeep};
};

bool Same(const PlacementRect& a, const PlacementRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

} // namespace

TEST_F(ToolWindows, CreatedAtTheSavedPlaceOrRecentred)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.what);
        struct Case { PlacementRect place; bool moved; };
        // The cases come in pairs on either side of each limit. With a width of 1920, a left of
        // 1924 stays and 1925 is moved; with a height of 1017, a top of 1011 stays and 1012 is
        // moved.
        const Case cases[] = {
            {{10, 10, 300, 200}, false},
            {{width_ + 4, 10, 300, 200}, false},   // left - 5 just below the width
            {{width_ + 5, 10, 300, 200}, true},    // left - 5 = width
            {{10, height_ - 6, 300, 200}, false},
            {{10, height_ - 5, 300, 200}, true},   // top + 5 = height
            {{-295, 10, 300, 200}, true},          // left + width - 5 = 0
            {{-294, 10, 300, 200}, false},         // (a window is never narrower than its frame allows)
            {{10, 0, 300, 55}, true},              // top + height - 5 = 50
            {{10, 0, 300, 56}, false},
        };
        for (const Case& c : cases) {
            // The call corrects the rectangle it is given, so it gets a copy and the case keeps
            // the original for the comparison.
            PlacementRect place = c.place;
            HWND w = k.create(parent_, &place);
            ASSERT_TRUE(w);
            const PlacementRect want = c.moved ? Centred() : c.place;
            EXPECT_TRUE(Same(place, want)) << place.left << "," << place.top << " " << place.width << "x"
                                           << place.height;
            RECT r;
            // The rectangle handed back could be right while the window sits elsewhere, so the
            // real window is measured as well.
            GetWindowRect(w, &r);
            EXPECT_EQ(r.left, want.left);
            EXPECT_EQ(r.top, want.top);
            EXPECT_EQ(r.right - r.left, want.width);
            EXPECT_EQ(r.bottom - r.top, want.height);
            DestroyWindow(w);
        }
    }
}

TEST_F(ToolWindows, ClassStyleOwnerInstanceAndTitleInEachLanguage)
{
    ASSERT_EQ(RegisterHostClasses(), 1);
    for (const Kind& k : kKinds) {
        for (int language : {1, 2}) {
            SCOPED_TRACE(std::string(k.what) + (language == 2 ? " fr" : " en"));
            SetLanguage(language);
            PlacementRect place = {20, 30, 250, 150};
            HWND w = k.create(parent_, &place);
            ASSERT_TRUE(w);
            char text[64] = {}, cls[32] = {};
            GetWindowTextA(w, text, sizeof text);
            GetClassNameA(w, cls, sizeof cls);
            EXPECT_STREQ(text, language == 2 ? k.french : k.english);
            EXPECT_STREQ(cls, k.className);
            // The mask keeps the general window styles; the lower half holds bits whose meaning
            // depends on the window class.
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & 0xFFFF0000u, 0x94CC0000u);
            // The system adds WS_EX_WINDOWEDGE by itself to framed windows, so that bit is left
            // out of the check.
            EXPECT_EQ(GetWindowLongA(w, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, 0);
            EXPECT_EQ(GetWindow(w, GW_OWNER), parent_);
            // The new window takes its instance from the parent, which is why the parent decides
            // where the class is looked up.
            EXPECT_EQ(GetWindowLongPtrA(w, GWLP_HINSTANCE), GetWindowLongPtrA(parent_, GWLP_HINSTANCE));
            EXPECT_EQ(GetWindow(parent_, GW_HWNDPREV), w); // above its owner
            DestroyWindow(w);
        }
    }
    EXPECT_EQ(g_beeps, 0);
}

// A parent of another module: the client's classes are not found there.
TEST_F(ToolWindows, FailureBeepsForTheTransmitQueueOnly)
{
    // STATIC is a system class and can be created for any module, so this parent exists although
    // its instance is the library's. TX_QUE and UPDATE are registered for the test program only.
    HWND foreign = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA("KWIL.DLL"), nullptr);
    ASSERT_TRUE(foreign);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.what);
        g_beeps = 0;
        // Far off the left edge: -5000 + 300 - 5 is below 0, so the place is corrected before the
        // creation fails.
        PlacementRect place = {-5000, 10, 300, 200};
        EXPECT_EQ(k.create(foreign, &place), nullptr);
        EXPECT_EQ(g_beeps, k.beeps);
        EXPECT_TRUE(Same(place, Centred())); // the corrected place stays
        g_beeps = 0;
        // A null rectangle fails in the same way, with the same number of beeps, even under a
        // valid parent.
        EXPECT_EQ(k.create(parent_, nullptr), nullptr);
        EXPECT_EQ(g_beeps, k.beeps);
    }
    DestroyWindow(foreign);
}

// Running out of memory for the title is not fatal: the window is still created, only its text is
// empty.
TEST_F(ToolWindows, NoMemoryForTheTitleGivesAWindowWithoutOne)
{
    MemorySpy memory;
    ASSERT_TRUE(memory.installed());
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.what);
        memory.FailAllocations(100, 1);
        PlacementRect place = {20, 30, 250, 150};
        HWND w = k.create(parent_, &place);
        ASSERT_TRUE(w);
        EXPECT_EQ(GetWindowTextLengthA(w), 0);
        // Proves that the failure really struck during the creation; otherwise the empty title
        // would show nothing about memory.
        EXPECT_EQ(memory.failedAllocations(), 1);
        DestroyWindow(w);
        // Nothing may stay allocated once the window is gone, even on the path where the title was
        // lost.
        EXPECT_TRUE(memory.live().empty());
    }
}
