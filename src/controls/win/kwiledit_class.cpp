#include "controls/win/kwiledit_class.h"

#include "kwil.h"

namespace kwil::controls {

ATOM RegisterEditClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    // Global: the client creates the fields under its own instance (and from
    // its own dialog templates), which a class local to the library would not
    // match.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = MyEditProc;
    wc.cbWndExtra = 12; // three slots left to the client; the field keeps its state elsewhere
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = KWILEDIT_CLASS;
    return RegisterClassA(&wc);
}

void UnregisterEditClass(HINSTANCE instance) { UnregisterClassA(KWILEDIT_CLASS, instance); }

} // namespace kwil::controls
