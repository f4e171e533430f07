// Library entry and the language: the two values that live for the process.
#include "controls/win/kwiledit_class.h"
#include "core/win/core.h"
#include "kwil.h"

namespace kwil::core::win {

namespace {
HINSTANCE g_instance = nullptr;
unsigned char g_language = 1;
} // namespace

HINSTANCE KwilInstance() { return g_instance; }
unsigned char KwilLanguage() { return g_language; }

} // namespace kwil::core::win

extern "C" int WINAPI DllEntryPoint(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        kwil::core::win::g_instance = instance;
        kwil::controls::RegisterEditClass(instance); // result ignored: the class is optional
        return 1;
    case DLL_PROCESS_DETACH:
        return 1; // nothing is released
    default:
        return 0;
    }
}

// The runtime's entry calls DllMain after initialising the C and C++ runtime.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    // Freed by the client (not process exit): the global edit class would
    // outlive the module, its procedure gone, and a later load of the library
    // (perhaps at another address) could not register its own.
    if (reason == DLL_PROCESS_DETACH && !reserved)
        kwil::controls::UnregisterEditClass(instance);
    return DllEntryPoint(instance, reason, reserved);
}

extern "C" int WINAPI SetLanguage(DWORD language)
{
    kwil::core::win::g_language = static_cast<unsigned char>(language & 0xFF);
    return kwil::core::win::g_language;
}

extern "C" int WINAPI GetLanguage()
{
    return kwil::core::win::g_language;
}
