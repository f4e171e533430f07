// The window that shows a list's raw host records: a free-standing system
// list box, centred on the screen, one record a line.
#include "kwil.h"
#include "lists/win/record_access.h"
#include "present/model/raw_window.h"

namespace kwil::present::win {
namespace {

// Average width and height of a character of font, measured on the
// parent's device context; zeros when there is none.
void MeasureFont(HWND parent, HFONT font, int* width, int* height)
{
    TEXTMETRICA metrics = {};
    if (HDC dc = GetDC(parent)) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(parent, dc);
    }
    *width = metrics.tmAveCharWidth;
    *height = metrics.tmHeight;
}

void InsertLine(HWND box, int position, const char* text)
{
    SendMessageA(box, LB_INSERTSTRING, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text));
}

}  // namespace
}  // namespace kwil::present::win

using namespace kwil::present;
using namespace kwil::present::win;

extern "C" BOOL WINAPI ShowRMData(RecordList* list, HWND parent, HFONT font, const char* title)
{
    int charWidth = 0, charHeight = 0;
    MeasureFont(parent, font, &charWidth, &charHeight);
    RawWindowRect r = RawWindowPlacement(charWidth, charHeight, GetSystemMetrics(SM_CXFULLSCREEN),
                                         GetSystemMetrics(SM_CYFULLSCREEN), GetSystemMetrics(SM_CYCAPTION));
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HWND box = CreateWindowExA(0, "LISTBOX", title, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL,
                               r.left, r.top, r.width, r.height, parent, nullptr, instance, nullptr);
    if (!box) {
        MessageBeep(0);
        MessageBoxA(nullptr, "Cannot create window", " ", MB_OK);
        return FALSE;
    }
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int position = 0;
    if (list) {
        for (kwil::lists::ChainWalk<kwil::lists::win::RecordNodeAccess> walk(list->first); walk; walk.Next()) {
            char line[kRawLineSize];
            RawRecordLine(kwil::lists::NodeRecord(walk.bytes()), line);
            InsertLine(box, position++, line);
        }
    }
    InsertLine(box, position, kRawEndLine);
    BringWindowToTop(box);
    return TRUE;
}
