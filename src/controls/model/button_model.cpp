/*
 * Runs a bitmap button on a byte record that the caller owns, keeping no state outside it. Adopt
 * comes first, since it sets the state to up and ends the name fields. Press, Move and Release
 * then change the state and tell the caller what to repaint or signal, while Configure can
 * overwrite the state or a picture name, both of which PictureFor reads.
 */
#include "controls/model/button_model.h"

#include <cstring>
#include <initializer_list>

namespace kwil::controls::button {

int32_t State(const uint8_t* record)
{
    // Joining single bytes by shifts works with any host byte order and any alignment of record.
    const uint8_t* p = record + kStateOffset;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void SetState(uint8_t* record, int32_t state)
{
    const uint32_t v = static_cast<uint32_t>(state);
    uint8_t* p = record + kStateOffset;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void SetName(uint8_t* record, int offset, const char* name)
{
    char* field = reinterpret_cast<char*>(record + offset);
    const size_t n = strnlen(name, kNameSize - 1);
    // The field is cleared before the copy, so name must not point into it. A 20-character name
    // leaves 15 characters and a zero.
    std::memset(field, 0, kNameSize);
    std::memcpy(field, name, n);
}

const char* Name(const uint8_t* record, int offset)
{
    return reinterpret_cast<const char*>(record + offset);
}

void Adopt(uint8_t* record)
{
    SetState(record, kUp);
    // A creator may fill all 16 bytes of a name: its last byte ends the name,
    // so no read runs past the field.
    for (int offset : {kUpNameOffset, kDownNameOffset, kDisabledNameOffset})
        record[offset + kNameSize - 1] = 0;
}

PressOutcome Press(uint8_t* record)
{
    if (State(record) == kDisabled) return {true, false};
    SetState(record, kDown);
    return {false, true};
}

ReleaseOutcome Release(uint8_t* record, bool inside)
{
    if (State(record) != kDown) return {false, false};
    SetState(record, kUp);
    return {true, inside};
}

MoveOutcome Move(uint8_t* record, uint32_t flags, bool inside)
{
    if (flags == 0) return MoveOutcome::Default;
    const int32_t state = State(record);
    // Dragging off a pressed button raises it, so a Release out there finds kUp and reports no
    // click. A disabled button matches neither test and stays as it is.
    if (!inside && state == kDown) {
        SetState(record, kUp);
        return MoveOutcome::Changed;
    }
    if (inside && state == kUp) {
        SetState(record, kDown);
        return MoveOutcome::Changed;
    }
    return MoveOutcome::Handled;
}

bool Inside(int32_t x, int32_t y, int32_t right, int32_t bottom)
{
    return x >= 0 && x <= right && y >= 0 && y <= bottom;
}

Picture PictureFor(const uint8_t* record)
{
    switch (State(record)) {
    case kUp: return Picture::Up;
    case kDown: return Picture::Down;
    // Every state other than kUp and kDown lands here, including one stored through kCodeSetState.
    default: return Name(record, kDisabledNameOffset)[0] ? Picture::Disabled : Picture::InvertedUp;
    }
}

int Configure(uint8_t* record, uint32_t code, const char* name, int32_t value)
{
    switch (code) {
    case kCodeUpBitmap: case kCodeDownBitmap: case kCodeDisabledBitmap:
        if (!name) return 0;
        SetName(record, code == kCodeUpBitmap     ? kUpNameOffset
                        : code == kCodeDownBitmap ? kDownNameOffset
                                                  : kDisabledNameOffset, name);
        return 1;
    case kCodeDisable:
        SetState(record, kDisabled);
        return 1;
    case kCodeSetState:
        SetState(record, value);
        return 1;
    default:
        return 0;
    }
}

} // namespace kwil::controls::button
