// Reads a fuzz input front to back as a script: small numbers, byte runs and
// texts. Past the end every read gives zeros, so every input is a script, and
// a seed can be written by hand in the order the harness reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Done() const { return at_ >= size_; }
    std::size_t Left() const { return at_ < size_ ? size_ - at_ : 0; }

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t U16()
    {
        std::uint16_t lo = Byte();
        return static_cast<std::uint16_t>(lo | Byte() << 8);
    }
    std::uint32_t U32()
    {
        std::uint32_t lo = U16();
        return lo | static_cast<std::uint32_t>(U16()) << 16;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // Exactly n bytes into out, zeros past the end of the input.
    void Fill(void* out, std::size_t n)
    {
        std::size_t have = Left() < n ? Left() : n;
        if (have)
            std::memcpy(out, data_ + at_, have);
        std::memset(static_cast<std::uint8_t*>(out) + have, 0, n - have);
        at_ += have;
    }
    // A run of bytes: a length byte, then that many (fewer at the end).
    std::vector<std::uint8_t> Run()
    {
        std::size_t n = Byte();
        if (n > Left())
            n = Left();
        std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }
    std::string Text()
    {
        std::vector<std::uint8_t> r = Run();
        return std::string(r.begin(), r.end());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Stops the run with a message: libFuzzer records the input as a finding.
#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)
