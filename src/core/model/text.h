// Text rules shared by every dialog: trimming and blank-filling fixed-width
// host fields. Portable: no platform headers.
#pragma once

namespace kwil::core {

// Drops trailing bytes whose signed value is <= 0x20 (controls, blanks and
// every byte 0x80..0xFF), then leading blanks (0x20 only). Returns the length.
int TrimBlanks(char* text);

// Over exactly `length` bytes, turns every byte whose signed value is <= 0
// into a blank. Returns 1, or 0 for a null field or a length below 1.
int BlankFill(char* field, int length);

// Builds the template name of a dialog for a language into out (64 bytes):
// 1 copies the name, 2 appends "_F". Returns 0 for any other language or a
// name that does not fit.
int BuildTemplateName(const char* name, unsigned char language, char out[64]);

} // namespace kwil::core
