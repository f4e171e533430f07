#include "controls/model/slide_table.h"

namespace slide {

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
        entry = SlideEntry{};
        entry.window = window;
        entry.thumbLeft = kThumbLeft;
        entry.thumbTop = kTopStop;
        entry.value = 0;
        entry.dragOffset = 0;
        entry.held = 0;
        entry.minimum = 0;
        entry.maximum = 50;
        entry.active = 0;
        entry.cursor = SlideCursor::Thumb2;
        return &entry;
    }
    return nullptr;
}

bool SlideTable::Release(SlideWindow window)
{
    SlideEntry* entry = Find(window);
    if (!entry)
        return false;
    *entry = SlideEntry{};
    return true;
}

int SlideTable::InUse() const
{
    int n = 0;
    for (const SlideEntry& entry : entries_)
        n += entry.window != 0;
    return n;
}

} // namespace slide
