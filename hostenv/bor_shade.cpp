// BorShade: panels and dividing lines of the French dialogs. Pure
// decoration: it draws only its edges or its line (the controls it frames
// show through: transparent to painting and to the mouse) and never takes
// the focus. The kind is the low four bits of the style (hostenv.h).
#include "hostenv.h"
#include "host_classes.h"

namespace {
const int kFontOffset = 0;

void Line(HDC dc, int x0, int y0, int x1, int y1, int color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(color));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintShade(HWND shade, HDC dc)
{
    RECT r;
    GetClientRect(shade, &r);
    int kind = GetWindowLongA(shade, GWL_STYLE) & 0x0F;
    int midY = (r.top + r.bottom) / 2 - 1, midX = (r.left + r.right) / 2 - 1;
    switch (kind) {
    case HOSTENV_SHADE_HDIP:
    case HOSTENV_SHADE_HBUMP: {
        bool dip = kind == HOSTENV_SHADE_HDIP;
        Line(dc, r.left, midY, r.right, midY, dip ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        Line(dc, r.left, midY + 1, r.right, midY + 1, dip ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        break;
    }
    case HOSTENV_SHADE_VDIP:
    case HOSTENV_SHADE_VBUMP: {
        bool dip = kind == HOSTENV_SHADE_VDIP;
        Line(dc, midX, r.top, midX, r.bottom, dip ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        Line(dc, midX + 1, r.top, midX + 1, r.bottom, dip ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        break;
    }
    case HOSTENV_SHADE_RAISED:
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        break;
    default: // recessed panel
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        break;
    }
    // A panel may carry a heading, drawn at its top left.
    char text[128] = {};
    if (GetWindowTextA(shade, text, sizeof text) > 0) {
        HFONT font = reinterpret_cast<HFONT>(GetWindowLongA(shade, kFontOffset));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT t = r;
        InflateRect(&t, -4, -2);
        DrawTextA(dc, text, -1, &t, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        if (old)
            SelectObject(dc, old);
    }
}

LRESULT OnNcCreate(HWND shade, WPARAM wParam, LPARAM lParam)
{
    SetWindowLongA(shade, GWL_EXSTYLE, GetWindowLongA(shade, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    // A tab stop from the template would let Tab stop on it.
    SetWindowLongA(shade, GWL_STYLE, GetWindowLongA(shade, GWL_STYLE) & ~WS_TABSTOP);
    return DefWindowProcA(shade, WM_NCCREATE, wParam, lParam);
}

LRESULT OnSetFont(HWND shade, HFONT font, bool redraw)
{
    SetWindowLongA(shade, kFontOffset, reinterpret_cast<LONG>(font));
    if (redraw)
        InvalidateRect(shade, nullptr, TRUE);
    return 0;
}

LRESULT OnGetFont(HWND shade) { return GetWindowLongA(shade, kFontOffset); }

// The heading changed: repaint.
LRESULT OnSetText(HWND shade, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(shade, WM_SETTEXT, wParam, lParam);
    InvalidateRect(shade, nullptr, TRUE);
    return result;
}

LRESULT CALLBACK BorShadeProc(HWND shade, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: return OnNcCreate(shade, wParam, lParam);
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: return OnSetFont(shade, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
    case WM_GETFONT: return OnGetFont(shade);
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintInto(shade, reinterpret_cast<HDC>(wParam), PaintShade);
    case WM_SETTEXT: return OnSetText(shade, wParam, lParam);
    default: return DefWindowProcA(shade, message, wParam, lParam);
    }
}
} // namespace

bool RegisterBorShade()
{
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = BorShadeProc;
    wc.cbWndExtra = sizeof(LONG);
    wc.hInstance = HostInstance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = "BorShade";
    return RegisterClassA(&wc) || ClassAlreadyThere();
}
