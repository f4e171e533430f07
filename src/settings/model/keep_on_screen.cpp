/*
 * Tests whether a window's remembered place can still be reached on the screen, and recentres it
 * when it cannot.
 */
#include "settings/model/keep_on_screen.h"

namespace kwil::settings::place {

bool KeepOnScreen(Place& p, std::int32_t screenWidth, std::int32_t screenHeight)
{
    const std::int64_t left = p.left, top = p.top, width = p.width, height = p.height;
    if (left - kMargin < screenWidth && top + kMargin < screenHeight && left + width - kMargin > 0 &&
        top + height - kMargin > kTopReach)
        return false;
    // A width of 1025 gives 412.5, which the cast cuts to 412.
    p.left = static_cast<std::int32_t>(screenWidth * 0.5 - 100);
    p.top = static_cast<std::int32_t>(screenHeight * 0.5 - 100);
    p.width = kRecentredSize;
    p.height = kRecentredSize;
    return true;
}

} // namespace kwil::settings::place
