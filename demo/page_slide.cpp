// Slides: an active one, an inactive one and a minimized one, with a label
// that shows each slide's value and the last notice it sent, and a button
// that activates the middle slide or makes it inactive again.
#include <windows.h>

#include <cstdio>
#include <string>

#include "demo.h"
#include "kwil.h"

namespace {

enum : int { IdLabel = 10, IdToggle = 11 };

struct Page {
    HWND window = nullptr;
    HWND slides[3] = {};
    bool middleActive = false;
    std::string notices; // every notice of the tour, one a line
};
Page g_page;

const char* NoticeName(WPARAM code)
{
    switch (code) {
    case SLN_TRACKING: return "tracking";
    case SLN_SETTLED: return "settled";
    case SLN_CREATED: return "created";
    case SLN_DESTROYED: return "destroyed";
    default: return "?";
    }
}

int IndexOf(HWND slide)
{
    for (int i = 0; i < 3; ++i)
        if (g_page.slides[i] == slide)
            return i;
    return -1;
}

void ShowValues(const std::string& last)
{
    std::string text;
    const char* names[] = {"active", g_page.middleActive ? "middle, active" : "inactive", "minimized"};
    for (int i = 0; i < 3; ++i) {
        int value = 0, minimum = 0, maximum = 0;
        if (!IsWindow(g_page.slides[i]))
            continue;
        GetSlidePos(g_page.slides[i], &value);
        GetSlideRange(g_page.slides[i], &minimum, &maximum);
        char line[96];
        std::snprintf(line, sizeof line, "%s: %d (%d..%d)   ", names[i], value, minimum, maximum);
        text += line;
    }
    text += "\r\n" + last;
    SetDlgItemTextA(g_page.window, IdLabel, text.c_str());
}

// The middle slide through the exports: ActivateSlide or InactivateSlide.
void SetMiddleActive(bool active)
{
    g_page.middleActive = active;
    if (active)
        ActivateSlide(g_page.slides[1]);
    else
        InactivateSlide(g_page.slides[1]);
    SetDlgItemTextA(g_page.window, IdToggle, active ? "Inactivate the middle slide" : "Activate the middle slide");
    ShowValues(active ? "The middle slide is active." : "The middle slide is inactive.");
}

LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_USER: {
        // Notices carry no sender: tracking and settled come from the slide
        // that holds the capture or the focus.
        HWND from = GetCapture() ? GetCapture() : GetFocus();
        char line[96];
        std::snprintf(line, sizeof line, "slide %d %s %ld", IndexOf(from) + 1, NoticeName(wParam),
                      static_cast<long>(lParam));
        if (wParam == SLN_TRACKING || wParam == SLN_SETTLED) {
            g_page.notices += std::string(line) + "\n";
            ShowValues(line);
        }
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IdToggle)
            SetMiddleActive(!g_page.middleActive);
        return 0;
    case WM_DESTROY:
        if (g_page.window == window)
            g_page = Page{};
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenPage(HWND owner)
{
    if (IsWindow(g_page.window))
        DestroyWindow(g_page.window);
    HINSTANCE self = GetModuleHandleA(nullptr);
    static bool registered = false;
    if (!registered) {
        RegisterSlide(self); // the client registers the class under its own instance
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PageProc;
        wc.hInstance = self;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "KwilDemoSlides";
        RegisterClassA(&wc);
        registered = true;
    }
    g_page = Page{};
    g_page.window = CreateWindowA("KwilDemoSlides", "Slides", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                  60, 60, 460, 320, owner, nullptr, self, nullptr);
    const int height = GetSystemMetrics(SM_CYCAPTION) + 140;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_MINIMIZEBOX;
    for (int i = 0; i < 3; ++i)
        g_page.slides[i] = CreateWindowA("SLIDE", "", style, 20 + i * 100, 20, 80, height, g_page.window, nullptr,
                                         self, nullptr);
    HWND label = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 230, 430, 44, g_page.window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdLabel)), nullptr, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    HWND toggle = CreateWindowA("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 250, 196, 190, 24, g_page.window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdToggle)), nullptr, nullptr);
    SendMessageA(toggle, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);

    SetSlideRange(g_page.slides[0], 0, 100);
    SetSlidePos(g_page.slides[0], 40, 0);
    ActivateSlide(g_page.slides[0]);
    SetSlideRange(g_page.slides[1], 0, 50);
    SetSlidePos(g_page.slides[1], 10, 0);
    SetMiddleActive(false);
    SetSlideRange(g_page.slides[2], 10, 60);
    SetSlidePos(g_page.slides[2], 35, 0);
    ActivateSlide(g_page.slides[2]);
    ShowWindow(g_page.slides[2], SW_MINIMIZE);
    SetFocus(g_page.slides[0]);
    ShowValues("Drag the left slide or use the arrow and page keys.");
    return g_page.window;
}

void Open(HWND mainWindow)
{
    OpenPage(mainWindow);
    DemoSetStatus("Slides: one active, one inactive, one minimized");
}

void Tour(DemoTour& tour)
{
    const std::string lang = tour.language() == KWIL_FRENCH ? "_fr" : "_en";
    HWND page = OpenPage(tour.mainWindow());
    tour.pump(200);
    tour.capture(page, "slide_page" + lang);

    // A user's drag on the active slide: grab the thumb, move it part way.
    HWND slide = g_page.slides[0];
    const int grab = 5;
    int value = 0;
    GetSlidePos(slide, &value);
    // Where the slide draws 40 of 0..100: no row reads 40 (40 rows read 39),
    // so it sits at the first row past it, 41 rows down, which reads 41.
    const int top = 12 + 41;
    SendMessageA(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, top + grab));
    for (int y = top + grab; y <= top + grab + 30; y += 10)
        SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, y));
    tour.pump(100);
    // A paint while the thumb is held draws nothing; the capture repaints the
    // window, so let one more drag step (the pointer resting) draw it again.
    PostMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, top + grab + 30));
    tour.capture(page, "slide_drag" + lang);
    SendMessageA(slide, WM_LBUTTONUP, 0, MAKELPARAM(10, top + grab + 30));
    // Then the keyboard: Page Down and its release.
    SendMessageA(slide, WM_KEYDOWN, VK_NEXT, 0);
    SendMessageA(slide, WM_KEYUP, VK_NEXT, 0);
    tour.pump(100);
    tour.capture(page, "slide_after" + lang);

    // The middle slide activated with the button, then made inactive again.
    SendMessageA(g_page.window, WM_COMMAND, MAKEWPARAM(IdToggle, BN_CLICKED), 0);
    tour.pump(100);
    tour.capture(page, "slide_middle_active" + lang);
    SendMessageA(g_page.window, WM_COMMAND, MAKEWPARAM(IdToggle, BN_CLICKED), 0);
    tour.pump(100);
    tour.capture(page, "slide_middle_inactive" + lang);

    GetSlidePos(slide, &value);
    tour.write("slide_notices" + lang + ".txt", g_page.notices + "final value " + std::to_string(value) + "\n");
    DestroyWindow(page);
    tour.pump(50);
}

const DemoPage kSlidePage = {"&Slides", Open, Tour};
DEMO_PAGE(kSlidePage);

} // namespace
