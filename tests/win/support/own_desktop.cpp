// Every Win32 test program runs on a desktop of its own: focus and the
// foreground are per desktop, so test programs that ctest runs side by side
// cannot take each other's focus. Runs before main, before any window exists.
#include <windows.h>

namespace {
const bool g_ownDesktop = [] {
    char name[64];
    wsprintfA(name, "kwil_test_%lu", GetCurrentProcessId());
    HDESK desk = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    return desk && SetThreadDesktop(desk);
}();
} // namespace
