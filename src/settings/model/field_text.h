// The rules shared by the settings dialogs' short number fields. Portable.
#pragma once

#include <cstdint>

namespace kwil::settings {

// The decimal value of the first `chars` characters of a text, as the C
// library reads a number: leading blanks, a sign, then digits; anything else
// ends it (0 when no digit comes). Never overflows.
std::int32_t LeadingValue(const char* text, int chars);

// Drops the last character of a text of at most `chars` characters when it
// is not a digit 0-9 (the text is terminated at `chars` first). True when it
// dropped one.
bool DropTrailingNonDigit(char* text, int chars);

} // namespace kwil::settings
