// Registration of the library's upper-case edit class "KWILEDIT", done when
// the library is attached to a process.
#pragma once

#include <windows.h>

ATOM RegisterEditClass(HINSTANCE instance);
