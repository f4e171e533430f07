// MyButtonProc: the bitmap button's window procedure. The client registers
// the class; the button keeps a locked copy of its creation record (a
// ButtonInfo) in the window's extra slot at offset 8. States and hit rules
// are the model's; this file loads and draws the bitmaps.
#include <windows.h>

#include <cstring>

#include "controls/model/button_model.h"
#include "kwil.h"

namespace button = kwil::button;

static_assert(offsetof(ButtonInfo, instance) == button::kInstanceOffset, "ButtonInfo.instance");
static_assert(offsetof(ButtonInfo, command) == button::kCommandOffset, "ButtonInfo.command");
static_assert(offsetof(ButtonInfo, state) == button::kStateOffset, "ButtonInfo.state");
static_assert(offsetof(ButtonInfo, notifyWindow) == button::kNotifyOffset, "ButtonInfo.notifyWindow");
static_assert(offsetof(ButtonInfo, memory) == button::kMemoryOffset, "ButtonInfo.memory");
static_assert(offsetof(ButtonInfo, upBitmap) == button::kUpNameOffset, "ButtonInfo.upBitmap");
static_assert(offsetof(ButtonInfo, downBitmap) == button::kDownNameOffset, "ButtonInfo.downBitmap");
static_assert(offsetof(ButtonInfo, disabledBitmap) == button::kDisabledNameOffset, "ButtonInfo.disabledBitmap");
static_assert(sizeof(ButtonInfo) == button::kRecordSize && BB_NAME_SIZE == button::kNameSize, "ButtonInfo size");
static_assert(BBS_UP == button::kUp && BBS_DOWN == button::kDown && BBS_DISABLED == button::kDisabled, "states");
static_assert(BBM_CONFIGURE == 0x055E, "configuration message");
static_assert(BBC_UPBITMAP == button::kCodeUpBitmap && BBC_DOWNBITMAP == button::kCodeDownBitmap &&
              BBC_DISABLEDBITMAP == button::kCodeDisabledBitmap && BBC_DISABLE == button::kCodeDisable &&
              BBC_SETSTATE == button::kCodeSetState, "configuration codes");

namespace {

constexpr int kRecordSlot = 8; // byte offset of the record pointer among the window extra bytes

ButtonInfo* RecordOf(HWND window)
{
    return reinterpret_cast<ButtonInfo*>(static_cast<LONG_PTR>(GetWindowLongA(window, kRecordSlot)));
}

uint8_t* Bytes(ButtonInfo* info) { return reinterpret_cast<uint8_t*>(info); }

bool InsideClient(HWND window, LPARAM lParam)
{
    RECT rc;
    GetClientRect(window, &rc);
    return button::Inside(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), rc.right, rc.bottom);
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA* cs)
{
    if (!cs || !cs->lpCreateParams) return -1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ButtonInfo));
    if (!block) return -1;
    auto* info = static_cast<ButtonInfo*>(GlobalLock(block));
    if (!info) {
        GlobalFree(block);
        return -1;
    }
    std::memcpy(info, cs->lpCreateParams, sizeof(ButtonInfo));
    button::Adopt(Bytes(info));
    info->memory = block;
    // A class registered with fewer than 12 extra bytes has no slot 8: fail
    // the creation instead of running without a record.
    SetLastError(0);
    if (!SetWindowLongA(window, kRecordSlot, reinterpret_cast<LONG>(info)) && GetLastError() != 0) {
        GlobalUnlock(block);
        GlobalFree(block);
        return -1;
    }
    return 0;
}

void OnDestroy(HWND window, ButtonInfo* info)
{
    HGLOBAL block = info->memory;
    SetWindowLongA(window, kRecordSlot, 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

HBITMAP LoadPicture(const ButtonInfo& info)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&info);
    switch (button::PictureFor(bytes)) {
    case button::Picture::Up: return LoadBitmapA(info.instance, info.upBitmap);
    case button::Picture::Down: return LoadBitmapA(info.instance, info.downBitmap);
    case button::Picture::Disabled: return LoadBitmapA(info.instance, info.disabledBitmap);
    case button::Picture::InvertedUp: break;
    }
    HBITMAP up = LoadBitmapA(info.instance, info.upBitmap);
    if (!up) return nullptr;
    HBITMAP inverted = InvertBitmap(up);
    DeleteObject(up);
    return inverted;
}

LRESULT OnPaint(HWND window, const ButtonInfo* info)
{
    HBITMAP picture = info ? LoadPicture(*info) : nullptr;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT rc;
    GetClientRect(window, &rc);
    if (picture) {
        BITMAP bm = {};
        GetObjectA(picture, sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, picture);
        SetStretchBltMode(dc, BLACKONWHITE);
        StretchBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(picture);
    }
    if (GetFocus() == window) DrawFocusRect(dc, &rc);
    EndPaint(window, &ps);
    return 0;
}

} // namespace

extern "C" LRESULT WINAPI MyButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    ButtonInfo* info = RecordOf(window);
    if (message == WM_PAINT) return OnPaint(window, info);
    if (!info) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        OnDestroy(window, info);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
        switch (button::Move(Bytes(info), static_cast<uint32_t>(wParam), InsideClient(window, lParam))) {
        case button::MoveOutcome::Default:
            return DefWindowProcA(window, message, wParam, lParam);
        case button::MoveOutcome::Handled:
            return 0;
        case button::MoveOutcome::Changed:
            InvalidateRect(window, nullptr, FALSE);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        SetCapture(window);
        const button::PressOutcome out = button::Press(Bytes(info));
        if (out.beep) MessageBeep(0);
        if (out.repaint) InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        ReleaseCapture();
        const button::ReleaseOutcome out = button::Release(Bytes(info), InsideClient(window, lParam));
        if (out.repaintNow) {
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        }
        // lParam of the report is the release message's number: 0x0202 or 0x0205.
        if (out.click) PostMessageA(info->notifyWindow, WM_COMMAND, info->command, message);
        return 0;
    }
    case BBM_CONFIGURE: {
        const int result = button::Configure(Bytes(info), static_cast<uint32_t>(wParam),
                                             reinterpret_cast<const char*>(lParam), static_cast<int32_t>(lParam));
        if (result) InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
