// The transmit-queue and update windows: the client's own window classes,
// created at the client's remembered place once that place is known to be
// on the screen, with a title in the current language.
#include <cstddef>

#include "core/win/core.h"
#include "core/win/locked_block.h"
#include "kwil.h"
#include "settings/model/keep_on_screen.h"

static_assert(offsetof(PlacementRect, left) == offsetof(kwil::settings::place::Place, left), "left");
static_assert(offsetof(PlacementRect, top) == offsetof(kwil::settings::place::Place, top), "top");
static_assert(offsetof(PlacementRect, width) == offsetof(kwil::settings::place::Place, width), "width");
static_assert(offsetof(PlacementRect, height) == offsetof(kwil::settings::place::Place, height), "height");
static_assert(sizeof(PlacementRect) == sizeof(kwil::settings::place::Place), "size");

namespace kwil::settings::win {

using namespace kwil::core::win;  // the core's launchers, blocks and catalog

namespace {

constexpr SIZE_T kTitleBlockSize = 100;
constexpr DWORD kToolWindowStyle =
    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
static_assert(kToolWindowStyle == 0x94CC0000, "tool window style");

struct ToolWindow {
    const char* className;
    int titleId;
    bool beepOnFailure;
};
constexpr ToolWindow kTxQueue = {"TX_QUE", 4010, true};
constexpr ToolWindow kUpdate = {"UPDATE", 4013, false};

// Rewrites a place that would leave the window out of reach; true when moved.
BOOL KeepOnScreen(PlacementRect* place)
{
    place::Place p = {place->left, place->top, place->width, place->height};
    if (!place::KeepOnScreen(p, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)))
        return FALSE;
    place->left = p.left;
    place->top = p.top;
    place->width = p.width;
    place->height = p.height;
    return TRUE;
}

HWND CreateToolWindow(const ToolWindow& kind, HWND parent, PlacementRect* place)
{
    HWND window = nullptr;
    if (place) {
        // No memory for the title: the window has none.
        LockedBlock title(kTitleBlockSize);
        if (title)
            MyLoadString(kind.titleId, title.data(), kTitleBlockSize);
        KeepOnScreen(place);
        auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
        window = CreateWindowExA(0, kind.className, title ? title.data() : nullptr, kToolWindowStyle, place->left,
                                 place->top, place->width, place->height, parent, nullptr, instance, nullptr);
    }
    if (window)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    else if (kind.beepOnFailure)
        MessageBeep(0);
    return window;
}

} // namespace

} // namespace kwil::settings::win

extern "C" HWND WINAPI CreateTxQueWindow(HWND parent, PlacementRect* place)
{
    return kwil::settings::win::CreateToolWindow(kwil::settings::win::kTxQueue, parent, place);
}

extern "C" HWND WINAPI CreateUpdateWindow(HWND parent, PlacementRect* place)
{
    return kwil::settings::win::CreateToolWindow(kwil::settings::win::kUpdate, parent, place);
}
