// Caller buffers and records that end exactly where a page ends, with an
// inaccessible page behind them: a library that reads or writes one byte
// past what it was given faults at once, and the program stops with the
// address and the block it ran past.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <new>

class GuardedBlock {
public:
    // size bytes (at least 1 is reserved), the last one just before the
    // inaccessible page; the bytes are filled with `fill`.
    explicit GuardedBlock(std::size_t size, unsigned char fill = 0xCC, const char* what = "block");
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    bool ok() const { return base_ != nullptr; }
    unsigned char* data() const { return data_; }
    char* chars() const { return reinterpret_cast<char*>(data_); }
    std::size_t size() const { return size_; }
    // Whether every byte still holds the fill (nothing written).
    bool untouched() const;

private:
    void* base_ = nullptr;
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    unsigned char fill_;
};

// A record of type T at the end of a page, zero-filled before construction.
template <class T>
class Guarded {
public:
    explicit Guarded(const char* what = "record") : block_(sizeof(T), 0, what) { ptr_ = new (block_.data()) T(); }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    bool ok() const { return block_.ok(); }

private:
    GuardedBlock block_;
    T* ptr_;
};

// A text with its terminator as the last byte before the guard page.
class GuardedText {
public:
    explicit GuardedText(const char* text)
        : block_(std::strlen(text) + 1, 0, "text")
    {
        std::memcpy(block_.data(), text, block_.size());
    }
    char* get() const { return block_.chars(); }

private:
    GuardedBlock block_;
};
