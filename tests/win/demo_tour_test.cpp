// The demo client's scripted tour, run as a user runs it: it must reach
// every export in the library's table as it stands (read from the DLL, so
// exports added later are asked for too), and take a request down the whole
// DDE road to the emulator stand-in and back.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Beside(const char* file)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of('\\') + 1) + file;
}

std::set<std::string> ExportTable()
{
    HMODULE kwil = LoadLibraryA(Beside("KWIL.DLL").c_str());
    std::set<std::string> out;
    if (!kwil)
        return out;
    auto base = reinterpret_cast<const BYTE*>(kwil);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        out.insert(reinterpret_cast<const char*>(base + names[i]));
    return out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DemoTour : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, cwd);
        dir_ = std::string(cwd) + "\\tour";
        CreateDirectoryA(dir_.c_str(), nullptr);
        DeleteFileA((dir_ + "\\exports.txt").c_str());
        // On this program's desktop, where the emulator it starts will be too:
        // the DDE initiate goes to the windows of one desktop.
        char desktop[128] = "";
        GetUserObjectInformationA(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, desktop, sizeof desktop, nullptr);
        // The tour's log (one line a step, and each export reached) goes to a
        // file beside its pictures.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE log = CreateFileA((dir_ + "\\tour.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.lpDesktop = desktop;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = log;
        si.hStdError = log;
        PROCESS_INFORMATION pi = {};
        std::string exe = Beside("kwildemo.exe");
        std::string line = "\"" + exe + "\" --tour " + dir_;
        const BOOL started = CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
        CloseHandle(log);
        if (!started)
            return;
        if (WaitForSingleObject(pi.hProcess, 240000) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 1);
        GetExitCodeProcess(pi.hProcess, &exitCode_);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        ran_ = true;
    }
    static std::string dir_;
    static bool ran_;
    static DWORD exitCode_;
};
std::string DemoTour::dir_;
bool DemoTour::ran_ = false;
DWORD DemoTour::exitCode_ = 1;

TEST_F(DemoTour, ReachesEveryExportOfTheTable)
{
    ASSERT_TRUE(ran_);
    EXPECT_EQ(exitCode_, 0u);
    std::set<std::string> table = ExportTable();
    ASSERT_FALSE(table.empty());
    std::istringstream lines(ReadFile(dir_ + "\\exports.txt"));
    std::set<std::string> reached, listed;
    std::string word, name;
    while (lines >> word >> name) {
        listed.insert(name);
        if (word == "reached")
            reached.insert(name);
    }
    EXPECT_EQ(listed, table) << "the tour's list is not the export table";
    for (const std::string& e : table)
        EXPECT_TRUE(reached.count(e)) << e << " is not reached by the tour";
    // The log names them too.
    const std::string log = ReadFile(dir_ + "\\tour.log");
    for (const std::string& e : reached)
        EXPECT_NE(log.find("export " + e + " reached"), std::string::npos) << e;
}

TEST_F(DemoTour, TheMonitorRequestGoesDownTheDdeRoad)
{
    ASSERT_TRUE(ran_);
    for (const char* language : {"en", "fr"}) {
        std::string emulator = ReadFile(dir_ + "\\emulator_" + language + ".txt");
        std::string road = ReadFile(dir_ + "\\dde_road_" + language + ".txt");
        EXPECT_NE(emulator.find("INITIATE  service \"GLINK\" topic \"ORVA\""), std::string::npos) << emulator;
        EXPECT_NE(emulator.find("EXECUTE   [ML"), std::string::npos) << emulator;
        EXPECT_NE(emulator.find("(81 characters)"), std::string::npos) << emulator;
        EXPECT_NE(emulator.find("TERMINATE"), std::string::npos) << emulator;
        EXPECT_NE(road.find("freed"), std::string::npos) << road;
        EXPECT_EQ(road.find("NOT"), std::string::npos) << road;
        EXPECT_NE(road.find("KillAtoms: all seven handles 0"), std::string::npos) << road;
    }
}

}  // namespace
