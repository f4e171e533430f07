// The window that shows a list's raw host records: where it goes and what
// each of its lines holds.
#pragma once

#include <cstdint>

namespace kwil::present {

// A line is the host record behind its four-byte prefix up to byte 78, and
// ends earlier at a zero byte.
constexpr int kRawLineFirst = 4;
constexpr int kRawLineMax = 75;
constexpr int kRawLineSize = kRawLineMax + 1;
// The line behind the last record.
constexpr const char kRawEndLine[] = "*********";

// Writes the line of an 80-byte host record into out (kRawLineSize bytes)
// and returns its length.
int RawRecordLine(const std::uint8_t* hostRecord, char* out);

struct RawWindowRect {
    int left;
    int top;
    int width;
    int height;
};

// 80 characters wide and room for about eight lines under the caption,
// centred on the full-screen area; left and top truncated toward zero.
RawWindowRect RawWindowPlacement(int charWidth, int charHeight, int screenWidth, int screenHeight,
                                 int captionHeight);

}  // namespace kwil::present
