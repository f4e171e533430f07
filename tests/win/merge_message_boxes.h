// Closes the message boxes this thread opens while it lives, and keeps their
// captions and texts. Runs on a ModalDriver's ticks but finds the box itself:
// while a box opens, Wine creates further hidden top-level windows (IME,
// OleMainThreadWndClass) after it, so the newest window is not the box.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "modal_driver.h"

class MessageBoxCloser {
public:
    struct Box {
        std::string caption;
        std::string text;
        HWND owner = nullptr;
        int buttons = 0;  // push buttons shown
    };

    explicit MessageBoxCloser(int ticks = 200)
    {
        for (int i = 0; i < ticks; ++i)
            driver_.then([this](HWND) { CloseOpenBoxes(); });
    }
    const std::vector<Box>& boxes() const { return boxes_; }

private:
    void CloseOpenBoxes()
    {
        EnumThreadWindows(GetCurrentThreadId(), &MessageBoxCloser::Visit, reinterpret_cast<LPARAM>(this));
    }

    static BOOL CALLBACK Visit(HWND window, LPARAM self)
    {
        auto* closer = reinterpret_cast<MessageBoxCloser*>(self);
        if (ClassOf(window) != "#32770" || !IsWindowVisible(window))
            return TRUE;
        for (HWND seen : closer->closed_)
            if (seen == window)
                return TRUE;
        char caption[256] = {};
        char text[1024] = {};
        GetWindowTextA(window, caption, sizeof caption);
        GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        Box box{caption, text, GetWindow(window, GW_OWNER), 0};
        for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (lstrcmpiA(ClassOf(c).c_str(), "Button") == 0 && IsWindowVisible(c))
                ++box.buttons;
        closer->boxes_.push_back(box);
        closer->closed_.push_back(window);
        PostClick(window, IDOK);
        return TRUE;
    }

    ModalDriver driver_;
    std::vector<Box> boxes_;
    std::vector<HWND> closed_;
};
