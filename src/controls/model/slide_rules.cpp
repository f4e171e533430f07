#include "controls/model/slide_rules.h"

#include <cstdio>

#include "controls/model/slide_extended.h"

namespace slide {

namespace {

constexpr SlideReply kDefault{true, 0};

SlideReply Result(std::int32_t result) { return SlideReply{false, result}; }

bool IsNavigationKey(std::uint32_t code)
{
    return code == 33 || code == 34 || code == 35 || code == 36 || code == 38 || code == 40;
}

// Puts the thumb where a drag would draw the value, keeping the grab offset
// of a held thumb.
void PlaceThumb(SlideEntry& entry)
{
    entry.thumbTop = ThumbTopForValue(entry.minimum, entry.maximum, entry.value) + entry.dragOffset;
}

} // namespace

void SlideCaption(const SlideEntry& entry, char* text, std::size_t size)
{
    if (entry.active)
        std::snprintf(text, size, "%d", static_cast<int>(entry.value));
    else
        std::snprintf(text, size, " ");
}

std::int32_t DragValue(std::int32_t minimum, std::int32_t maximum, std::int32_t distance)
{
    return minimum + DragSteps(distance, maximum - minimum);
}

std::int32_t ThumbTopForValue(std::int32_t minimum, std::int32_t maximum, std::int32_t value)
{
    if (value <= minimum)
        return kTopStop;
    if (value >= maximum)
        return kBottomStop;
    const std::int32_t travel = kBottomStop - kTopStop;
    for (std::int32_t distance = 0; distance < travel; ++distance)
        if (DragValue(minimum, maximum, distance) >= value)
            return kTopStop + distance;
    return kBottomStop;
}

SlideReply SlideCreate(SlideTable& table, SlideWindow window, SlidePlatform& platform)
{
    if (!table.Claim(window))
        return Result(-1); // table full: the window is not created
    platform.PostToParent(kSlnCreated);
    return Result(0);
}

SlideReply SlideDestroyed(SlideTable& table, SlideWindow window, SlidePlatform& platform)
{
    table.Release(window);
    platform.PostToParent(kSlnDestroyed);
    return Result(0);
}

void SlidePaint(SlideEntry* entry, SlidePlatform& platform)
{
    if (entry && !entry->held)
        platform.Draw(*entry);
}

SlideReply SlideKey(SlideEntry* entry, std::uint32_t code, SlidePlatform& platform)
{
    if (!entry)
        return kDefault;
    if (!entry->active && code != 27) {
        platform.Beep();
        return kDefault;
    }
    switch (code) {
    case 27: // Escape, also on an inactive slide
        platform.Destroy(); // frees the entry: do not touch it again
        return Result(1);
    case 33: entry->value -= 10; break;            // Page Up
    case 34: entry->value += 10; break;            // Page Down
    case 35: entry->value = entry->maximum; break; // End
    case 36: entry->value = entry->minimum; break; // Home
    case 38: entry->value -= 1; break;             // Up
    case 40: entry->value += 1; break;             // Down
    case 112: break;                               // F1: clamp and redraw only
    default: return Result(0);
    }
    if (entry->value < entry->minimum)
        entry->value = entry->minimum;
    if (entry->value > entry->maximum)
        entry->value = entry->maximum;
    PlaceThumb(*entry);
    platform.Draw(*entry);
    return Result(1);
}

SlideReply SlideKeyUp(SlideEntry* entry, std::uint32_t code, SlidePlatform& platform)
{
    if (!entry || !entry->active || !IsNavigationKey(code))
        return kDefault;
    platform.SendToParent(kSlnSettled, entry->value);
    return Result(1);
}

SlideReply SlideButtonDown(SlideEntry* entry, std::int16_t x, std::int16_t y, SlidePlatform& platform)
{
    if (platform.Minimized())
        return Result(0);
    platform.TakeFocusAndCapture();
    if (!entry)
        return kDefault;
    if (!entry->active) {
        platform.Beep();
        return kDefault; // the capture stays until the button is released
    }
    const std::int32_t top = entry->DrawnTop();
    if (x >= entry->thumbLeft && x <= entry->thumbLeft + 40 && y >= top && y <= top + 20) {
        entry->held = 1;
        entry->thumbTop = top;
        entry->dragOffset = 0;
        platform.Draw(*entry);
        // While held, the thumb top is the pointer's y (the drawn top plus
        // the grab offset), exactly as a drag step leaves it; so a release
        // without a move puts the thumb back where it was.
        entry->dragOffset = y - top;
        entry->thumbTop = y;
    }
    return Result(0);
}

SlideReply SlideMouseMove(SlideEntry* entry, bool buttonDown, std::int16_t, std::int16_t y,
                          SlidePlatform& platform)
{
    if (!entry)
        return kDefault;
    platform.SetPointer(entry->cursor);
    if (!buttonDown || !entry->held || !entry->active)
        return Result(0);
    entry->thumbTop = y;
    const std::int32_t distance = y - entry->dragOffset - kTopStop;
    entry->value = DragValue(entry->minimum, entry->maximum, distance);
    if (entry->value < entry->minimum) {
        entry->thumbTop = entry->dragOffset + kTopStop;
        entry->value = entry->minimum;
    } else if (entry->value >= entry->maximum) {
        entry->thumbTop = entry->dragOffset + kBottomStop;
        entry->value = entry->maximum;
    }
    platform.ShowPointer(false);
    platform.Draw(*entry);
    platform.ShowPointer(true);
    platform.SendToParent(kSlnTracking, entry->value);
    return Result(0);
}

SlideReply SlideButtonUp(SlideEntry* entry, SlidePlatform& platform)
{
    if (!platform.ReleaseHeldCapture())
        return Result(0);
    if (!entry || !entry->held)
        return Result(0);
    // A thumb still held when its slide was made inactive is let go as well,
    // or the slide would never paint again; only an active slide settles.
    entry->held = 0;
    entry->thumbTop = entry->DrawnTop();
    entry->dragOffset = 0;
    platform.Draw(*entry);
    if (entry->active)
        platform.SendToParent(kSlnSettled, entry->value);
    return Result(0);
}

SlideReply SlideCommand(SlideEntry* entry, std::uint32_t code, std::uint32_t lParam, SlidePlatform& platform)
{
    if (code == kSlmIdentify)
        return Result(kSlideIdentity);
    if (!entry)
        return Result(0);
    const std::int32_t low = static_cast<std::int32_t>(lParam & 0xFFFFu);
    const std::int32_t high = static_cast<std::int32_t>(lParam >> 16);
    switch (code) {
    case kSlmGetPos:
        return Result(entry->value);
    case kSlmSetRange:
        entry->minimum = low;
        entry->maximum = high;
        return Result(0);
    case kSlmSetPos: {
        const bool redraw = low != 0;
        if (redraw) {
            entry->held = 1; // the paint below only erases to the background
            platform.Invalidate(true);
            platform.UpdateNow();
        }
        entry->value = high; // not clamped
        PlaceThumb(*entry);
        if (redraw) {
            // The redraw ends a drag in progress: the thumb is let go where
            // it is now drawn, and its release will settle nothing.
            entry->held = 0;
            entry->thumbTop = entry->DrawnTop();
            entry->dragOffset = 0;
            platform.Draw(*entry);
        }
        return Result(0);
    }
    case kSlmGetRange:
        return Result(static_cast<std::int32_t>((static_cast<std::uint32_t>(entry->minimum) & 0xFFFFu) |
                                                ((static_cast<std::uint32_t>(entry->maximum) & 0xFFFFu) << 16)));
    case kSlmActivate:
        entry->active = 1;
        entry->cursor = SlideCursor::Thumb;
        platform.Invalidate(true);
        return Result(0);
    case kSlmInactivate:
        entry->active = 0;
        entry->cursor = SlideCursor::Thumb2;
        platform.Invalidate(true);
        return Result(0);
    default:
        return Result(0);
    }
}

} // namespace slide
