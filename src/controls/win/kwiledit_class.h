// The library's upper-case edit class "KWILEDIT": registered when the library
// is attached to a process, unregistered when the client frees the library.
#pragma once

#include <windows.h>

namespace kwil::controls {

ATOM RegisterEditClass(HINSTANCE instance);
void UnregisterEditClass(HINSTANCE instance);

} // namespace kwil::controls
