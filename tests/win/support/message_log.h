// A log of the messages this thread's windows receive, in the order they
// arrive: sent ones as the window procedure is entered, posted ones as the
// message loop takes them. Tests compare the lines of one window against an
// expected sequence, as the platform's own conformance tests do.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};

class MessageLog {
public:
    // Logs the messages in `messages` (all of them when empty).
    explicit MessageLog(std::set<UINT> messages = {});
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void clear();
    const std::vector<LoggedMessage>& messages() const { return log_; }
    // The log of one window as lines such as "posted WM_COMMAND 761 0" (the
    // message's name where known, wParam's low and high word), in order.
    std::vector<std::string> lines(HWND window) const;

private:
    static LRESULT CALLBACK OnSent(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OnPosted(int code, WPARAM wParam, LPARAM lParam);
    void Add(const LoggedMessage& m);

    std::set<UINT> filter_;
    std::vector<LoggedMessage> log_;
    HHOOK sent_ = nullptr;
    HHOOK posted_ = nullptr;
};

// A line as MessageLog::lines writes it.
std::string MessageLine(bool posted, UINT message, WPARAM wParam);
