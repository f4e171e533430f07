// KWIL.DLL binds CORDEX.DLL at the first call of one of its services: not
// at load, from beside KWIL.DLL wherever the program is, and without a
// CORDEX.DLL anywhere the services do nothing instead of faulting. This
// program loads KWIL.DLL itself (it imports nothing of it), so that it sees
// what a client's LoadLibrary brings in (see CMakeLists.txt here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <windows.h>

#include "import_patch.h"

namespace {

using ShowTemplate = int(WINAPI*)(HWND, int, DWORD, DWORD, DWORD);
using Recording = void*(WINAPI*)();

std::string ProgramPath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

std::string CurrentFolder()
{
    char path[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, path);
    return std::string(path) + "\\";
}

std::string ModulePath(HMODULE module)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

ShowTemplate ShowTemplateOf(HMODULE kwil)
{
    return reinterpret_cast<ShowTemplate>(reinterpret_cast<void*>(GetProcAddress(kwil, "ShowTemplateMessage")));
}

} // namespace

TEST(CordexDelay, BoundAtFirstServiceFromBesideKwil)
{
    ASSERT_EQ(GetModuleHandleA("KWIL.DLL"), nullptr) << "the program must not import KWIL.DLL";
    ASSERT_EQ(GetModuleHandleA("CORDEX.DLL"), nullptr);
    // A folder of its own with KWIL.DLL and the recording CORDEX.DLL; the
    // program's folder has the real CORDEX.DLL, which must not be taken.
    std::string lib = CurrentFolder() + "lib\\";
    CreateDirectoryA(lib.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((Folder(ProgramPath()) + "KWIL.DLL").c_str(), (lib + "KWIL.DLL").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(KWIL_RECORDING_CORDEX, (lib + "CORDEX.DLL").c_str(), FALSE));

    HMODULE kwil = LoadLibraryA((lib + "KWIL.DLL").c_str());
    ASSERT_NE(kwil, nullptr);
    EXPECT_EQ(GetModuleHandleA("CORDEX.DLL"), nullptr) << "CORDEX.DLL loaded with KWIL.DLL";
    ShowTemplate show = ShowTemplateOf(kwil);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(GetModuleHandleA("CORDEX.DLL"), nullptr);

    EXPECT_EQ(show(nullptr, 4046, 3, 0, 0), 1);
    HMODULE cordex = GetModuleHandleA("CORDEX.DLL");
    ASSERT_NE(cordex, nullptr) << "the first message did not bind CORDEX.DLL";
    EXPECT_EQ(lstrcmpiA(ModulePath(cordex).c_str(), (lib + "CORDEX.DLL").c_str()), 0) << ModulePath(cordex);
    auto recording = reinterpret_cast<Recording>(reinterpret_cast<void*>(GetProcAddress(cordex, "GetCordexRecording")));
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(*static_cast<int*>(recording()), 1) << "the recording CORDEX.DLL saw no call";
    FreeLibrary(kwil);
}

// Every delay-loaded import has a slot that holds its binding stub until the
// first call (a slot left 0 faults that call).
TEST(CordexDelay, DelayLoadedImportsHoldTheirStubs)
{
    HMODULE kwil = LoadLibraryA((Folder(ProgramPath()) + "KWIL.DLL").c_str());
    ASSERT_NE(kwil, nullptr);
    const struct { const char* dll; const char* function; } imports[] = {
        {"CORDEX.DLL", "MyHelp"}, {"CORDEX.DLL", "MyMessageBox"}, {"CORDEX.DLL", "PopMessageFace"},
        {"CORDEX.DLL", "GetUniqueFileName"}, {"CORDEX.DLL", "ShowOpenFileError"},
        {"COMDLG32.DLL", "ChooseColorA"}, {"COMDLG32.DLL", "ChooseFontA"}, {"COMDLG32.DLL", "GetOpenFileNameA"},
    };
    for (const auto& i : imports) {
        void** slot = FindImport(kwil, i.dll, i.function);
        ASSERT_NE(slot, nullptr) << i.dll << " " << i.function << " not imported";
        EXPECT_NE(*slot, nullptr) << i.dll << " " << i.function;
    }
    EXPECT_EQ(GetModuleHandleA("COMDLG32.DLL"), nullptr) << "COMDLG32.DLL loaded with KWIL.DLL";
    FreeLibrary(kwil);
}

// Run by the test below in a folder that holds only this program and
// KWIL.DLL; skipped in the ordinary run.
TEST(CordexDelay, ChildWithoutAnyCordex)
{
    if (!std::getenv("KWIL_CHILD_WITHOUT_CORDEX"))
        GTEST_SKIP() << "runs as the child of WithoutCordexServicesDoNothing";
    HMODULE kwil = LoadLibraryA((Folder(ProgramPath()) + "KWIL.DLL").c_str());
    ASSERT_NE(kwil, nullptr);
    ShowTemplate show = ShowTemplateOf(kwil);
    ASSERT_NE(show, nullptr);
    show(nullptr, 4046, 3, 0, 0);
    show(nullptr, 354, reinterpret_cast<DWORD>("PAYROLL1"), 2, 0);
    EXPECT_EQ(GetModuleHandleA("CORDEX.DLL"), nullptr);
    HANDLE ran = CreateFileA("ran.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(ran);
}

TEST(CordexDelay, WithoutCordexServicesDoNothing)
{
    std::string alone = CurrentFolder() + "alone\\";
    CreateDirectoryA(alone.c_str(), nullptr);
    DeleteFileA((alone + "ran.txt").c_str());
    DeleteFileA((alone + "CORDEX.DLL").c_str());
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), (alone + "cordex_delay_test.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((Folder(ProgramPath()) + "KWIL.DLL").c_str(), (alone + "KWIL.DLL").c_str(), FALSE));

    SetEnvironmentVariableA("KWIL_CHILD_WITHOUT_CORDEX", "1");
    std::string command = "\"" + alone + "cordex_delay_test.exe\" --gtest_filter=CordexDelay.ChildWithoutAnyCordex";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = command;
    BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, alone.c_str(), &startup, &process);
    SetEnvironmentVariableA("KWIL_CHILD_WITHOUT_CORDEX", nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_EQ(code, 0u) << "the child failed or faulted";
    EXPECT_NE(GetFileAttributesA((alone + "ran.txt").c_str()), INVALID_FILE_ATTRIBUTES) << "the child did not run";
}
