/*
 * Edits a single-line text held in an EditFieldState and turns keys and mouse positions into
 * caret, selection and text changes. The caret is 1-based and stands before the character it
 * counts, while anchor and end are 0-based boundaries between characters, so many steps convert by
 * one. KeyDown handles the editing keys and passes the rest to CharacterEntry; the mouse functions
 * build a selection that later keys remove. Reset must run first, as it sets the caret to 1 and
 * marks the selection as absent.
 */
#include "controls/model/edit_model.h"

#include <cstring>

namespace kwil::controls::edit {

namespace {

void ClearSelection(EditFieldState& f) { f.anchor = f.end = kNone; }

// Keeps the caret inside the text (1 .. length + 1) after an edit, so that a
// removal behind it never leaves it standing past the end.
void ClampCaret(EditFieldState& f)
{
    const int32_t last = Length(f) + 1;
    if (f.caret > last) f.caret = last;
    if (f.caret < 1) f.caret = 1;
}

// Removes the 0-based characters [from, to) that exist.
void Erase(EditFieldState& f, int32_t from, int32_t to)
{
    const int32_t len = Length(f);
    if (from < 0) from = 0;
    if (to > len) to = len;
    if (from >= to) return;
    // The extra 1 moves the terminating zero along with the tail; memmove is needed because the
    // ranges overlap.
    std::memmove(f.text + from, f.text + to, static_cast<size_t>(len - to + 1));
}

// Characters after boundary lo up to boundary hi; returns lo.
int32_t RemoveSelection(EditFieldState& f)
{
    const int32_t lo = f.anchor < f.end ? f.anchor : f.end;
    const int32_t hi = f.anchor < f.end ? f.end : f.anchor;
    Erase(f, lo, hi);
    return lo;
}

char Upper(uint32_t code)
{
    // Only the low byte counts, and only a to z change; other bytes pass through whatever the
    // locale.
    const unsigned char c = static_cast<unsigned char>(code & 0xFF);
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

KeyOutcome CharacterEntry(EditFieldState& f, uint32_t key, bool insertOn)
{
    KeyOutcome out;
    out.notify = Notify::Post; // every key that reaches character entry
    if (key >= 32) {
        if (key == kMinus) key = '-';
        const char ch = Upper(key);
        // A code whose low byte is 0 (256, 512, ...) has no character the
        // text can hold: stored, it would cut the text there.
        if (ch == '\0')
            return out;
        if (HasSelection(f)) {
            f.caret = RemoveSelection(f) + 1;
            ClearSelection(f);
        }
        // A selection made wholly past the end returns length + 1 as its boundary, which would
        // leave the caret one too far.
        ClampCaret(f);
        // Measured after the selection is gone, so a full text still accepts a character that
        // replaces selected ones.
        int32_t len = Length(f);
        if (len >= kMaxLength) {
            out.beep = true; // the record has room for 127 characters only
            out.redraw = true;
            return out;
        }
        if (insertOn) {
            int32_t at = f.caret - 1;
            if (at > len) at = len;
            std::memmove(f.text + at + 1, f.text + at, static_cast<size_t>(len - at + 1));
            f.text[at] = ch;
        } else {
            // With insert off the character is appended wherever the caret stood: after "abc" the
            // caret becomes 4, then 5 below.
            f.text[len] = ch;
            f.text[len + 1] = '\0';
            f.caret = len + 1;
        }
        f.caret += 1;
        out.redraw = true;
    } else if (key == kBackspace && Length(f) > 0 && f.caret >= 1) {
        if (HasSelection(f)) {
            f.caret = RemoveSelection(f) + 1;
        } else if (f.caret > 1) {
            // The caret steps back first, so the erased character is the one it now precedes:
            // caret 3 in "abc" becomes 2 and "b" goes.
            f.caret -= 1;
            Erase(f, f.caret - 1, f.caret);
        }
        ClearSelection(f);
        ClampCaret(f);
        out.redraw = true;
    }
    return out;
}

} // namespace

void Reset(EditFieldState& f)
{
    std::memset(&f, 0, sizeof f);
    f.caret = 1;
    ClearSelection(f);
}

int Length(const EditFieldState& f)
{
    return static_cast<int>(strnlen(f.text, kMaxLength));
}

bool HasSelection(const EditFieldState& f) { return f.anchor != kNone && f.end != kNone; }

KeyOutcome KeyDown(EditFieldState& f, uint32_t key, bool insertOn)
{
    KeyOutcome out;
    switch (key) {
    case kPageUp: case kPageDown: case kUp: case kDown: case kF1:
        out.notify = Notify::Send;
        break;
    case kEnd:
        f.caret = Length(f) + 1;
        break;
    case kHome:
        f.caret = 1;
        break;
    case kLeft:
        if (f.anchor != kNone) { ClearSelection(f); out.redraw = true; }
        if (f.caret > 1) f.caret -= 1;
        break;
    case kRight:
        if (f.anchor != kNone) { ClearSelection(f); out.redraw = true; }
        if (Length(f) >= f.caret) f.caret += 1;
        break;
    case kInsert:
        out.recreateCaret = true;
        break;
    case kDelete:
        if (HasSelection(f)) {
            RemoveSelection(f);
            ClearSelection(f);
        } else {
            // With the caret at length + 1 the range is empty once Erase cuts it to the text, so
            // nothing is removed.
            Erase(f, f.caret - 1, f.caret);
        }
        ClampCaret(f);
        out.redraw = true;
        out.notify = Notify::Send;
        break;
    default:
        return CharacterEntry(f, key, insertOn); // no caret refresh of its own
    }
    out.caretRefresh = true;
    return out;
}

int SetText(EditFieldState& f, const char* text)
{
    if (!text) return -1;
    // The length is checked before anything is written, so a null or overlong text returns -1 and
    // leaves the field unchanged.
    const size_t len = strnlen(text, kTextSize);
    if (len >= static_cast<size_t>(kTextSize)) return -1;
    std::memset(f.text, 0, sizeof f.text);
    std::memcpy(f.text, text, len);
    f.caret = static_cast<int32_t>(len) + 1;
    return static_cast<int>(len);
}

int GetText(const EditFieldState& f, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    int n = Length(f);
    // One byte is kept for the zero: "hello" into a buffer of 4 gives "hel" and returns 3.
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, f.text, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

int BoundaryX(const EditFieldState& f, int32_t n, const CharWidth& width)
{
    const int32_t len = Length(f);
    if (n > len) n = len;
    int x = 0;
    for (int32_t i = 0; i < n; ++i) x += width(static_cast<unsigned char>(f.text[i]));
    return x;
}

// Returns the 1-based character whose right edge first reaches x, or length + 1 beyond the text.
// With widths of 8, x = 10 gives 2, because 8 falls short and 16 does not.
int32_t HitIndex(const EditFieldState& f, int32_t x, const CharWidth& width)
{
    const int32_t len = Length(f);
    int sum = 0;
    for (int32_t k = 1; k <= len; ++k) {
        sum += width(static_cast<unsigned char>(f.text[k - 1]));
        if (sum >= x) return k;
    }
    return len + 1;
}

int CaretX(const EditFieldState& f, const CharWidth& width) { return BoundaryX(f, f.caret - 1, width); }

int CaretY(int clientBottom, int fontHeight) { return (clientBottom - fontHeight) / 2; }

bool MouseDown(EditFieldState& f, bool focused, int32_t x, const CharWidth& width)
{
    ClearSelection(f);
    if (!focused) return false;
    const int32_t len = Length(f);
    const int32_t k = HitIndex(f, x, width);
    if (k <= len) {
        f.caret = k;
        // The anchor is the boundary before the character hit, so a drag to the right includes
        // that character. No selection exists until MouseMove sets end.
        f.anchor = k - 1;
    } else {
        f.caret = len + 1;
        f.anchor = len + 1;
    }
    return true;
}

bool MouseMove(EditFieldState& f, bool leftButton, int32_t x, const CharWidth& width)
{
    if (!leftButton || f.anchor == kNone) return false;
    const int32_t k = HitIndex(f, x, width);
    if (k == f.end) return false;
    // The end is the boundary after the character hit: pressing on 2 and dragging to 4 gives 1 and
    // 4, characters 2 to 4. Character 1 maps to 0 instead, so a drag to the left can take it in.
    f.end = k == 1 ? 0 : k;
    return true;
}

bool MouseUp(EditFieldState& f, int32_t x, const CharWidth& width)
{
    if (f.anchor == kNone || f.end == kNone || f.anchor == f.end) return false;
    const int32_t k = HitIndex(f, x, width);
    f.end = k == 1 ? 0 : k;
    return true;
}

} // namespace kwil::controls::edit
