// BorBtn: a push button of the French dialogs that draws its own face from
// its control id (a symbol and a word). It is the system push button
// underneath, so clicks, the space bar, BN_CLICKED and the dialog's default
// button (Enter) behave exactly as with a standard button; only the face is
// ours: we paint on WM_PAINT and again after every message on which the
// system button may have painted its own face directly.
#include "host_classes.h"

namespace {
Superclass g_button;

struct Face {
    int id;
    const char* word;
    COLORREF color;
    enum Symbol { None, Check, Cross, Question } symbol;
};

const Face kFaces[] = {
    {IDOK, "OK", RGB(0, 128, 0), Face::Check},
    {IDCANCEL, "Annuler", RGB(192, 0, 0), Face::Cross},
    {9, "Aide", RGB(0, 0, 192), Face::Question},
    {IDYES, "Oui", RGB(0, 128, 0), Face::Check},
    {IDNO, "Non", RGB(192, 0, 0), Face::Cross},
    {IDABORT, "Abandonner", RGB(192, 0, 0), Face::Cross},
    {IDRETRY, "R\xE9" "essayer", RGB(0, 128, 0), Face::Check},
    {IDIGNORE, "Ignorer", RGB(0, 0, 192), Face::None},
};

const Face* FaceOf(int id)
{
    for (const Face& face : kFaces)
        if (face.id == id)
            return &face;
    return nullptr;
}

// A disabled button draws its symbol grey, as it does its word.
void DrawSymbol(HDC dc, const Face& face, const RECT& box, COLORREF color)
{
    int size = box.bottom - box.top;
    int pen = size >= 12 ? 3 : 2;
    HPEN line = CreatePen(PS_SOLID, pen, color);
    HGDIOBJ old = SelectObject(dc, line);
    int x = box.left, y = box.top;
    switch (face.symbol) {
    case Face::Check: {
        POINT points[] = {{x, y + size / 2}, {x + size / 3, y + size - 1}, {x + size - 1, y}};
        Polyline(dc, points, 3);
        break;
    }
    case Face::Cross:
        MoveToEx(dc, x, y, nullptr);
        LineTo(dc, x + size - 1, y + size - 1);
        MoveToEx(dc, x + size - 1, y, nullptr);
        LineTo(dc, x, y + size - 1);
        break;
    case Face::Question: {
        RECT r = box;
        HFONT mark = CreateFontA(-(size + 2), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ oldFont = SelectObject(dc, mark);
        SetTextColor(dc, color);
        DrawTextA(dc, "?", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, oldFont);
        DeleteObject(mark);
        break;
    }
    case Face::None:
        break;
    }
    SelectObject(dc, old);
    DeleteObject(line);
}

void PaintFace(HWND button, HDC dc)
{
    RECT r;
    GetClientRect(button, &r);
    LONG style = GetWindowLongA(button, GWL_STYLE);
    LRESULT state = CallWindowProcA(g_button.base, button, BM_GETSTATE, 0, 0);
    bool pushed = (state & BST_PUSHED) != 0;
    bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    bool enabled = IsWindowEnabled(button) != FALSE;

    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (isDefault) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (pushed)
        OffsetRect(&r, 1, 1);

    char word[64] = {};
    CallWindowProcA(g_button.base, button, WM_GETTEXT, sizeof word, reinterpret_cast<LPARAM>(word));
    const Face* face = FaceOf(GetDlgCtrlID(button));
    if (!word[0] && face)
        lstrcpynA(word, face->word, sizeof word);

    HFONT font = reinterpret_cast<HFONT>(CallWindowProcA(g_button.base, button, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);

    RECT text = r;
    if (face && face->symbol != Face::None) {
        int height = r.bottom - r.top;
        int size = height - 6 < 16 ? height - 6 : 16;
        if (size >= 6) {
            // The symbol goes left of the word, the two centred together.
            SIZE extent = {};
            GetTextExtentPoint32A(dc, word, lstrlenA(word), &extent);
            int total = size + (word[0] ? 4 + extent.cx : 0);
            int left = r.left + ((r.right - r.left) - total) / 2;
            if (left < r.left + 2)
                left = r.left + 2;
            RECT box = {left, r.top + (height - size) / 2, left + size, r.top + (height - size) / 2 + size};
            DrawSymbol(dc, *face, box, enabled ? face->color : GetSysColor(COLOR_GRAYTEXT));
            text.left = box.right + 4;
            text.right = text.left + extent.cx;
        }
    }
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextA(dc, word, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont)
        SelectObject(dc, oldFont);

    if (GetFocus() == button) {
        RECT focus = r;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
}

// Messages on which the system button may draw its own face at once.
bool MayPaint(UINT message)
{
    switch (message) {
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ENABLE: case WM_SETTEXT:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE:
    case WM_KEYDOWN: case WM_KEYUP: case WM_CAPTURECHANGED: case WM_UPDATEUISTATE:
    case BM_SETSTATE: case BM_SETSTYLE: case BM_CLICK: case WM_SYSCOLORCHANGE:
        return true;
    default:
        return false;
    }
}

// Any other message: the system button's, then our face over whatever it
// may have drawn.
LRESULT OnOther(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallWindowProcA(g_button.base, button, message, wParam, lParam);
    if (MayPaint(message) && IsWindow(button) && IsWindowVisible(button)) {
        HDC dc = GetDC(button);
        if (dc) {
            PaintFace(button, dc);
            ReleaseDC(button, dc);
        }
    }
    return result;
}

LRESULT CALLBACK BorBtnProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintInto(button, reinterpret_cast<HDC>(wParam), PaintFace);
    default: return OnOther(button, message, wParam, lParam);
    }
}
} // namespace

bool RegisterBorBtn() { return RegisterSuperclass("BUTTON", "BorBtn", BorBtnProc, g_button); }
