// MyButtonProc: the bitmap button's window procedure. The client registers
// the class; the button keeps a locked copy of its creation record (a
// ButtonInfo) in the window's extra slot at offset 8. States and hit rules
// are the model's; this file loads and draws the bitmaps.
#include <windows.h>
#include <windowsx.h>

#include <cstring>

#include "controls/model/button_model.h"
#include "core/win/window_state.h"
#include "kwil.h"

namespace button = kwil::controls::button;

// The model is handed the record as plain bytes and has its own offsets for the fields, so a
// change in the ButtonInfo layout must fail the build here instead of shifting what the model
// reads and writes.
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

namespace kwil::controls::win {

namespace {

constexpr int kRecordSlot = 8; // byte offset of the record pointer among the window extra bytes

// The accessor: the client's contract keeps the locked copy's pointer in
// extra slot 8.
ButtonInfo* ButtonOf(HWND window) { return core::win::WindowState<ButtonInfo>(window, kRecordSlot); }

uint8_t* RecordBytes(ButtonInfo& info) { return reinterpret_cast<uint8_t*>(&info); }
const uint8_t* RecordBytes(const ButtonInfo& info) { return reinterpret_cast<const uint8_t*>(&info); }

// The coordinates are read as signed because a captured mouse also reports points left of or above
// the client area, which are negative.
bool InsideClient(HWND window, LPARAM lParam)
{
    RECT rc;
    GetClientRect(window, &rc);
    return button::Inside(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), rc.right, rc.bottom);
}

// Returns a newly loaded bitmap that the caller must delete, or null when loading fails.
// InvertedUp leaves the switch and builds its picture from the up bitmap.
HBITMAP LoadPicture(const ButtonInfo& info)
{
    switch (button::PictureFor(RecordBytes(info))) {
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

// The picture stretched over the client area, then the focus rectangle.
void Draw(HWND window, HDC dc, HBITMAP picture)
{
    RECT rc;
    GetClientRect(window, &rc);
    if (picture) {
        BITMAP bm = {};
        GetObjectA(picture, sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, picture);
        SetStretchBltMode(dc, BLACKONWHITE);
        StretchBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        // The picture has to leave the memory DC here, since OnPaint deletes it next and GDI does
        // not delete a bitmap that is still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    if (GetFocus() == window) DrawFocusRect(dc, &rc);
}

// Copies the ButtonInfo passed as the creation parameter into a global block that stays locked
// until OnDestroy, so the pointer in the window slot remains valid. A return of -1 makes Windows
// abandon the creation.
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
    button::Adopt(RecordBytes(*info));
    // Set after the copy, which would overwrite it with the client's value; OnDestroy frees the
    // block through this handle.
    info->memory = block;
    // A class registered with fewer than 12 extra bytes has no slot 8: fail
    // the creation instead of running without a record.
    if (!core::win::SetWindowState(window, kRecordSlot, info)) {
        GlobalUnlock(block);
        GlobalFree(block);
        return -1;
    }
    return 0;
}

LRESULT OnDestroy(HWND window, ButtonInfo& info, WPARAM wParam, LPARAM lParam)
{
    // The handle lies inside the block it names, so it is read before the block is freed. Clearing
    // the slot first lets later messages, such as WM_NCDESTROY, find no record and go to the
    // default procedure.
    HGLOBAL block = info.memory;
    core::win::SetWindowState<ButtonInfo>(window, kRecordSlot, nullptr);
    GlobalUnlock(block);
    GlobalFree(block);
    return DefWindowProcA(window, WM_DESTROY, wParam, lParam);
}

// Loads the picture for each paint and deletes it afterwards, so no bitmap is held between paints
// and a state change needs only an invalidation to show.
LRESULT OnPaint(HWND window, const ButtonInfo& info)
{
    HBITMAP picture = LoadPicture(info);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    Draw(window, dc, picture);
    if (picture) DeleteObject(picture);
    EndPaint(window, &ps);
    return 0;
}

LRESULT OnMouseMove(HWND window, ButtonInfo& info, WPARAM flags, LPARAM lParam)
{
    // Handled ends the message here; Changed asks for a repaint and, like Default, still passes
    // the move on. No erase is requested because the picture is stretched over the whole client
    // area.
    switch (button::Move(RecordBytes(info), static_cast<uint32_t>(flags), InsideClient(window, lParam))) {
    case button::MoveOutcome::Handled:
        return 0;
    case button::MoveOutcome::Changed:
        InvalidateRect(window, nullptr, FALSE);
        break;
    case button::MoveOutcome::Default:
        break;
    }
    return DefWindowProcA(window, WM_MOUSEMOVE, flags, lParam);
}

// Either mouse button.
LRESULT OnButtonDown(HWND window, ButtonInfo& info)
{
    // With the capture, the release reaches this window even when the pointer has left it, so
    // OnButtonUp can tell a release inside from one outside. It is taken whatever Press answers.
    SetCapture(window);
    const button::PressOutcome out = button::Press(RecordBytes(info));
    if (out.beep) MessageBeep(0);
    if (out.repaint) InvalidateRect(window, nullptr, FALSE);
    return 0;
}

// Either mouse button; `release` is the message's number, which the click
// report carries as its lParam (0x0202 or 0x0205).
LRESULT OnButtonUp(HWND window, ButtonInfo& info, UINT release, LPARAM lParam)
{
    ReleaseCapture();
    const button::ReleaseOutcome out = button::Release(RecordBytes(info), InsideClient(window, lParam));
    if (out.repaintNow) {
        InvalidateRect(window, nullptr, FALSE);
        // Paints at once, so the new state is drawn before the click is reported. The report is
        // posted, so this handler does not wait for the receiver.
        UpdateWindow(window);
    }
    if (out.click) PostMessageA(info.notifyWindow, WM_COMMAND, info.command, release);
    return 0;
}

LRESULT OnConfigure(HWND window, ButtonInfo& info, WPARAM code, LPARAM lParam)
{
    // The one lParam goes in both as a text pointer and as a 32-bit number. A nonzero result asks
    // for a repaint and is also the sender's answer.
    const int result = button::Configure(RecordBytes(info), static_cast<uint32_t>(code),
                                         reinterpret_cast<const char*>(lParam), static_cast<int32_t>(lParam));
    if (result) InvalidateRect(window, nullptr, FALSE);
    return result;
}

} // namespace

} // namespace kwil::controls::win

namespace win = kwil::controls::win;

// Looks up the record on every message and handles the button's own messages only when there is
// one. Messages that come before WM_CREATE, such as WM_NCCREATE, and those after OnDestroy has
// cleared the slot go to DefWindowProcA.
extern "C" LRESULT WINAPI MyButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonInfo* info = win::ButtonOf(window);
    if (!info) {
        if (message == WM_CREATE) return win::OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_DESTROY: return win::OnDestroy(window, *info, wParam, lParam);
    case WM_PAINT: return win::OnPaint(window, *info);
    case WM_MOUSEMOVE: return win::OnMouseMove(window, *info, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return win::OnButtonDown(window, *info);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return win::OnButtonUp(window, *info, message, lParam);
    case BBM_CONFIGURE: return win::OnConfigure(window, *info, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
