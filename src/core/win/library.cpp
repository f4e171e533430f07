// Library entry and the language: the two values that live for the process.
#include "core/win/core.h"
#include "controls/win/kwiledit_class.h"
#include "kwil.h"

namespace {
HINSTANCE g_instance = nullptr;
unsigned char g_language = 1;
} // namespace

HINSTANCE KwilInstance() { return g_instance; }
unsigned char KwilLanguage() { return g_language; }

extern "C" int WINAPI DllEntryPoint(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_instance = instance;
        RegisterEditClass(instance); // result ignored: the class is optional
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
    return DllEntryPoint(instance, reason, reserved);
}

extern "C" int WINAPI SetLanguage(DWORD language)
{
    g_language = static_cast<unsigned char>(language & 0xFF);
    return g_language;
}

extern "C" int WINAPI GetLanguage()
{
    return g_language;
}
