// MyHelp: a help window for a dialog's topic, shown beside the dialog while
// the dialog stays in use. The window lives on a thread of its own, so it
// answers while the caller sits in a modal loop and is never mistaken for one
// of the caller's windows; it closes itself when its owner goes. One help
// window at a time: a new topic replaces the text of the open one.
#include "cordex.h"
#include "help_texts.h"
#include "kwil_link.h"

namespace {
const wchar_t kClass[] = L"CordexHelp";
const UINT kShowTopic = WM_APP + 1; // shows g_pending
const UINT_PTR kOwnerTimer = 1;
const int kTextId = 100;

struct Request {
    DWORD topic;
    HWND owner;
    int language;
};

CRITICAL_SECTION g_lock;
HWND g_help = nullptr; // the open help window, owned by the help thread
// The latest topic asked for. The message carries no pointer: a busy help
// window takes a message after its sender stopped waiting.
Request g_pending = {};

struct Start {
    Request request;
    HANDLE ready;
    HWND window;
    HDESK desktop; // the caller's: help shows where the caller's windows are
};

// Sets a window's text from UTF-8 (in a block of the process heap, as long
// as the text needs).
bool SetTextUtf8(HWND window, const char* utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    wchar_t* wide = n > 0 ? static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, n * sizeof(wchar_t))) : nullptr;
    if (!wide) {
        SetWindowTextW(window, L"");
        return false;
    }
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, n);
    SetWindowTextW(window, wide);
    HeapFree(GetProcessHeap(), 0, wide);
    return true;
}

// The help window's one piece of state: the window whose help it shows
// (ShowTopic keeps it in the user data), watched so that help goes with it.
HWND OwnerOf(HWND help) { return reinterpret_cast<HWND>(GetWindowLongPtrW(help, GWLP_USERDATA)); }
void KeepOwner(HWND help, HWND owner) { SetWindowLongPtrW(help, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner)); }

// False when there was no memory for the texts (the window is not shown).
bool ShowTopic(HWND help, const Request& r)
{
    bool french = r.language == 2;
    const HelpTopic* topic = FindHelpTopic(r.topic, r.language);
    char title[256];
    char missing[64];
    const char* body = missing;
    if (topic) {
        lstrcpyA(title, french ? "Aide - " : "Help - ");
        lstrcpynA(title + lstrlenA(title), topic->title, static_cast<int>(sizeof title) - lstrlenA(title));
        body = topic->body;
    } else {
        wsprintfA(missing, french ? "Pas d'aide pour le sujet %lu" : "No help for topic %lu", r.topic);
        lstrcpyA(title, french ? "Aide - Visual ORVA" : "Help - Visual ORVA");
    }
    if (!SetTextUtf8(help, title) || !SetTextUtf8(GetDlgItem(help, kTextId), body))
        return false; // an empty window is no help shown
    KeepOwner(help, r.owner);

    // Beside the owner's top-level window when there is room, else where it is.
    HWND top = r.owner ? GetAncestor(r.owner, GA_ROOT) : nullptr;
    RECT owner;
    if (top && GetWindowRect(top, &owner)) {
        RECT self;
        GetWindowRect(help, &self);
        int width = self.right - self.left;
        int x = owner.right + width <= GetSystemMetrics(SM_CXSCREEN) ? owner.right : owner.left;
        SetWindowPos(help, HWND_TOP, x, owner.top, 0, 0, SWP_NOSIZE);
    }
    ShowWindow(help, SW_SHOWNORMAL);
    BringWindowToTop(help);
    return true;
}

LRESULT OnCreate(HWND help, const CREATESTRUCTW* cs)
{
    if (!cs)
        return -1; // no creation record: no window
    HWND text = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                0, 0, 0, 0, help, reinterpret_cast<HMENU>(kTextId), cs->hInstance, nullptr);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    SetTimer(help, kOwnerTimer, 500, nullptr);
    return 0;
}

LRESULT OnSize(HWND help, int width, int height)
{
    MoveWindow(GetDlgItem(help, kTextId), 0, 0, width, height, TRUE);
    return 0;
}

LRESULT OnSetFocus(HWND help)
{
    SetFocus(GetDlgItem(help, kTextId));
    return 0;
}

// The latest topic asked for; 1 tells MyHelp it is shown, 0 that it could
// not be (no memory).
LRESULT OnShowTopic(HWND help)
{
    EnterCriticalSection(&g_lock);
    Request request = g_pending;
    LeaveCriticalSection(&g_lock);
    return ShowTopic(help, request) ? 1 : 0;
}

LRESULT OnTimer(HWND help, UINT_PTR timer)
{
    HWND owner = OwnerOf(help);
    if (timer == kOwnerTimer && owner && !IsWindow(owner))
        DestroyWindow(help);
    return 0;
}

LRESULT OnDestroy(HWND help)
{
    EnterCriticalSection(&g_lock);
    if (g_help == help)
        g_help = nullptr;
    LeaveCriticalSection(&g_lock);
    PostQuitMessage(0);
    return 0;
}

LRESULT CALLBACK HelpProc(HWND help, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(help, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_SIZE: return OnSize(help, LOWORD(lParam), HIWORD(lParam));
    case WM_SETFOCUS: return OnSetFocus(help);
    case kShowTopic: return OnShowTopic(help);
    case WM_TIMER: return OnTimer(help, wParam);
    case WM_DESTROY: return OnDestroy(help);
    default: return DefWindowProcW(help, message, wParam, lParam);
    }
}

DWORD WINAPI HelpThread(LPVOID parameter)
{
    Start* start = static_cast<Start*>(parameter);
    if (start->desktop)
        SetThreadDesktop(start->desktop);
    HINSTANCE instance = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&HelpProc), &instance);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HelpProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc); // a second thread finds it registered
    HWND help = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                360, 300, nullptr, nullptr, instance, nullptr);
    if (help) {
        EnterCriticalSection(&g_lock);
        g_help = help;
        LeaveCriticalSection(&g_lock);
        if (!ShowTopic(help, start->request)) {
            DestroyWindow(help); // forgets itself as the open help window
            help = nullptr;
        }
    }
    start->window = help;
    SetEvent(start->ready); // `start` belongs to the caller from here on
    if (!help)
        return 0;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && IsWindow(help)) {
            DestroyWindow(help);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
} // namespace

void InitHelp() { InitializeCriticalSection(&g_lock); }

extern "C" int WINAPI MyHelp(HWND owner, DWORD topic)
{
    Request request = {topic, owner, CurrentLanguage()};
    EnterCriticalSection(&g_lock);
    g_pending = request;
    HWND help = g_help;
    LeaveCriticalSection(&g_lock);
    DWORD_PTR shown = 0;
    // An answer of 0: the window could not show the topic (no memory).
    if (help && SendMessageTimeoutW(help, kShowTopic, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 500, &shown))
        return shown ? 1 : 0;
    // A help window too busy to answer shows the topic once it is free: a
    // second one would break "one at a time".
    if (help && IsWindow(help))
        return 1;

    // The help thread runs code of this module: keep the module loaded.
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&HelpProc), &self);
    Start start = {request, CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr,
                   GetThreadDesktop(GetCurrentThreadId())};
    if (!start.ready)
        return 0;
    HANDLE thread = CreateThread(nullptr, 0, HelpThread, &start, 0, nullptr);
    if (thread) {
        WaitForSingleObject(start.ready, INFINITE); // the thread reads `start` until then
        CloseHandle(thread);
    }
    CloseHandle(start.ready);
    return start.window ? 1 : 0;
}
