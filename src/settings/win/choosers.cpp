// The colour chooser that the client uses too, and the monitor's font
// chooser.
#include "settings/win/choosers.h"

#include <commdlg.h>

#include "kwil.h"
#include "settings/model/monitor_setup.h"

static_assert(sizeof(CHOOSECOLORA) == 36, "CHOOSECOLORA as the chooser expects it");
static_assert(sizeof(CHOOSEFONTA) == 60, "CHOOSEFONTA as the chooser expects it");
static_assert(offsetof(LOGFONTA, lfQuality) == kwil::settings::monitor::kFontQualityOffset - kwil::settings::monitor::kFontOffset,
              "lfQuality");

namespace kwil::settings::win {

namespace {
constexpr DWORD kColourFlags = CC_RGBINIT | CC_SHOWHELP;
static_assert(kColourFlags == 9, "colour chooser flags");
constexpr DWORD kFontFlags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_SCRIPTSONLY | CF_FORCEFONTEXIST;
static_assert(kFontFlags == 0x00010441, "font chooser flags");
} // namespace

BOOL ChooseMonitorFont(HWND owner, LOGFONTA* font)
{
    font->lfQuality = monitor::kDraftQuality;
    // The platform's chooser may write its structure back even when the user
    // cancels: it works on a copy.
    LOGFONTA choice = *font;
    CHOOSEFONTA cf = {};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &choice;
    cf.Flags = kFontFlags;
    BOOL chosen = ChooseFontA(&cf);
    if (chosen)
        *font = choice;
    return chosen;
}

} // namespace kwil::settings::win

extern "C" COLORREF WINAPI MyGetAColor(HWND owner, COLORREF initial, int* chosen)
{
    if (!chosen)
        return initial;
    // Rebuilt on every call: the user's changes to them are not kept.
    COLORREF custom[16];
    for (COLORREF& c : custom)
        c = RGB(255, 255, 255);
    custom[1] = RGB(255, 255, 0);
    custom[2] = RGB(0, 255, 0);
    custom[3] = RGB(255, 0, 0);
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = initial;
    cc.lpCustColors = custom;
    cc.Flags = kwil::settings::win::kColourFlags;
    if (ChooseColorA(&cc)) {
        *chosen = 1;
        return cc.rgbResult;
    }
    *chosen = 0;
    return initial;
}
