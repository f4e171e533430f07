// MyMessageBox and PopMessageFace: the platform's message box with the
// product's caption.
#include "cordex.h"
#include "kwil_link.h"

namespace {
UINT FaceStyle(DWORD face)
{
    switch (face) {
    case CORDEX_FACE_EXCLAMATION: return MB_OK | MB_ICONEXCLAMATION;
    case CORDEX_FACE_QUESTION: return MB_YESNO | MB_ICONQUESTION;
    case CORDEX_FACE_STOP: return MB_OK | MB_ICONSTOP;
    default: return MB_OK | MB_ICONINFORMATION;
    }
}
} // namespace

extern "C" int WINAPI MyMessageBox(HWND owner, LPCSTR text, DWORD style)
{
    char caption[80];
    Caption(caption, sizeof caption);
    return MessageBoxA(owner, text ? text : "", caption, style);
}

extern "C" int WINAPI PopMessageFace(HWND owner, LPCSTR text, DWORD face, DWORD extra)
{
    char caption[80];
    // extra names the caption's catalog entry; 0 or an entry without text
    // leaves the product's caption.
    if (extra == 0 || extra > 0xFFFF || !TryCatalogText(static_cast<int>(extra), caption, sizeof caption))
        Caption(caption, sizeof caption);
    return MessageBoxA(owner, text ? text : "", caption, FaceStyle(face));
}
