// The bitmap button's rules: its state machine, the inside test, which
// picture a state shows, and the configuration message on the button's copy
// of its creation record (plain bytes, 32-bit little-endian layout).
#pragma once

#include <cstdint>

namespace kwil::controls::button {

// States.
constexpr int32_t kUp = 5;
constexpr int32_t kDown = 6;
constexpr int32_t kDisabled = 20;

// The creation record, byte offsets (checked against ButtonInfo in the binding).
constexpr int kInstanceOffset = 0;
constexpr int kCommandOffset = 4;
constexpr int kStateOffset = 8;
constexpr int kNotifyOffset = 12;
constexpr int kMemoryOffset = 16;
constexpr int kUpNameOffset = 20;
constexpr int kDownNameOffset = 36;
constexpr int kDisabledNameOffset = 52;
constexpr int kNameSize = 16;
constexpr int kRecordSize = 68;

// Configuration codes (wParam of the configuration message).
constexpr uint32_t kCodeUpBitmap = 10;
constexpr uint32_t kCodeDownBitmap = 11;
constexpr uint32_t kCodeDisabledBitmap = 12;
constexpr uint32_t kCodeDisable = 20;
constexpr uint32_t kCodeSetState = 21;

int32_t State(const uint8_t* record);
void SetState(uint8_t* record, int32_t state);
// Copies at most 15 characters of name into the 16-byte field at offset and
// terminates it: longer names are cut.
void SetName(uint8_t* record, int offset, const char* name);
// The name field at offset (terminated within its 16 bytes once adopted).
const char* Name(const uint8_t* record, int offset);
// The button's own copy of the creator's record: state up, names terminated
// within their fields (a 16-character name is cut to 15).
void Adopt(uint8_t* record);

// Press of either mouse button: a disabled button only beeps.
struct PressOutcome { bool beep; bool repaint; };
PressOutcome Press(uint8_t* record);

// Release: a pressed button comes up, repaints at once and, when the release
// point is inside, reports the click.
struct ReleaseOutcome { bool repaintNow; bool click; };
ReleaseOutcome Release(uint8_t* record, bool inside);

// Move with wParam flags: Default (no flag: default processing), Handled
// (return 0, nothing changed), or Changed (repaint, then default processing).
enum class MoveOutcome { Default, Handled, Changed };
MoveOutcome Move(uint8_t* record, uint32_t flags, bool inside);

// 0 <= x <= right and 0 <= y <= bottom: the right and bottom edges count.
bool Inside(int32_t x, int32_t y, int32_t right, int32_t bottom);

enum class Picture { Up, Down, Disabled, InvertedUp };
Picture PictureFor(const uint8_t* record);

// The configuration message: 1 (repaint) or 0 (nothing changed). name is
// lParam read as a text, value lParam as a number.
int Configure(uint8_t* record, uint32_t code, const char* name, int32_t value);

} // namespace kwil::controls::button
