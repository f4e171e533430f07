// Placeholder registration of "KWILEDIT": default processing until the edit
// field's own procedure lands.
#include "controls/win/kwiledit_class.h"

ATOM RegisterKwilEditClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = "KWILEDIT";
    return RegisterClassA(&wc);
}
