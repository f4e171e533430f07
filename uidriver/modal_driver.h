// Drives modal dialogs (and the message boxes they open) from inside the
// modal loop, as a user would: a thread timer runs one step per tick against
// the newest visible, enabled top-level window of this thread, which a
// WH_CBT hook tracks.
// Steps should *post* a final click (PostClick), so that a message box the
// dialog opens in response can be handled by the next step.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ModalDriver {
public:
    using Step = std::function<void(HWND window)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Adds a step; it runs when a new top-level window exists and the
    // previous step has run.
    ModalDriver& then(Step step);
    // Steps run so far.
    int stepsRun() const { return ran_; }
    // Every top-level window created while the driver was alive: class names.
    const std::vector<std::string>& windowClasses() const { return classes_; }
    // Texts of message boxes seen (their static text 0xFFFF).
    const std::vector<std::string>& messageTexts() const { return messages_; }

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    HWND current() const;

    std::vector<Step> steps_;
    std::vector<HWND> windows_;
    std::vector<std::string> classes_;
    std::vector<std::string> messages_;
    int ran_ = 0;
    bool busy_ = false;
    HHOOK hook_ = nullptr;
    UINT_PTR timer_ = 0;
};

// Sets a control's text and sends the command that typing would send.
void TypeText(HWND dialog, int id, const char* text);
// Checks a button and sends BN_CLICKED, as a click does.
void ClickButton(HWND dialog, int id);
// Posts a click on a button (the dialog handles it after this step returns).
void PostClick(HWND dialog, int id);
// Text of a control.
std::string ControlText(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);
// The class name of a window.
std::string ClassOf(HWND window);
