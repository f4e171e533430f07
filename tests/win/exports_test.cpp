// KWIL.DLL's export table as a client sees it: undecorated names only, and
// every export of the library present.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

namespace {
// Reads the names from the mapped image itself, because GetProcAddress can confirm a name but
// cannot list those nobody asked for. Positions in the headers are relative to the load address,
// which is what an HMODULE is, so each one is added to base.
std::set<std::string> ExportNames(HMODULE module)
{
    auto base = reinterpret_cast<const BYTE*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The structure has the bitness of the test program, which is right for the library too, since
    // a process can only load modules of its own bitness.
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::set<std::string> out;
    // NumberOfNames counts named exports; a function exported by ordinal alone would not appear in
    // the set.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        out.insert(reinterpret_cast<const char*>(base + names[i]));
    return out;
}

// The client's interface, letter for letter (DrawPredisessors and
// GetMapDimentions are spelt as the client calls them).
const char* const kExports[] = {
    // library core and catalog
    "DllEntryPoint", "SetLanguage", "GetLanguage", "MyLoadString", "GetTemplateMessage", "ShowTemplateMessage",
    // request dialogs
    "GetMonitorCommand", "MonitorCommandProc", "GetSystemHistoryCommand", "SystemHistoryProc", "GetAFileName",
    "KOJAid", "KOJAidProc", "DisplayHostInfo", "HostInfoProc",
    // settings dialogs and windows
    "SetupMonitor", "SetupMonitorProc", "MyGetAColor", "SetupFilters", "SetupFiltersProc", "ChangeHistoryChart",
    "GetChartProc", "CreateTxQueWindow", "CreateUpdateWindow",
    // presentation helpers
    "GetHistoryTitle", "BuildEditEventData", "BuildEditTaskData", "BuildAtoms", "KillAtoms", "GLExecute",
    "DefineFont", "BuildStatusWindowFont", "ShowRMData",
    // list data processing
    "InsertRecord", "SortByRecordName", "BuildPointerArray", "CombSortList", "CopySortDataToFile", "CatEL",
    "CountTL01Nodes", "MergeSortFiles", "BuildSRFile",
    // network map
    "STDGraphicMap", "DrawCentral", "DrawPredisessors", "SystemRecType", "GetSuccessorCount", "DrawSuccessor",
    "BuildMapFont", "GetMapDimentions",
    // custom controls
    "RegisterSlide", "SetSlideRange", "SetSlidePos", "GetSlidePos", "GetSlideRange", "ActivateSlide",
    "InactivateSlide", "SlideProc", "MyEditProc", "MyButtonProc", "InvertBitmap", "RectInRect",
};
} // namespace

TEST(Exports, UndecoratedAndComplete)
{
    HMODULE kwil = LoadLibraryA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    std::set<std::string> names = ExportNames(kwil);
    // A 32-bit stdcall function exported without a definition of its name appears as _Name@8,
    // which a client asking for Name would not find.
    for (const std::string& name : names)
        EXPECT_EQ(name.find('@'), std::string::npos) << name;
    // The comparison runs both ways: the first loop finds names that are missing, the second finds
    // names that were added without being listed in kExports.
    std::set<std::string> expected(std::begin(kExports), std::end(kExports));
    for (const char* name : kExports) {
        EXPECT_TRUE(names.count(name)) << name;
        EXPECT_TRUE(GetProcAddress(kwil, name)) << name;
    }
    for (const std::string& name : names)
        EXPECT_TRUE(expected.count(name)) << "unexpected export " << name;
}

// Walks the import directory of the loaded library, so a new dependency shows up here before it
// fails to load on a client's machine. Delay-loaded modules have a directory of their own and are
// not seen.
TEST(Exports, OnlySystemDllsAndCordexImported)
{
    HMODULE kwil = LoadLibraryA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    auto base = reinterpret_cast<const BYTE*>(kwil);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::set<std::string> allowed = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL", "COMDLG32.DLL",
                                     "COMCTL32.DLL", "SHELL32.DLL", "ADVAPI32.DLL", "CORDEX.DLL"};
    // The array has no count; a descriptor whose Name is zero ends it.
    for (auto imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        std::string name = reinterpret_cast<const char*>(base + imp->Name);
        // Import tables spell module names in mixed case, such as KERNEL32.dll, so they are
        // brought to the capitals used in the set. The cast keeps toupper from getting a negative
        // value.
        for (char& c : name)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(allowed.count(name)) << name;
    }
}

// The loader enters the runtime's own entry, which initialises the C and C++
// runtime and then calls DllEntryPoint; entering DllEntryPoint directly
// would run it on an uninitialised runtime.
TEST(Exports, EntryPointIsTheRuntimesNotDllEntryPoint)
{
    HMODULE kwil = LoadLibraryA("KWIL.DLL");
    ASSERT_TRUE(kwil);
    auto base = reinterpret_cast<const BYTE*>(kwil);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const BYTE* entry = base + nt->OptionalHeader.AddressOfEntryPoint;
    FARPROC exported = GetProcAddress(kwil, "DllEntryPoint");
    // Without this check a missing export would give null, which differs from the entry point and
    // would let the comparison pass.
    ASSERT_TRUE(exported);
    EXPECT_NE(entry, reinterpret_cast<const BYTE*>(exported));
}
