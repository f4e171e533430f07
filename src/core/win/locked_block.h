// The dialogs' working texts and results live in global blocks, as the
// client's contract has them (movable, zero-filled, locked while in use); a
// block taken this way cannot be left allocated on an early return.
#pragma once

#include <windows.h>

#include "core/win/core.h"

namespace kwil::core::win {

// Freed when it goes out of scope, unless released to the caller.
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
