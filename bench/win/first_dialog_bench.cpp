// The first dialog in a fresh process: from LoadLibrary of KWIL.DLL to the
// Request Monitor's WM_INITDIALOG, against the same template run from a
// minimal DLL (MINDLG.DLL: C, no C++ runtime, no other import). Each
// measurement is a new process (this program started again as a child), so
// nothing is warm but the Wine server and the system DLLs.
//   first_dialog_bench [rounds]   (default 31 processes for each side)
// make bench runs it beside the stripped DLLs of the package, as they ship.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kWarmUp = 5; // the first processes after a server start meet its services starting

LARGE_INTEGER g_initDialog;
bool g_seen = false;

LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && !g_seen) {
        const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->message == WM_INITDIALOG) {
            QueryPerformanceCounter(&g_initDialog);
            g_seen = true;
            PostMessageA(message->hwnd, WM_COMMAND, IDCANCEL, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Child: loads one library, opens the dialog, prints "load-us dialog-us".
// Like a client, it has a window before it loads the library, so the
// platform's own set-up of a first window is not counted on either side.
int Child(bool kwil)
{
    std::string path = ProgramFolder() + (kwil ? "KWIL.DLL" : "MINDLG.DLL");
    HWND client = CreateWindowExA(0, "STATIC", "client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    LARGE_INTEGER frequency, start, loaded;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    HMODULE library = LoadLibraryA(path.c_str());
    QueryPerformanceCounter(&loaded);
    if (!library)
        return 1;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, OnCall, nullptr, GetCurrentThreadId());
    if (kwil) {
        auto open = reinterpret_cast<int(WINAPI*)(HWND, char*)>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetMonitorCommand")));
        char request[81];
        std::memset(request, ' ', sizeof request);
        std::memcpy(request, "ML", 2);
        if (open)
            open(nullptr, request);
    } else {
        auto open = reinterpret_cast<INT_PTR(WINAPI*)(HWND)>(
            reinterpret_cast<void*>(GetProcAddress(library, "OpenMonitorTemplate")));
        if (open)
            open(nullptr);
    }
    UnhookWindowsHookEx(hook);
    DestroyWindow(client);
    if (!g_seen)
        return 2;
    auto us = [&](const LARGE_INTEGER& t) {
        return static_cast<long long>((t.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
    };
    std::printf("%lld %lld\n", us(loaded), us(g_initDialog));
    std::fflush(stdout);
    return 0;
}

struct Sample {
    double loadMs;
    double dialogMs;
};

// Starts this program as a child for one library; false if it failed.
bool Measure(bool kwil, Sample& sample)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = std::string("\"") + self + "\" child " + (kwil ? "kwil" : "minimal");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char buffer[256];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            output.append(buffer, got);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    long long load = 0, dialog = 0;
    if (std::sscanf(output.c_str(), "%lld %lld", &load, &dialog) != 2)
        return false;
    sample.loadMs = load / 1000.0;
    sample.dialogMs = dialog / 1000.0;
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "child") == 0)
        return Child(std::strcmp(argv[2], "kwil") == 0);

    const int rounds = argc == 2 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 31;
    std::vector<double> kwilLoad, kwilDialog, refLoad, refDialog;
    for (int round = 0; round < rounds + kWarmUp; ++round) {
        // Alternate the order so that neither side always runs second.
        for (int side = 0; side < 2; ++side) {
            bool kwil = (side == 0) == (round % 2 == 0);
            Sample sample;
            if (!Measure(kwil, sample)) {
                std::printf("first dialog: the %s child failed\n", kwil ? "KWIL.DLL" : "MINDLG.DLL");
                return 1;
            }
            if (round < kWarmUp)
                continue;
            (kwil ? kwilLoad : refLoad).push_back(sample.loadMs);
            (kwil ? kwilDialog : refDialog).push_back(sample.dialogMs);
        }
    }
    double kwil = Median(kwilDialog), reference = Median(refDialog);
    std::printf("first dialog in a fresh process, LoadLibrary to the Request Monitor's WM_INITDIALOG "
                "(median of %d processes each):\n", rounds);
    std::printf("  KWIL.DLL    load %6.2f ms, dialog at %6.2f ms\n", Median(kwilLoad), kwil);
    std::printf("  minimal DLL load %6.2f ms, dialog at %6.2f ms\n", Median(refLoad), reference);
    std::printf("  ratio %.2fx the minimal DLL (goal <= 1.1x)\n", reference > 0 ? kwil / reference : 0.0);
    return 0;
}
