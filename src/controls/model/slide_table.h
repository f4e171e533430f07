// The process's table of slides: every slide's state lives in one entry,
// found by its window; there are no window or class extra bytes.
#pragma once

#include <cstdint>

namespace kwil::controls::slide {

// A window as the model sees it: an opaque nonzero number.
using SlideWindow = std::uintptr_t;

// Which pointer shows over the slide: "THUMB" (active) or "THUMB2" (inactive).
enum class SlideCursor : std::uint8_t { Thumb, Thumb2 };

constexpr int kSlideTableSize = 20;
constexpr std::int32_t kThumbLeft = 5;
constexpr std::int32_t kTopStop = 12;     // drawn thumb top of the minimum
constexpr std::int32_t kBottomStop = 112; // drawn thumb top of the maximum

struct SlideEntry {
    SlideWindow window;      // 0: free
    std::int32_t thumbLeft;
    std::int32_t thumbTop;   // plus the drag offset while the thumb is held
    std::int32_t value;
    std::int32_t dragOffset; // pointer y at the grab minus the thumb top; 0 unless held
    std::uint8_t held;       // while set, a paint draws nothing
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t active;     // 1 active, 0 inactive
    SlideCursor cursor;

    std::int32_t DrawnTop() const { return thumbTop - dragOffset; }
};

class SlideTable {
public:
    // The entry of `window` (linear search from the first), or null.
    SlideEntry* Find(SlideWindow window);
    // Claims the first free entry for a new slide: inactive, range 0..50,
    // value 0, thumb at its top stop. Null when all entries are in use.
    SlideEntry* Claim(SlideWindow window);
    // Frees the entry of `window`; false when it had none.
    bool Release(SlideWindow window);

private:
    SlideEntry entries_[kSlideTableSize] = {};
};

} // namespace kwil::controls::slide
