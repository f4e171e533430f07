/*
 * Runs queued steps against a thread's dialogs while a modal loop has control. The hook records
 * top-level windows as they are created, and each timer tick picks the newest usable one and hands
 * it to the next step. Both callbacks reach the driver through one global pointer, so only one
 * driver should exist at a time, and the thread must dispatch messages for steps to run.
 */
#include "modal_driver.h"

namespace {
ModalDriver* g_active = nullptr;
}

ModalDriver::ModalDriver()
{
    g_active = this;
    hook_ = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    // A timer without a window is delivered through the thread's message queue, so a dialog's own
    // modal loop dispatches it.
    timer_ = SetTimer(nullptr, 0, 30, Tick);
}

ModalDriver::~ModalDriver()
{
    if (timer_)
        KillTimer(nullptr, timer_);
    if (hook_)
        UnhookWindowsHookEx(hook_);
    g_active = nullptr;
}

ModalDriver& ModalDriver::then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

LRESULT CALLBACK ModalDriver::CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (g_active && code == HCBT_CREATEWND) {
        auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        // Child windows, such as a dialog's controls, are left out.
        if (!(create->lpcs->style & WS_CHILD)) {
            HWND window = reinterpret_cast<HWND>(wParam);
            g_active->windows_.push_back(window);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            g_active->classes_.push_back(name);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

HWND ModalDriver::current() const
{
    // Searches from the newest back. Destroyed windows stay in the list and are skipped here, as
    // is an owner disabled by its modal dialog.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (IsWindow(*it) && IsWindowEnabled(*it) && IsWindowVisible(*it))
            return *it;
    return nullptr;
}

void CALLBACK ModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    ModalDriver* self = g_active;
    // A step that pumps messages must not run the next step inside itself.
    if (!self || self->busy_ || self->ran_ >= static_cast<int>(self->steps_.size()))
        return;
    HWND window = self->current();
    if (!window)
        return;
    // A message box: remember its text.
    if (ClassOf(window) == "#32770") {
        char text[512] = {};
        // Ordinary dialogs share this class, so text is stored only if the control with this id
        // yields some.
        if (GetDlgItemTextA(window, 0xFFFF, text, sizeof text) > 0)
            self->messages_.push_back(text);
    }
    // Copied and counted before the call, so a step may add further steps even if the vector then
    // reallocates.
    Step step = self->steps_[self->ran_++];
    self->busy_ = true;
    step(window);
    self->busy_ = false;
}

void TypeText(HWND dialog, int id, const char* text)
{
    HWND control = GetDlgItem(dialog, id);
    SetWindowTextA(control, text);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(control));
}

void ClickButton(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // BM_SETCHECK does not notify the parent, hence the separate command.
    SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void PostClick(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string ControlText(HWND dialog, int id)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}
