// The slide's exports: class registration and thin wrappers around its commands.
#include "core/win/core.h"
#include "kwil.h"

namespace kwil::controls::win {
namespace {

// The command code travels in wParam and its operands in lParam, where OnCommand picks them up.
// SendMessageA waits for the answer.
LRESULT Command(HWND slide, WPARAM code, LPARAM lParam = 0) { return SendMessageA(slide, WM_USER, code, lParam); }

// The setters ask this first, so that a window of another class is not sent a WM_USER command it
// would read its own way.
bool IsSlide(HWND slide) { return Command(slide, SLM_IDENTIFY) == SLIDE_IDENTITY; }

} // namespace
} // namespace kwil::controls::win

using kwil::controls::win::Command;
using kwil::controls::win::IsSlide;

extern "C" ATOM WINAPI RegisterSlide(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SlideProc;
    wc.hInstance = instance;
    // The icon is loaded from KwilInstance(), whichever instance registers the class.
    wc.hIcon = LoadIconA(kwil::core::win::KwilInstance(), "SLIDE_ICON");
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = SLIDE_CLASS;
    return RegisterClassA(&wc);
}

extern "C" int WINAPI SetSlideRange(HWND slide, int minimum, int maximum)
{
    if (!IsSlide(slide))
        return 0;
    // An empty or reversed range is not sent, yet the call still returns 1; 0 means only that the
    // window did not identify itself as a slide.
    if (minimum < maximum)
        Command(slide, SLM_SETRANGE, MAKELPARAM(minimum, maximum));
    return 1;
}

extern "C" int WINAPI SetSlidePos(HWND slide, int value, int redraw)
{
    if (!IsSlide(slide))
        return 0;
    // Redraw flag in the low word, value in the high word, as OnCommand takes them apart.
    Command(slide, SLM_SETPOS, MAKELPARAM(redraw, value));
    return 1;
}

extern "C" int WINAPI GetSlidePos(HWND slide, int* value)
{
    const LRESULT position = Command(slide, SLM_GETPOS);
    if (value)
        *value = static_cast<int>(position);
    return 1;
}

extern "C" int WINAPI GetSlideRange(HWND slide, int* minimum, int* maximum)
{
    // Minimum in the low word, maximum in the high: 0x00640000 gives 0 and 100.
    const DWORD range = static_cast<DWORD>(Command(slide, SLM_GETRANGE));
    if (minimum)
        *minimum = LOWORD(range);
    if (maximum)
        *maximum = HIWORD(range);
    return 1;
}

extern "C" LRESULT WINAPI ActivateSlide(HWND slide) { return Command(slide, SLM_ACTIVATE); }

extern "C" LRESULT WINAPI InactivateSlide(HWND slide) { return Command(slide, SLM_INACTIVATE); }
