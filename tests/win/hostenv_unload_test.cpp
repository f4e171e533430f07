// HOSTENV.DLL loaded and freed by a client at run time: the classes go with
// it, so that a window created later cannot call into an unloaded module.
// The program's own import of HOSTENV.DLL stays loaded, so a copy under
// another name is the one freed.
#include <gtest/gtest.h>

#include "hostenv.h"

TEST(HostenvUnload, FreeingTheLibraryTakesItsClassesAlong)
{
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(GetModuleHandleA("HOSTENV.DLL"), path, MAX_PATH), 0u);
    ASSERT_TRUE(CopyFileA(path, "HOSTENV_COPY.DLL", FALSE));
    HMODULE copy = LoadLibraryA("HOSTENV_COPY.DLL");
    ASSERT_TRUE(copy);
    auto registerClasses = reinterpret_cast<int(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(copy, "RegisterHostClasses")));
    ASSERT_TRUE(registerClasses);
    ASSERT_EQ(registerClasses(), 1);
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(nullptr, "BorBtn", &wc));
    HMODULE owner = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(wc.lpfnWndProc), &owner);
    EXPECT_EQ(owner, copy); // the copy's procedure serves the class
    FreeLibrary(copy);

    for (const char* name : {"BorDlg", "BorBtn", "BorShade", "BorCheck", "MaskEdit"})
        EXPECT_FALSE(GetClassInfoA(nullptr, name, &wc)) << name;
    // And the classes can be had again from the library that stays.
    EXPECT_EQ(RegisterHostClasses(), 1);
    HWND button = CreateWindowA("BorBtn", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(button);
    DestroyWindow(button);
    DeleteFileA("HOSTENV_COPY.DLL");
}
