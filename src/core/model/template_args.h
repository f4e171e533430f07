// The argument slots a message template reads. A template is formatted with
// the caller's one argument; a template with more placeholders than that
// must not read past it, so every later slot gets a defined value chosen by
// the kind of its placeholder. Portable: no platform headers.
#pragma once

namespace kwil::core {

enum class TemplateSlot : unsigned char {
    Number,   // %d %i %u %x %X %p (and h/l forms): 0
    Char,     // %c %C: a blank
    Text,     // %s, %hs, %hS: empty text
    WideText, // %S, %ls, %lS, %ws: empty wide text
};

// Most slots a template of the default load size (78 characters) can read:
// every placeholder takes at least two characters, a 64-bit one four for two.
constexpr int kMaxTemplateSlots = 40;

// Fills slots with the 32-bit argument slots the format reads, in order, as
// the platform's wsprintf reads them: %[-][#][0][width][.precision][h|l|w|I64]type;
// "%%" and a '%' before an unknown type or the end read nothing; a 64-bit
// number (I64) reads two slots. Returns how many slots the format reads,
// capped at max.
int TemplateSlots(const char* format, TemplateSlot* slots, int max);

} // namespace kwil::core
