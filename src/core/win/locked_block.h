// A working block as the dialogs use them: movable, zero-filled, locked
// while in use and freed when it goes out of scope, unless handed over.
#pragma once

#include <windows.h>

#include "core/win/core.h"

namespace kwil::core::win {

// A locked, zero-filled global block, freed when it goes out of scope unless
// released to the caller.
class LockedBlock {
public:
    explicit LockedBlock(SIZE_T size) : handle_(AllocZeroBlock(size))
    {
        if (handle_ && !(data_ = static_cast<char*>(GlobalLock(handle_)))) {
            GlobalFree(handle_);
            handle_ = nullptr;
        }
    }
    ~LockedBlock()
    {
        if (handle_) {
            GlobalUnlock(handle_);
            GlobalFree(handle_);
        }
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    char* data() const { return data_; }
    // Unlocks the block and hands it over.
    HGLOBAL release()
    {
        HGLOBAL handle = handle_;
        GlobalUnlock(handle_);
        handle_ = nullptr;
        return handle;
    }

private:
    HGLOBAL handle_;
    char* data_ = nullptr;
};

} // namespace kwil::core::win
