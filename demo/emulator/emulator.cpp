// The demo's terminal emulator stand-in: a DDE server that answers one
// service and topic (given on its command line, "GLINK ORVA" by default),
// acknowledges every command it is sent and shows each one in its window.
//
// The protocol as the platform's DDE messages carry it: WM_DDE_INITIATE is
// sent to every top-level window with the service and topic atoms; the server
// makes a window for the conversation and sends WM_DDE_ACK from it with atoms
// of its own. Each WM_DDE_EXECUTE is answered by a posted WM_DDE_ACK that
// hands the command block back (the client frees it). WM_DDE_TERMINATE is
// answered in kind and ends the conversation.
#include <windows.h>

#include <dde.h>

#include <cstdio>
#include <string>

namespace {

const char kMainClass[] = "KwilEmulator";
const char kConversationClass[] = "KwilEmulatorConversation";

// The emulator's main window: the names it answers and its log.
struct Emulator {
    std::string service;
    std::string topic;
    HWND log = nullptr;
    HFONT font = nullptr;
    int conversations = 0;
};

// One conversation: its client's window and the emulator it belongs to.
struct Conversation {
    HWND client;
    Emulator* emulator;
};

Emulator* EmulatorOf(HWND window) { return reinterpret_cast<Emulator*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }
Conversation* ConversationOf(HWND window)
{
    return reinterpret_cast<Conversation*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Log(Emulator* e, const std::string& line)
{
    LRESULT at = SendMessageA(e->log, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(e->log, LB_SETTOPINDEX, at, 0);
}

std::string AtomText(ATOM atom)
{
    char text[256] = "";
    if (atom)
        GlobalGetAtomNameA(atom, text, sizeof text);
    return text;
}

std::string Hex(const void* p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(p)));
    return text;
}

// -- Conversation window ------------------------------------------------------

LRESULT OnConversationCreate(HWND window, const CREATESTRUCTA* cs)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    return 0;
}

LRESULT OnExecute(HWND window, Conversation* c, HWND from, HGLOBAL commands)
{
    std::string text;
    // Any window may send an execute: read no further than its block.
    if (const char* p = static_cast<const char*>(GlobalLock(commands))) {
        const SIZE_T size = GlobalSize(commands);
        SIZE_T n = 0;
        while (n < size && p[n])
            ++n;
        text.assign(p, n);
        GlobalUnlock(commands);
    }
    Log(c->emulator, "EXECUTE   [" + text + "]  (" + std::to_string(text.size()) + " characters)");
    if (from != c->client)
        Log(c->emulator, "          from another window: " + Hex(from));
    // Positive acknowledgement; the block goes back to the client to free.
    PostMessageA(c->client, WM_DDE_ACK, reinterpret_cast<WPARAM>(window),
                 PackDDElParam(WM_DDE_ACK, 0x8000, reinterpret_cast<UINT_PTR>(commands)));
    return 0;
}

LRESULT OnTerminate(HWND window, Conversation* c)
{
    Log(c->emulator, "TERMINATE from " + Hex(c->client));
    PostMessageA(c->client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(window), 0);
    DestroyWindow(window);
    return 0;
}

LRESULT OnConversationDestroy(HWND window, Conversation* c)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    delete c;
    return 0;
}

LRESULT CALLBACK ConversationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return OnConversationCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    Conversation* c = ConversationOf(window);
    if (!c)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_DDE_EXECUTE: return OnExecute(window, c, reinterpret_cast<HWND>(wParam), reinterpret_cast<HGLOBAL>(lParam));
    case WM_DDE_TERMINATE: return OnTerminate(window, c);
    case WM_DESTROY: return OnConversationDestroy(window, c);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// -- Main window --------------------------------------------------------------

LRESULT OnCreate(HWND window, const CREATESTRUCTA* cs)
{
    auto* e = static_cast<Emulator*>(cs->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(e));
    e->log = CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
                           window, nullptr, cs->hInstance, nullptr);
    e->font = CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN,
                          "Courier New");
    SendMessageA(e->log, WM_SETFONT, reinterpret_cast<WPARAM>(e->font), FALSE);
    Log(e, "Emulator stand-in: service \"" + e->service + "\", topic \"" + e->topic + "\"");
    return 0;
}

LRESULT OnSize(Emulator* e, int width, int height)
{
    MoveWindow(e->log, 0, 0, width, height, TRUE);
    return 0;
}

// A client looks for a server: answer when the service and topic are ours
// (an empty one stands for any).
LRESULT OnInitiate(HWND window, Emulator* e, HWND client, ATOM service, ATOM topic)
{
    std::string s = AtomText(service), t = AtomText(topic);
    if ((service && lstrcmpiA(s.c_str(), e->service.c_str()) != 0) || (topic && lstrcmpiA(t.c_str(), e->topic.c_str()) != 0))
        return 0;
    Log(e, "INITIATE  service \"" + s + "\" topic \"" + t + "\" from " + Hex(client));
    auto* c = new Conversation{client, e};
    HWND conversation = CreateWindowA(kConversationClass, "", WS_POPUP, 0, 0, 0, 0, window, nullptr,
                                      GetModuleHandleA(nullptr), c);
    if (!conversation) {
        delete c;
        return 0;
    }
    ++e->conversations;
    SendMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(conversation),
                 MAKELPARAM(GlobalAddAtomA(e->service.c_str()), GlobalAddAtomA(e->topic.c_str())));
    return 0;
}

LRESULT OnDestroy(HWND window, Emulator* e)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DeleteObject(e->font);
    PostQuitMessage(0);
    return 0;
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    Emulator* e = EmulatorOf(window);
    if (!e)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: return OnSize(e, LOWORD(lParam), HIWORD(lParam));
    case WM_DDE_INITIATE:
        return OnInitiate(window, e, reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
    case WM_DESTROY: return OnDestroy(window, e);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterClasses(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainClass;
    if (!RegisterClassA(&wc))
        return false;
    wc.lpfnWndProc = ConversationProc;
    wc.lpszClassName = kConversationClass;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    Emulator emulator;
    char service[64] = "GLINK", topic[64] = "ORVA";
    if (commandLine && *commandLine)
        std::sscanf(commandLine, "%63s %63s", service, topic);
    emulator.service = service;
    emulator.topic = topic;
    if (!RegisterClasses(instance))
        return 1;
    HWND main = CreateWindowA(kMainClass, "GLINK - terminal emulator stand-in", WS_OVERLAPPEDWINDOW, 660, 20, 600,
                              260, nullptr, nullptr, instance, &emulator);
    if (!main)
        return 1;
    ShowWindow(main, show);
    UpdateWindow(main);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
