// Fixed-width fields of records that come from outside (the client, the
// host, a file): read no further than their width, written to exactly it.
// Portable: no platform headers.
#pragma once

#include <cstddef>

namespace kwil::core {

// Copies a field of `width` bytes up to its first zero byte, or all of it
// when it has none, into out (width + 1 bytes), always terminated. Returns
// the length copied.
int CopyField(const char* field, int width, char* out);

// Writes text into a field of exactly `width` bytes: at most width
// characters of it, then `pad` up to the width. No terminator is added.
void PadField(char* field, int width, const char* text, char pad);

// The standard text-to-number conversion (leading blanks, a sign, then
// digits up to the first other character; none gives 0) over exactly
// `count` characters, or fewer when a zero byte comes first.
int FieldNumber(const char* text, int count);

} // namespace kwil::core
