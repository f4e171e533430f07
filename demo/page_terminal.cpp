// Terminal: the road of a request to the host. The request dialogs compose
// the monitor's "ML" request, a system history request and a command; the
// demo starts its terminal emulator stand-in, builds the conversation's
// string handles from its DDE setup with BuildAtoms, opens the conversation
// with their names, shows the host information naming the conversation's
// topic, hands every request to the emulator with GLExecute, frees each
// command block when the emulator's acknowledgement brings it back, ends
// the conversation and frees the handles with KillAtoms.
#include <windows.h>

#include <dde.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo.h"
#include "kwil.h"
#include "modal_driver.h"

namespace {

const char kClientClass[] = "KwilDemoDdeClient";
// Controls of the request dialogs that the tour fills.
enum : int { kHistoryApplication = 750, kCommandList = 900, kCommandParameter = 902 };
const char kEmulatorClass[] = "KwilEmulator";

// The client's DDE names: name 1 is the emulator's service, name 2 the
// topic; the others name items the client would use.
const char* const kNames[7] = {"GLINK", "ORVA", "SCREEN", "KEYS", "STATUS", "HOST", "SYSTEM"};

// The conversation as the demo's DDE window sees it.
struct Road {
    HWND client = nullptr;
    HWND server = nullptr;
    bool initiating = false;
    bool terminated = false;
    int acknowledged = 0;
    int freed = 0;
    std::vector<std::string> log;
};

Road* RoadOf(HWND window) { return reinterpret_cast<Road*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

std::string Hex(UINT_PTR value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(value));
    return text;
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA* cs)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    return 0;
}

// During the initiate: the emulator's answer, with atoms of its own that the
// client deletes. Afterwards: an execute's acknowledgement, which brings the
// command block back to be freed.
LRESULT OnAck(Road* road, HWND from, LPARAM lParam)
{
    if (road->initiating) {
        if (!road->server)
            road->server = from;
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
        return 0;
    }
    UINT_PTR status = 0, block = 0;
    UnpackDDElParam(WM_DDE_ACK, lParam, &status, &block);
    FreeDDElParam(WM_DDE_ACK, lParam);
    ++road->acknowledged;
    bool freed = GlobalFree(reinterpret_cast<HGLOBAL>(block)) == nullptr;
    road->freed += freed ? 1 : 0;
    road->log.push_back(std::string("  acknowledged") + ((status & 0x8000) ? " (positive)" : " (negative)") +
                        ", command block " + Hex(block) + (freed ? " freed" : " NOT freed"));
    return 0;
}

LRESULT OnTerminate(Road* road)
{
    road->terminated = true;
    return 0;
}

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    Road* road = RoadOf(window);
    if (!road)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_DDE_ACK: return OnAck(road, reinterpret_cast<HWND>(wParam), lParam);
    case WM_DDE_TERMINATE: return OnTerminate(road);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Runs messages until done() or about ms milliseconds have passed.
template <class Done>
void PumpUntil(Done done, int ms)
{
    DWORD end = GetTickCount() + ms;
    MSG msg;
    while (!done() && static_cast<int>(end - GetTickCount()) > 0) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

std::string HandleText(DWORD instance, HSZ handle)
{
    char text[64] = "";
    if (handle)
        DdeQueryStringA(instance, handle, text, sizeof text, CP_WINANSI);
    return text;
}

// Starts the emulator beside the demo and waits for its window.
HWND StartEmulator(PROCESS_INFORMATION* process)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe(path);
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + "kwilemu.exe";
    std::string command = "\"" + exe + "\" " + kNames[0] + " " + kNames[1];
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, process))
        return nullptr;
    WaitForInputIdle(process->hProcess, 5000);
    HWND emulator = nullptr;
    PumpUntil([&] { return (emulator = FindWindowA(kEmulatorClass, nullptr)) != nullptr; }, 5000);
    return emulator;
}

void StopEmulator(HWND emulator, PROCESS_INFORMATION* process)
{
    PostMessageA(emulator, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process->hProcess, 5000) != WAIT_OBJECT_0)
        TerminateProcess(process->hProcess, 1);
    CloseHandle(process->hThread);
    CloseHandle(process->hProcess);
}

// The lines the emulator shows.
std::string EmulatorLines(HWND emulator)
{
    HWND list = FindWindowExA(emulator, nullptr, "LISTBOX", nullptr);
    std::string out;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // Read as wide text: that is how the text crosses between processes.
        wchar_t wide[512] = L"";
        char text[512] = "";
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 512)
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        out += std::string(text) + "\n";
    }
    return out;
}

// The demo speaks the DDE messages itself; DDEML only keeps its names.
HDDEDATA CALLBACK NoDdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

// The whole road. Returns the emulator's window (left open) and fills the
// road's log.
HWND RunRoad(const std::vector<std::string>& requests, Road& road, PROCESS_INFORMATION* process,
             const std::function<void(const std::string& topic)>& connected)
{
    DemoWindowClass(kClientClass, ClientProc);
    HWND emulator = StartEmulator(process);
    if (!emulator) {
        road.log.push_back("the emulator could not be started");
        if (process->hProcess) {
            TerminateProcess(process->hProcess, 1);
            CloseHandle(process->hThread);
            CloseHandle(process->hProcess);
        }
        return nullptr;
    }
    road.client = CreateWindowA(kClientClass, "DDE client", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleA(nullptr), &road);

    DWORD instance = 0;
    DdeInitializeA(&instance, NoDdeCallback, APPCMD_CLIENTONLY, 0);
    DdeSetup setup;
    std::memset(&setup, 0, sizeof setup);
    for (int i = 0; i < 7; ++i)
        std::strcpy(setup.names[i], kNames[i]);
    DdeConversation conversation;
    std::memset(&conversation, 0, sizeof conversation);
    conversation.ddeInstance = instance;
    BuildAtoms(&conversation, &setup);
    const HSZ handles[7] = {conversation.name1, conversation.name2, conversation.name3, conversation.name4,
                            conversation.name5, conversation.name6, conversation.name7};
    road.log.push_back("BuildAtoms, DDEML instance " + Hex(instance) + ":");
    for (int i = 0; i < 7; ++i)
        road.log.push_back("  name " + std::to_string(i + 1) + ": handle " + Hex(reinterpret_cast<UINT_PTR>(handles[i])) +
                           " \"" + HandleText(instance, handles[i]) + "\"");

    // Open the conversation: service and topic by the handles' names.
    ATOM service = GlobalAddAtomA(HandleText(instance, conversation.name1).c_str());
    ATOM topic = GlobalAddAtomA(HandleText(instance, conversation.name2).c_str());
    road.initiating = true;
    DWORD_PTR unused;
    SendMessageTimeoutA(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(road.client), MAKELPARAM(service, topic),
                        SMTO_ABORTIFHUNG, 3000, &unused);
    road.initiating = false;
    GlobalDeleteAtom(service);
    GlobalDeleteAtom(topic);
    road.log.push_back("WM_DDE_INITIATE \"" + HandleText(instance, conversation.name1) + "\" \"" +
                       HandleText(instance, conversation.name2) + "\": " +
                       (road.server ? "the emulator answered from " + Hex(reinterpret_cast<UINT_PTR>(road.server))
                                    : std::string("no answer")));

    if (road.server) {
        connected(HandleText(instance, conversation.name2));
        for (const std::string& request : requests) {
            int before = road.acknowledged;
            BOOL sent = GLExecute(road.client, road.server, request.c_str());
            road.log.push_back("GLExecute [" + request + "]: " + (sent ? "posted" : "NOT posted"));
            if (sent)
                PumpUntil([&] { return road.acknowledged > before; }, 3000);
        }
        PostMessageA(road.server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(road.client), 0);
        PumpUntil([&] { return road.terminated; }, 3000);
        road.log.push_back(std::string("WM_DDE_TERMINATE: ") + (road.terminated ? "answered" : "no answer"));
    }

    KillAtoms(&conversation);
    bool zero = !conversation.name1 && !conversation.name2 && !conversation.name3 && !conversation.name4 &&
                !conversation.name5 && !conversation.name6 && !conversation.name7;
    road.log.push_back(std::string("KillAtoms: ") + (zero ? "all seven handles 0" : "handles left") +
                       ", old name 1 handle now \"" + HandleText(instance, handles[0]) + "\"");
    DdeUninitialize(instance);
    DestroyWindow(road.client);
    road.client = nullptr;
    road.log.push_back(std::to_string(road.acknowledged) + " of " + std::to_string(requests.size()) +
                       " commands acknowledged, " + std::to_string(road.freed) + " blocks freed");
    return emulator;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// The client's standing monitor request.
char g_monitor[MONITOR_REQUEST_LENGTH + 1] = "ML*           YNN1T                                                              ";

// Confirms a modal dialog after the given steps.
std::vector<std::function<void(HWND)>> ThenOk(std::vector<std::function<void(HWND)>> steps)
{
    steps.push_back([](HWND d) { PostClick(d, IDOK); });
    return steps;
}

// The host as the client knows it: version 1.1, connected through the
// conversation's topic (empty until it is open).
HostInfoRecord HostRecord(const std::string& topic)
{
    HostInfoRecord r;
    std::memset(&r, 0, sizeof r);
    r.executive = '1';
    r.versionMajor = '1';
    r.versionMinor = '1';
    r.year = 26;
    r.month = 12;
    r.day = 24;
    r.database = '0';
    r.hour = 8;
    r.minute = 30;
    std::strncpy(r.ddeTopic, topic.c_str(), sizeof r.ddeTopic - 1);
    return r;
}

// Requests to send, as the request dialogs compose them: the monitor
// request (confirmed as it stands), a system history request for PAYROLL
// and the first command of the command builder for PAYROLL; then whatever
// other pages published. Interactively the user fills the dialogs.
std::vector<std::string> Requests(HWND parent, bool interactive)
{
    auto run = [&](std::vector<std::function<void(HWND)>> steps, const std::function<void()>& open) {
        if (interactive)
            open();
        else
            DemoDriveModal(ThenOk(std::move(steps)), open);
    };
    std::vector<std::string> requests;
    char monitor[MONITOR_REQUEST_LENGTH];
    std::memcpy(monitor, g_monitor, sizeof monitor);
    int composed = 0;
    run({}, [&] { composed = GetMonitorCommand(parent, monitor); });
    if (composed)
        requests.emplace_back(monitor, MONITOR_REQUEST_LENGTH);

    char history[SYSTEM_HISTORY_REQUEST_SIZE] = "";
    HostInfoRecord host = HostRecord("");
    int length = 0;
    run({[](HWND d) { TypeText(d, kHistoryApplication, "PAYROLL"); }},
        [&] { length = GetSystemHistoryCommand(parent, history, &host, 0); });
    if (length > 0)
        requests.emplace_back(history, static_cast<size_t>(length));

    char command[KOJ_COMMAND_SIZE] = "";
    composed = 0;
    run({[](HWND d) {
             SendDlgItemMessageA(d, kCommandList, LB_SETCURSEL, 0, 0);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(kCommandList, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(GetDlgItem(d, kCommandList)));
             TypeText(d, kCommandParameter, "PAYROLL");
         }},
        [&] { composed = KOJAid(parent, command, 0); });
    if (composed)
        requests.emplace_back(command);

    for (std::string& r : DemoTakePublishedRequests())
        requests.push_back(r);
    return requests;
}

void Open(HWND mainWindow)
{
    Road road;
    PROCESS_INFORMATION process = {};
    std::vector<std::string> requests = Requests(mainWindow, true);
    HWND emulator = RunRoad(requests, road, &process, [&](const std::string& topic) {
        HostInfoRecord host = HostRecord(topic);
        DisplayHostInfo(mainWindow, &host);
    });
    DemoSetStatus(road.log.empty() ? "" : road.log.back());
    if (emulator) {  // the user closes the emulator
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

void Tour(DemoTour& tour)
{
    const char* suffix = tour.language() == 2 ? "_fr" : "_en";
    Road road;
    PROCESS_INFORMATION process = {};
    std::vector<std::string> requests = Requests(tour.mainWindow(), false);
    // While the conversation is open, the host information names its topic.
    HWND emulator = RunRoad(requests, road, &process, [&](const std::string& topic) {
        HostInfoRecord host = HostRecord(topic);
        DemoDriveModal({[&](HWND d) { tour.capture(d, std::string("host_info_connected") + suffix); },
                        [](HWND d) { PostClick(d, IDOK); }},
                       [&] { DisplayHostInfo(tour.mainWindow(), &host); });
    });
    tour.write(std::string("dde_road") + suffix + ".txt", Joined(road.log));
    if (!emulator)
        return;
    tour.pump(300);
    tour.write(std::string("emulator") + suffix + ".txt", EmulatorLines(emulator));
    tour.capture(emulator, std::string("emulator") + suffix);
    StopEmulator(emulator, &process);
}

const DemoPage kTerminalPage = {"&Terminal emulator (DDE)...", Open, Tour};
DEMO_PAGE(kTerminalPage);

}  // namespace
