// The KWILEDIT field's editing rules: text, caret, mouse selection and the
// notification each key asks for. No windows here: character widths come
// from a function the binding supplies (GetCharWidthA in the field's font).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kwil::controls::edit {

constexpr int kTextSize = 128;        // bytes of the text record, terminator included
constexpr int kMaxLength = kTextSize - 1;
constexpr int32_t kNone = -1;         // selection boundary not set

// Key codes with a rule of their own.
enum Key : uint32_t {
    kBackspace = 8, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37,
    kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46, kF1 = 112, kMinus = 189,
};

// Width in pixels of one character (code 0..255).
using CharWidth = std::function<int(unsigned char)>;

// The field's per-window record, in the order the window keeps it (32-bit
// layout; the binding stores the whole record in the window's user data).
struct EditFieldState {
    char text[kTextSize];
    uint32_t font;      // the window's font handle, 0 for none; the rules never read it
    int32_t anchor;     // boundary where the mouse selection started, kNone if none
    int32_t end;        // boundary where it ends, kNone if none
    int32_t caret;      // 1-based: k stands before the k-th character
    uint32_t controlId; // the window's id, read at creation, for the notifications
};
static_assert(offsetof(EditFieldState, text) == 0 && offsetof(EditFieldState, font) == 128 &&
                  offsetof(EditFieldState, anchor) == 132 && offsetof(EditFieldState, end) == 136 &&
                  offsetof(EditFieldState, caret) == 140 && offsetof(EditFieldState, controlId) == 144 &&
                  sizeof(EditFieldState) == 148,
              "the field's record layout");

// Empty text, no font, caret 1, no selection, id 0.
void Reset(EditFieldState& field);
int Length(const EditFieldState& field);
// Both selection ends set (a press alone leaves only the anchor).
bool HasSelection(const EditFieldState& field);

enum class Notify { None, Send, Post };

// What the window has to do after a key.
struct KeyOutcome {
    Notify notify = Notify::None;
    bool redraw = false;        // invalidate with erase
    bool caretRefresh = false;  // recompute and move the caret, invalidate without erase
    bool recreateCaret = false; // Insert: the caret's shape follows the new toggle state
    bool beep = false;          // a character refused because the text is full
};

// WM_KEYDOWN with key code `key`; insertOn is the keyboard's Insert toggle.
KeyOutcome KeyDown(EditFieldState& field, uint32_t key, bool insertOn);

// WM_SETTEXT: returns the new length, or -1 (text, caret and selection kept)
// for a null text or one of 128 characters or more.
int SetText(EditFieldState& field, const char* text);
// WM_GETTEXT: at most size - 1 characters and a terminator; returns the count.
int GetText(const EditFieldState& field, char* buffer, int size);

// Pixel x of boundary n: widths of the first n characters (none past the end).
int BoundaryX(const EditFieldState& field, int32_t n, const CharWidth& width);
// First 1-based count k whose running width reaches x; length + 1 if none.
int32_t HitIndex(const EditFieldState& field, int32_t x, const CharWidth& width);
// Caret pixel position: x of boundary caret - 1, y centring the font.
int CaretX(const EditFieldState& field, const CharWidth& width);
int CaretY(int clientBottom, int fontHeight);

// Mouse selection. Each returns true when the window must redraw (with erase).
// Press: the caller takes the capture; an unfocused field only takes the focus.
bool MouseDown(EditFieldState& field, bool focused, int32_t x, const CharWidth& width);
bool MouseMove(EditFieldState& field, bool leftButton, int32_t x, const CharWidth& width);
bool MouseUp(EditFieldState& field, int32_t x, const CharWidth& width);

} // namespace kwil::controls::edit
