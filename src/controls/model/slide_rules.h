// The slide's rules: keys, mouse, commands and notifications, written against
// a small platform interface so that they run (and are tested) without
// windows. The window procedure maps its messages to these handlers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controls/model/slide_table.h"

namespace slide {

// Commands to a slide: message WM_USER, code in wParam.
constexpr std::uint32_t kSlmGetPos = 1201;
constexpr std::uint32_t kSlmSetRange = 1202;
constexpr std::uint32_t kSlmSetPos = 1204;
constexpr std::uint32_t kSlmGetRange = 1205;
constexpr std::uint32_t kSlmIdentify = 1206;
constexpr std::uint32_t kSlmActivate = 1207;
constexpr std::uint32_t kSlmInactivate = 1208;
// Notifications to the parent: message WM_USER, code in wParam.
constexpr std::uint32_t kSlnSettled = 1203;
constexpr std::uint32_t kSlnTracking = 1207; // same number as kSlmActivate
constexpr std::uint32_t kSlnCreated = 1209;
constexpr std::uint32_t kSlnDestroyed = 1210;
// A slide's answer to kSlmIdentify.
constexpr std::int32_t kSlideIdentity = -11;

// What the rules ask of the window system, for one slide.
class SlidePlatform {
public:
    virtual ~SlidePlatform() = default;
    // Slot at the origin, thumb at (thumbLeft, DrawnTop()), caption SlideCaption.
    virtual void Draw(const SlideEntry& entry) = 0;
    virtual void Beep() = 0;
    virtual void Invalidate(bool erase) = 0;
    virtual void UpdateNow() = 0;
    virtual void ShowPointer(bool show) = 0;
    virtual void SetPointer(SlideCursor cursor) = 0;
    virtual void SendToParent(std::uint32_t code, std::int32_t value) = 0;
    virtual void PostToParent(std::uint32_t code) = 0;
    virtual void Destroy() = 0;
    virtual bool Minimized() = 0;
    virtual void TakeFocusAndCapture() = 0;
    // Releases the mouse capture if this slide holds it; false when it did not.
    virtual bool ReleaseHeldCapture() = 0;
};

// A handler's answer: either default processing, or this result.
struct SlideReply {
    bool defaultProcessing;
    std::int32_t result;
};

// The caption: the value in decimal while active, one blank while inactive.
void SlideCaption(const SlideEntry& entry, char* text, std::size_t size);

// Drawn thumb top for a value set by a key or kSlmSetPos: the first pixel row
// at which a drag reads that value (so a drag there reads it back), 12 at or
// below the minimum, 112 at or above the maximum.
std::int32_t ThumbTopForValue(std::int32_t minimum, std::int32_t maximum, std::int32_t value);
// The value a drag reads with the drawn thumb top `distance` rows below the top stop.
std::int32_t DragValue(std::int32_t minimum, std::int32_t maximum, std::int32_t distance);

SlideReply SlideCreate(SlideTable& table, SlideWindow window, SlidePlatform& platform);
SlideReply SlideDestroyed(SlideTable& table, SlideWindow window, SlidePlatform& platform);
// A paint: draws unless the thumb is held.
void SlidePaint(SlideEntry* entry, SlidePlatform& platform);
// Key press and typed character (both compare the code with the key numbers).
SlideReply SlideKey(SlideEntry* entry, std::uint32_t code, SlidePlatform& platform);
SlideReply SlideKeyUp(SlideEntry* entry, std::uint32_t code, SlidePlatform& platform);
SlideReply SlideButtonDown(SlideEntry* entry, std::int16_t x, std::int16_t y, SlidePlatform& platform);
SlideReply SlideMouseMove(SlideEntry* entry, bool buttonDown, std::int16_t x, std::int16_t y,
                          SlidePlatform& platform);
SlideReply SlideButtonUp(SlideEntry* entry, SlidePlatform& platform);
// A command (WM_USER with code in wParam). The entry may be null: the
// identity is answered before the lookup, everything else then answers 0.
SlideReply SlideCommand(SlideEntry* entry, std::uint32_t code, std::uint32_t lParam, SlidePlatform& platform);

} // namespace slide
