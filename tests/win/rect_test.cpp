// RectInRect through the export, and the controls' exports by their
// undecorated names as a client resolves them.
#include <gtest/gtest.h>

#include "kwil.h"

TEST(RectInRect, ThroughTheExport)
{
    const RECT b = {10, 10, 20, 20};
    const struct { RECT a; int result; } cases[] = {
        {{12, 12, 18, 18}, 1}, {{0, 0, 30, 30}, 1}, {{20, 15, 30, 16}, 1}, {{21, 15, 30, 16}, 0},
        {{12, 0, 14, 9}, 0},   {{12, 0, 14, 10}, 1}, {{15, 0, 16, 40}, 1}, {{10, 10, 10, 10}, 1},
    };
    for (const auto& c : cases) {
        // Writable copies: the export must leave both as they were.
        RECT first = c.a, second = b;
        EXPECT_EQ(RectInRect(&first, &second), c.result) << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom;
        EXPECT_EQ(RectInRect(&second, &first), c.result);
        EXPECT_TRUE(EqualRect(&first, &c.a) && EqualRect(&second, &b)) << "an argument changed";
    }
    EXPECT_EQ(RectInRect(nullptr, &b), 0);
    EXPECT_EQ(RectInRect(&b, nullptr), 0);
}

TEST(ControlExports, UndecoratedNames)
{
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    for (const char* name : {"MyEditProc", "MyButtonProc", "InvertBitmap", "RectInRect"})
        EXPECT_TRUE(GetProcAddress(kwil, name)) << name;
}
