// KWIL.DLL loaded, freed and loaded again by a client at run time (this
// program does not import it): the edit class goes with the library and comes
// back with the new load, even when that load lands at another address.
#include <gtest/gtest.h>

#include <string>

#include "kwil.h"

namespace {

// A field of the class takes and gives back a text.
std::string RoundTrip(const char* text)
{
    HWND field = CreateWindowA(KWILEDIT_CLASS, "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (!field)
        return "(no field)";
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    char back[32] = {};
    SendMessageA(field, WM_GETTEXT, sizeof back, reinterpret_cast<LPARAM>(back));
    DestroyWindow(field);
    return back;
}

HMODULE OwnerOf(const void* address)
{
    HMODULE owner = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &owner);
    return owner;
}

DWORD ImageSize(HMODULE module)
{
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew);
    return nt->OptionalHeader.SizeOfImage;
}

} // namespace

TEST(KwilEditReload, FreeingTheLibraryTakesItsClassAndALaterLoadBringsItBack)
{
    ASSERT_EQ(GetModuleHandleA("KWIL.DLL"), nullptr) << "this program must not import the library";
    HMODULE first = LoadLibraryA("KWIL.DLL");
    ASSERT_TRUE(first);
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(nullptr, KWILEDIT_CLASS, &wc));
    EXPECT_EQ(OwnerOf(reinterpret_cast<const void*>(wc.lpfnWndProc)), first);
    EXPECT_EQ(RoundTrip("PQ"), "PQ");
    const DWORD size = ImageSize(first);
    ASSERT_TRUE(FreeLibrary(first));
    ASSERT_EQ(GetModuleHandleA("KWIL.DLL"), nullptr) << "the library stayed loaded";
    EXPECT_FALSE(GetClassInfoA(nullptr, KWILEDIT_CLASS, &wc)) << "the class outlived its module";

    // The old place is taken, so the library loads elsewhere.
    void* taken = VirtualAlloc(first, size, MEM_RESERVE, PAGE_NOACCESS);
    HMODULE second = LoadLibraryA("KWIL.DLL");
    ASSERT_TRUE(second);
    if (taken) {
        EXPECT_NE(second, first);
    }
    ASSERT_TRUE(GetClassInfoA(nullptr, KWILEDIT_CLASS, &wc));
    EXPECT_EQ(OwnerOf(reinterpret_cast<const void*>(wc.lpfnWndProc)), second);
    EXPECT_EQ(RoundTrip("RST"), "RST");
    FreeLibrary(second);
    if (taken)
        VirtualFree(taken, 0, MEM_RELEASE);
}
