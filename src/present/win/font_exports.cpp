// The fixed-pitch font in which the client shows host text.
#include <cstring>

#include "kwil.h"

namespace kwil::present::win {
namespace {

char* FillHostFont(LOGFONTA* font)
{
    if (!font)
        return nullptr;
    font->lfHeight = 10;
    font->lfWidth = 6;
    font->lfEscapement = 0;
    font->lfOrientation = 0;
    font->lfWeight = FW_NORMAL;
    font->lfItalic = 0;
    font->lfUnderline = 0;
    font->lfStrikeOut = 0;
    font->lfCharSet = ANSI_CHARSET;
    font->lfOutPrecision = OUT_STROKE_PRECIS;
    font->lfClipPrecision = CLIP_STROKE_PRECIS;
    font->lfQuality = DEFAULT_QUALITY;
    font->lfPitchAndFamily = FF_MODERN | DEFAULT_PITCH;
    // Only the name and its terminator: the bytes behind stay the caller's.
    std::memcpy(font->lfFaceName, "Terminal", sizeof "Terminal");
    return font->lfFaceName;
}

}  // namespace
}  // namespace kwil::present::win

extern "C" char* WINAPI DefineFont(LOGFONTA* font)
{
    return kwil::present::win::FillHostFont(font);
}

extern "C" char* WINAPI BuildStatusWindowFont(LOGFONTA* font)
{
    return kwil::present::win::FillHostFont(font);
}
