/*
 * Keeps the slide records in a fixed array in which window 0 marks a free entry: Claim fills the
 * first such entry, Find looks it up by window, and Release zeroes it so that a later Claim can
 * reuse it.
 */
#include "controls/model/slide_table.h"

namespace kwil::controls::slide {

SlideEntry* SlideTable::Find(SlideWindow window)
{
    if (window == 0)
        return nullptr; // never hand out a free entry
    for (SlideEntry& entry : entries_)
        if (entry.window == window)
            return &entry;
    return nullptr;
}

SlideEntry* SlideTable::Claim(SlideWindow window)
{
    if (window == 0)
        return nullptr;
    for (SlideEntry& entry : entries_) {
        if (entry.window != 0)
            continue;
        entry = SlideEntry{}; // value 0, not held, no drag offset, inactive
        entry.window = window;
        entry.thumbLeft = kThumbLeft;
        entry.thumbTop = kTopStop;
        entry.maximum = 50;
        entry.cursor = SlideCursor::Thumb2;
        return &entry;
    }
    return nullptr;
}

bool SlideTable::Release(SlideWindow window)
{
    // Find answers null for window 0, so releasing 0 returns false and touches no entry.
    SlideEntry* entry = Find(window);
    if (!entry)
        return false;
    *entry = SlideEntry{};
    return true;
}

} // namespace kwil::controls::slide
