#include "controls/model/slide_rules.h"

#include <cstdio>

#include "controls/model/slide_extended.h"

namespace kwil::controls::slide {

namespace {

Outcome Result(std::int32_t result)
{
    Outcome out;
    out.result = result;
    return out;
}

Outcome Default()
{
    Outcome out;
    out.defaultProcessing = true;
    return out;
}

bool IsNavigationKey(std::uint32_t code)
{
    switch (code) {
    case kPageUp: case kPageDown: case kEnd: case kHome: case kUp: case kDown: return true;
    default: return false;
    }
}

// Puts the thumb where a drag would draw the value, keeping the grab offset
// of a held thumb.
void PlaceThumb(SlideEntry& entry)
{
    entry.thumbTop = ThumbTopForValue(entry.minimum, entry.maximum, entry.value) + entry.dragOffset;
}

// Ends a drag: the thumb stays where it is drawn.
void LetGo(SlideEntry& entry)
{
    entry.held = 0;
    entry.thumbTop = entry.DrawnTop();
    entry.dragOffset = 0;
}

// The pointer follows the state; the whole window is redrawn.
Outcome SetActive(SlideEntry& entry, bool active)
{
    entry.active = active ? 1 : 0;
    entry.cursor = active ? SlideCursor::Thumb : SlideCursor::Thumb2;
    Outcome out;
    out.invalidate = true;
    return out;
}

} // namespace

void Caption(const SlideEntry& entry, char* text, std::size_t size)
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

Outcome Create(SlideTable& table, SlideWindow window)
{
    if (!table.Claim(window))
        return Result(-1); // table full: the window is not created
    Outcome out;
    out.post = kSlnCreated;
    return out;
}

Outcome Destroyed(SlideTable& table, SlideWindow window)
{
    table.Release(window);
    Outcome out;
    out.post = kSlnDestroyed; // also for a slide whose creation failed
    return out;
}

Outcome Paint(const SlideEntry& entry)
{
    Outcome out;
    out.draw = !entry.held;
    return out;
}

Outcome KeyDown(SlideEntry& entry, std::uint32_t code)
{
    if (!entry.active && code != kEscape) {
        Outcome out = Default();
        out.beep = true;
        return out;
    }
    switch (code) {
    case kEscape: { // also on an inactive slide
        Outcome out = Result(1);
        out.destroy = true;
        return out;
    }
    case kPageUp: entry.value -= 10; break;
    case kPageDown: entry.value += 10; break;
    case kEnd: entry.value = entry.maximum; break;
    case kHome: entry.value = entry.minimum; break;
    case kUp: entry.value -= 1; break;
    case kDown: entry.value += 1; break;
    case kF1: break; // clamp and redraw only
    default: return Result(0);
    }
    if (entry.value < entry.minimum)
        entry.value = entry.minimum;
    if (entry.value > entry.maximum)
        entry.value = entry.maximum;
    PlaceThumb(entry);
    Outcome out = Result(1);
    out.draw = true;
    return out;
}

Outcome KeyUp(const SlideEntry& entry, std::uint32_t code)
{
    if (!entry.active || !IsNavigationKey(code))
        return Default();
    Outcome out = Result(1);
    out.send = {kSlnSettled, entry.value};
    return out;
}

Outcome ButtonDown(SlideEntry& entry, bool minimized, std::int16_t x, std::int16_t y)
{
    if (minimized)
        return Result(0);
    if (!entry.active) {
        Outcome out = Default(); // the capture stays until the button is released
        out.focusAndCapture = true;
        out.beep = true;
        return out;
    }
    Outcome out = Result(0);
    out.focusAndCapture = true;
    const std::int32_t top = entry.DrawnTop();
    if (x >= entry.thumbLeft && x <= entry.thumbLeft + 40 && y >= top && y <= top + 20) {
        entry.held = 1;
        // While held, the thumb top is the pointer's y (the drawn top plus
        // the grab offset), exactly as a drag step leaves it; so a release
        // without a move puts the thumb back where it was. It is drawn
        // where it stands.
        entry.dragOffset = y - top;
        entry.thumbTop = y;
        out.draw = true;
    }
    return out;
}

Outcome MouseMove(SlideEntry& entry, bool buttonDown, std::int16_t y)
{
    Outcome out = Result(0);
    out.setPointer = true; // on every move, button down or not
    if (!buttonDown || !entry.held || !entry.active)
        return out;
    entry.thumbTop = y;
    const std::int32_t distance = y - entry.dragOffset - kTopStop;
    entry.value = DragValue(entry.minimum, entry.maximum, distance);
    if (entry.value < entry.minimum) {
        entry.thumbTop = entry.dragOffset + kTopStop;
        entry.value = entry.minimum;
    } else if (entry.value >= entry.maximum) {
        entry.thumbTop = entry.dragOffset + kBottomStop;
        entry.value = entry.maximum;
    }
    out.draw = true;
    out.hidePointer = true;
    out.send = {kSlnTracking, entry.value};
    return out;
}

Outcome ButtonUp(SlideEntry& entry, bool holdsCapture)
{
    Outcome out = Result(0);
    if (!holdsCapture)
        return out;
    out.releaseCapture = true;
    if (!entry.held)
        return out;
    // A thumb still held when its slide was made inactive is let go as well,
    // or the slide would never paint again; only an active slide settles.
    LetGo(entry);
    out.draw = true;
    if (entry.active)
        out.send = {kSlnSettled, entry.value};
    return out;
}

std::int32_t Position(const SlideEntry& entry) { return entry.value; }

void SetRange(SlideEntry& entry, std::uint16_t minimum, std::uint16_t maximum)
{
    entry.minimum = minimum;
    entry.maximum = maximum;
}

std::int32_t PackedRange(const SlideEntry& entry)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(entry.minimum) & 0xFFFFu) |
                                     ((static_cast<std::uint32_t>(entry.maximum) & 0xFFFFu) << 16));
}

Outcome Activate(SlideEntry& entry) { return SetActive(entry, true); }

Outcome Inactivate(SlideEntry& entry) { return SetActive(entry, false); }

Outcome BeginRedraw(SlideEntry& entry)
{
    entry.held = 1; // the paint only erases to the background
    Outcome out;
    out.invalidate = true;
    out.updateNow = true;
    return out;
}

Outcome SetPosition(SlideEntry& entry, std::uint16_t value, bool redraw)
{
    entry.value = value; // not clamped
    PlaceThumb(entry);
    Outcome out;
    if (redraw) {
        // The redraw ends a drag in progress: the thumb is let go where it
        // is now drawn, and its release will settle nothing.
        LetGo(entry);
        out.draw = true;
    }
    return out;
}

} // namespace kwil::controls::slide
