// The working block that a settings dialog keeps as its user value: the
// dialog holds the handle for its whole life and locks the block only while
// a handler works on it. The lock does not own the block.
#pragma once

#include <windows.h>

namespace kwil::settings::win {

inline void SetUserBlock(HWND dialog, HGLOBAL block) { SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(block)); }
inline HGLOBAL UserBlockOf(HWND dialog) { return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Locks the dialog's block for one handler; false when there is none or it
// cannot be locked.
class UserBlockLock {
public:
    explicit UserBlockLock(HWND dialog) : handle_(UserBlockOf(dialog))
    {
        data_ = handle_ ? static_cast<unsigned char*>(GlobalLock(handle_)) : nullptr;
    }
    ~UserBlockLock()
    {
        if (data_)
            GlobalUnlock(handle_);
    }
    UserBlockLock(const UserBlockLock&) = delete;
    UserBlockLock& operator=(const UserBlockLock&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    unsigned char* data() const { return data_; }
    HGLOBAL handle() const { return handle_; }

private:
    HGLOBAL handle_;
    unsigned char* data_;
};

} // namespace kwil::settings::win
