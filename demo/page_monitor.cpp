// Request Monitor: the client's monitor request edited in the library's
// dialog, shown as the 81 characters the client sends to the host.
#include <cstring>
#include <string>

#include "demo.h"
#include "kwil.h"

namespace {

// Control ids of the dialog that the tour fills in.
enum {
    kApplication = 402,
    kPlannedNo = 405,
    kNoStatusYes = 407,
    kHours = 411,
    kFilters = 413,
};

// The client's last request: all applications, today.
char g_request[MONITOR_REQUEST_LENGTH + 1] =
    "ML*           YNN1T                                                              ";

std::string Shown(const char* request)
{
    return std::string(request, MONITOR_REQUEST_LENGTH);
}

void Open(HWND mainWindow)
{
    if (GetMonitorCommand(mainWindow, g_request)) {
        DemoSetStatus("Monitor request: [" + Shown(g_request) + "]");
        DemoPublishRequest(Shown(g_request));
    }
    else
        DemoSetStatus("Monitor request cancelled");
}

// Types into a field as the user does: click into it, then keys.
void Type(HWND dialog, int id, const char* text)
{
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    for (const char* c = text; *c; ++c)
        SendMessageA(field, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void Click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void Tour(DemoTour& tour)
{
    const bool french = tour.language() == 2;
    char request[MONITOR_REQUEST_LENGTH];
    std::memcpy(request, g_request, sizeof request);
    int result = 0;
    DemoDriveModal(
        {
            [](HWND d) {
                Type(d, kApplication, "payroll");
                Click(d, kPlannedNo);
                Click(d, kNoStatusYes);
                Click(d, kFilters);
                Type(d, kHours, "48h"); // the letter does not stay
            },
            [&](HWND d) {
                RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                tour.capture(d, french ? "monitor_fr" : "monitor_en");
            },
            [](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(d, IDOK))); },
        },
        [&] { result = GetMonitorCommand(tour.mainWindow(), request); });
    tour.write(french ? "monitor_fr.txt" : "monitor_en.txt",
               result ? Shown(request) + "\n" : std::string("(no request)\n"));
    if (result)
        DemoPublishRequest(Shown(request));
}

const DemoPage kMonitorPage = {"Request Monitor...", Open, Tour};
DEMO_PAGE(kMonitorPage);

} // namespace
