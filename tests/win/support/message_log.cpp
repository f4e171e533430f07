/*
 * Records messages through two hooks on the creating thread: one sees a message as it is sent to a
 * window, the other as it is taken off the queue. The hook procedures are static, so they reach
 * the log through one global pointer; the newest log takes it over, and the end of a log clears
 * it. Add drops what the filter does not name, and lines() later turns one window's entries into
 * text.
 */
#include "message_log.h"

namespace {
MessageLog* g_log = nullptr;

const char* NameOf(UINT message)
{
    switch (message) {
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case EM_LIMITTEXT: return "EM_LIMITTEXT";
    case EM_SETSEL: return "EM_SETSEL";
    default: return nullptr;
    }
}
} // namespace

MessageLog::MessageLog(std::set<UINT> messages) : filter_(std::move(messages))
{
    // Set before the hooks, so the first message they see finds its log.
    g_log = this;
    sent_ = SetWindowsHookExA(WH_CALLWNDPROC, OnSent, nullptr, GetCurrentThreadId());
    posted_ = SetWindowsHookExA(WH_GETMESSAGE, OnPosted, nullptr, GetCurrentThreadId());
}

MessageLog::~MessageLog()
{
    if (sent_)
        UnhookWindowsHookEx(sent_);
    if (posted_)
        UnhookWindowsHookEx(posted_);
    g_log = nullptr;
}

void MessageLog::clear() { log_.clear(); }

void MessageLog::Add(const LoggedMessage& m)
{
    if (filter_.empty() || filter_.count(m.message))
        log_.push_back(m);
}

LRESULT CALLBACK MessageLog::OnSent(int code, WPARAM wParam, LPARAM lParam)
{
    if (g_log && code == HC_ACTION) {
        auto* m = reinterpret_cast<CWPSTRUCT*>(lParam);
        g_log->Add({m->hwnd, m->message, m->wParam, m->lParam, false});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MessageLog::OnPosted(int code, WPARAM wParam, LPARAM lParam)
{
    // Only messages taken off the queue: a peek that leaves them counts not.
    if (g_log && code == HC_ACTION && wParam == PM_REMOVE) {
        auto* m = reinterpret_cast<MSG*>(lParam);
        g_log->Add({m->hwnd, m->message, m->wParam, m->lParam, true});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string MessageLine(bool posted, UINT message, WPARAM wParam)
{
    std::string line = posted ? "posted " : "sent ";
    const char* name = NameOf(message);
    // A message without a name is written in hex, at least four digits: 15 becomes 0x000F.
    line += name ? name : "0x" + [&] { char b[16]; wsprintfA(b, "%04X", message); return std::string(b); }();
    // For a WM_COMMAND the low word is the control's id and the high word its notification code.
    line += " " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam));
    return line;
}

std::vector<std::string> MessageLog::lines(HWND window) const
{
    std::vector<std::string> out;
    for (const LoggedMessage& m : log_)
        if (m.window == window)
            out.push_back(MessageLine(m.posted, m.message, m.wParam));
    return out;
}
