// Every library the client ships carries a version resource naming itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

namespace {
// Reads one named string from a loaded version block. The query returns a pointer into that block,
// so the text is copied out; a missing entry becomes "(none)", which shows up as a readable
// mismatch.
std::string Value(const std::vector<char>& info, const char* name)
{
    char* text = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return "(none)";
    return text;
}
} // namespace

TEST(Version, EachLibraryNamesItselfAndTheRelease)
{
    for (const char* file : {"KWIL.DLL", "CORDEX.DLL", "HOSTENV.DLL"}) {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string dir(path);
        // The libraries are looked for beside the test program: the +1 keeps the backslash, so
        // C:\T\a.exe leads to C:\T\KWIL.DLL.
        std::string full = dir.substr(0, dir.find_last_of('\\') + 1) + file;
        DWORD handle = 0;
        DWORD size = GetFileVersionInfoSizeA(full.c_str(), &handle);
        // A size of 0 means failure, and stopping here avoids reading an empty buffer.
        ASSERT_GT(size, 0u) << file << " has no version resource";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(full.c_str(), 0, size, info.data())) << file;
        EXPECT_EQ(Value(info, "OriginalFilename"), file);
        EXPECT_EQ(Value(info, "FileVersion"), "1.1.0") << file;
        EXPECT_EQ(Value(info, "ProductVersion"), "1.1") << file;
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) << file;
        // The high word is the major and the low word the minor number, so this is 1.1, in step
        // with the strings above.
        EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u) << file;
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL)) << file;
    }
}
