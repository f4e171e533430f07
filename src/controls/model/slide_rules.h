// The slide's rules: keys, mouse, commands and notifications. Each rule
// changes the entry and answers with an Outcome, which the window procedure
// carries out (drawing, capture, pointers, messages to the parent), so the
// rules run, and are tested, without windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controls/model/slide_table.h"

namespace kwil::controls::slide {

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

// Key codes with a rule of their own. A typed character (WM_CHAR) is
// compared with the same numbers: "(" is kDown.
enum Key : std::uint32_t {
    kEscape = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40, kF1 = 112,
};

// A notification sent to the parent; code 0 for none.
struct Notice {
    std::uint32_t code = 0;
    std::int32_t value = 0;
};

// What the window has to do after a message, carried out in this order.
struct Outcome {
    bool focusAndCapture = false; // take the focus, then the mouse capture
    bool releaseCapture = false;
    bool beep = false;
    bool setPointer = false;      // show the entry's cursor
    bool invalidate = false;      // invalidate the whole window with erase
    bool updateNow = false;       // and paint it at once
    bool draw = false;            // draw the slide from its entry
    bool hidePointer = false;     // hide the pointer while drawing
    Notice send;                  // sent to the parent
    std::uint32_t post = 0;       // notice posted to the parent, 0 for none
    bool destroy = false;         // destroy the window (its entry goes with it)
    bool defaultProcessing = false; // then pass the message on (result unused)
    std::int32_t result = 0;
};

// The caption: the value in decimal while active, one blank while inactive.
void Caption(const SlideEntry& entry, char* text, std::size_t size);

// Drawn thumb top for a value set by a key or kSlmSetPos: the first pixel row
// at which a drag reads that value (so a drag there reads it back), 12 at or
// below the minimum, 112 at or above the maximum.
std::int32_t ThumbTopForValue(std::int32_t minimum, std::int32_t maximum, std::int32_t value);
// The value a drag reads with the drawn thumb top `distance` rows below the top stop.
std::int32_t DragValue(std::int32_t minimum, std::int32_t maximum, std::int32_t distance);

// WM_CREATE: claims an entry (result -1 when the table is full).
Outcome Create(SlideTable& table, SlideWindow window);
// WM_DESTROY: frees the window's entry, if it has one.
Outcome Destroyed(SlideTable& table, SlideWindow window);
// WM_PAINT: draws unless the thumb is held.
Outcome Paint(const SlideEntry& entry);
// WM_KEYDOWN and WM_CHAR.
Outcome KeyDown(SlideEntry& entry, std::uint32_t code);
Outcome KeyUp(const SlideEntry& entry, std::uint32_t code);
Outcome ButtonDown(SlideEntry& entry, bool minimized, std::int16_t x, std::int16_t y);
Outcome MouseMove(SlideEntry& entry, bool buttonDown, std::int16_t y);
// WM_LBUTTONUP; holdsCapture: the slide has the mouse capture.
Outcome ButtonUp(SlideEntry& entry, bool holdsCapture);

// The commands. kSlmIdentify is the window's to answer, before any lookup.
std::int32_t Position(const SlideEntry& entry);
void SetRange(SlideEntry& entry, std::uint16_t minimum, std::uint16_t maximum);
// Low word minimum, high word maximum (16 bits each).
std::int32_t PackedRange(const SlideEntry& entry);
Outcome Activate(SlideEntry& entry);
Outcome Inactivate(SlideEntry& entry);
// kSlmSetPos with its redraw flag set comes in two steps: BeginRedraw holds
// the thumb, so that the paint of the erase it asks for draws nothing; then
// SetPosition lets it go and draws. Without the flag only SetPosition.
Outcome BeginRedraw(SlideEntry& entry);
Outcome SetPosition(SlideEntry& entry, std::uint16_t value, bool redraw);

} // namespace kwil::controls::slide
