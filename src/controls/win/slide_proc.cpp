// The slide's window procedure: maps messages to the slide rules and carries
// out what they ask (drawing, capture, pointers, messages to the parent).
#include <cstdint>

#include "controls/model/slide_rules.h"
#include "core/win/core.h"
#include "kwil.h"

static_assert(SLM_GETPOS == slide::kSlmGetPos && SLM_SETRANGE == slide::kSlmSetRange &&
                  SLM_SETPOS == slide::kSlmSetPos && SLM_GETRANGE == slide::kSlmGetRange &&
                  SLM_IDENTIFY == slide::kSlmIdentify && SLM_ACTIVATE == slide::kSlmActivate &&
                  SLM_INACTIVATE == slide::kSlmInactivate && SLIDE_IDENTITY == slide::kSlideIdentity,
              "slide commands");
static_assert(SLN_SETTLED == slide::kSlnSettled && SLN_TRACKING == slide::kSlnTracking &&
                  SLN_CREATED == slide::kSlnCreated && SLN_DESTROYED == slide::kSlnDestroyed,
              "slide notifications");

namespace {

// Every slide of the process.
slide::SlideTable g_slides;

slide::SlideWindow Id(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

class WinSlide : public slide::SlidePlatform {
public:
    explicit WinSlide(HWND window) : window_(window) {}

    void Draw(const slide::SlideEntry& entry) override
    {
        HDC dc = GetDC(window_);
        if (dc) {
            HBITMAP slot = LoadBitmapA(KwilInstance(), "SLOT");
            HBITMAP thumb = LoadBitmapA(KwilInstance(), "SLIDE_ACTIVE");
            HDC memory = CreateCompatibleDC(dc);
            if (memory) {
                HGDIOBJ old = nullptr;
                if (slot) {
                    old = SelectObject(memory, slot);
                    BitBlt(dc, 0, 0, 41, 141, memory, 0, 0, SRCCOPY);
                }
                if (thumb) {
                    HGDIOBJ previous = SelectObject(memory, thumb);
                    if (!old)
                        old = previous;
                    BitBlt(dc, entry.thumbLeft, entry.DrawnTop(), 31, 21, memory, 0, 0, SRCCOPY);
                }
                if (old)
                    SelectObject(memory, old);
                DeleteDC(memory);
            }
            if (slot)
                DeleteObject(slot);
            if (thumb)
                DeleteObject(thumb);
        }
        char caption[16];
        slide::SlideCaption(entry, caption, sizeof caption);
        SendMessageA(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption));
        if (dc)
            ReleaseDC(window_, dc);
    }
    void Beep() override { MessageBeep(0); }
    void Invalidate(bool erase) override { InvalidateRect(window_, nullptr, erase); }
    void UpdateNow() override { UpdateWindow(window_); }
    void ShowPointer(bool show) override { ShowCursor(show); }
    void SetPointer(slide::SlideCursor cursor) override
    {
        SetCursor(LoadCursorA(KwilInstance(), cursor == slide::SlideCursor::Thumb ? "THUMB" : "THUMB2"));
    }
    void SendToParent(std::uint32_t code, std::int32_t value) override
    {
        if (HWND parent = GetParent(window_))
            SendMessageA(parent, WM_USER, code, value);
    }
    void PostToParent(std::uint32_t code) override
    {
        // With no parent the notice goes to the thread's own queue.
        PostMessageA(GetParent(window_), WM_USER, code, 0);
    }
    void Destroy() override { DestroyWindow(window_); }
    bool Minimized() override { return IsIconic(window_) != 0; }
    void TakeFocusAndCapture() override
    {
        SetFocus(window_);
        SetCapture(window_);
    }
    bool ReleaseHeldCapture() override
    {
        if (GetCapture() != window_)
            return false;
        ReleaseCapture();
        return true;
    }

private:
    HWND window_;
};

LRESULT Reply(const slide::SlideReply& reply, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return reply.defaultProcessing ? DefWindowProcA(window, message, wParam, lParam) : reply.result;
}

void Resize(HWND window, WPARAM kind)
{
    HWND parent = GetParent(window);
    if (kind == SIZE_MINIMIZED) {
        RECT area = {};
        GetClientRect(parent, &area);
        const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        MoveWindow(window, area.right - 3 * cx, cy + 40, cx, cy, FALSE);
        BringWindowToTop(window);
        return;
    }
    RECT frame = {};
    GetWindowRect(window, &frame);
    POINT place = {frame.left, frame.top};
    // MoveWindow places a child in its parent's client coordinates.
    if (parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, &place, 1);
    MoveWindow(window, place.x, place.y, 80, GetSystemMetrics(SM_CYCAPTION) + 140, TRUE);
}

std::int16_t X(LPARAM lParam) { return static_cast<std::int16_t>(LOWORD(lParam)); }
std::int16_t Y(LPARAM lParam) { return static_cast<std::int16_t>(HIWORD(lParam)); }

} // namespace

extern "C" LRESULT WINAPI SlideProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WinSlide ui(window);
    slide::SlideEntry* entry = g_slides.Find(Id(window));
    switch (static_cast<WORD>(message)) {
    case WM_CREATE:
        return slide::SlideCreate(g_slides, Id(window), ui).result;
    case WM_DESTROY:
        return slide::SlideDestroyed(g_slides, Id(window), ui).result;
    case WM_SIZE:
        Resize(window, wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        slide::SlidePaint(entry, ui);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        return Reply(slide::SlideKey(entry, static_cast<std::uint32_t>(wParam), ui), window, message, wParam, lParam);
    case WM_KEYUP:
        return Reply(slide::SlideKeyUp(entry, static_cast<std::uint32_t>(wParam), ui), window, message, wParam,
                     lParam);
    case WM_LBUTTONDOWN:
        return Reply(slide::SlideButtonDown(entry, X(lParam), Y(lParam), ui), window, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return Reply(slide::SlideMouseMove(entry, (wParam & MK_LBUTTON) != 0, X(lParam), Y(lParam), ui), window,
                     message, wParam, lParam);
    case WM_LBUTTONUP:
        return Reply(slide::SlideButtonUp(entry, ui), window, message, wParam, lParam);
    case WM_USER:
        return slide::SlideCommand(entry, static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam), ui)
            .result;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
