#include "present/model/raw_window.h"

namespace kwil::present {

int RawRecordLine(const std::uint8_t* record, char* out)
{
    int n = 0;
    while (n < kRawLineMax && record[kRawLineFirst + n] != 0) {
        out[n] = static_cast<char>(record[kRawLineFirst + n]);
        ++n;
    }
    out[n] = '\0';
    return n;
}

RawWindowRect RawWindowPlacement(int charWidth, int charHeight, int screenWidth, int screenHeight,
                                 int captionHeight)
{
    RawWindowRect r;
    // Halves of the screen are taken exactly (an odd width leaves .5) and
    // the difference is truncated toward zero, negative ones included.
    r.left = static_cast<int>(screenWidth * 0.5 - 40.0 * charWidth);
    r.top = static_cast<int>(screenHeight * 0.5 - 4.0 * charHeight);
    r.width = 80 * charWidth;
    r.height = captionHeight + 8 * charHeight;
    return r;
}

}  // namespace kwil::present
