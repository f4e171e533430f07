// The recording CORDEX.DLL: shows nothing, records every call.
#include "recording_cordex.h"

#include "cordex.h"

namespace {
// Stands in for the service library by noting each service call in one shared record and returning
// at once, without a window. An exported service takes a slot from NewCall, stores its text
// through CopyText and adds its own arguments. The message services then return the preset answer,
// while the name service looks for a free stem on disk. A test reads and resets the same record
// through the pointer from GetCordexRecording.
CordexRecordingData g_record = {0, {}, IDOK};

CordexCall* NewCall(int function, HWND owner)
{
    int index = g_record.count++;
    // The count rises even when the slots are used up: the 65th call gets index 64 and null, so
    // callers must check before writing.
    if (index >= CordexRecordingData::kCapacity)
        return nullptr;
    CordexCall* call = &g_record.calls[index];
    *call = CordexCall{};
    call->function = function;
    call->owner = owner;
    call->textLength = -1;
    return call;
}

void CopyText(CordexCall* call, const char* text)
{
    // Null text leaves the length at the -1 set by NewCall, which tells it from empty text with
    // length 0.
    if (!call || !text)
        return;
    // The full length is kept although the copy below may be cut.
    call->textLength = lstrlenA(text);
    lstrcpynA(call->text, text, sizeof call->text);
    // The block the text lives in, when it is a global memory block.
    if (HGLOBAL block = GlobalHandle(text))
        call->textBlock = GlobalSize(block);
}
} // namespace

extern "C" CordexRecordingData* WINAPI GetCordexRecording() { return &g_record; }

extern "C" int WINAPI MyHelp(HWND owner, DWORD topic)
{
    if (CordexCall* call = NewCall(kMyHelp, owner))
        call->args[0] = topic;
    return 1;
}

extern "C" int WINAPI MyMessageBox(HWND owner, LPCSTR text, DWORD style)
{
    CordexCall* call = NewCall(kMyMessageBox, owner);
    CopyText(call, text);
    if (call)
        call->args[0] = style;
    return g_record.answer;
}

extern "C" int WINAPI PopMessageFace(HWND owner, LPCSTR text, DWORD face, DWORD extra)
{
    CordexCall* call = NewCall(kPopMessageFace, owner);
    CopyText(call, text);
    if (call) {
        call->args[0] = face;
        call->args[1] = extra;
    }
    return g_record.answer;
}

extern "C" int WINAPI GetUniqueFileName(LPCSTR prefix, LPSTR out)
{
    CordexCall* call = NewCall(kGetUniqueFileName, nullptr);
    CopyText(call, prefix);
    if (!out)
        return 0;
    // A stem that is really free here, as the service library's.
    for (int n = 1; n < 1000000; ++n) {
        char stem[64], pattern[70];
        // At most 40 prefix characters and six digits, so 46 and a zero fit the 64 bytes; EL gives
        // EL000001 first.
        wsprintfA(stem, "%.40s%06d", prefix ? prefix : "", n);
        // The star makes a stem count as taken whatever extension or further characters follow it.
        wsprintfA(pattern, "%s*", stem);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern, &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            continue;
        }
        lstrcpyA(out, stem);
        if (call)
            lstrcpynA(call->out, stem, sizeof call->out);
        return lstrlenA(stem);
    }
    out[0] = '\0';
    return 0;
}

extern "C" int WINAPI ShowOpenFileError(HWND owner, OFSTRUCT* record, DWORD templateId, LPCSTR fileName, DWORD style)
{
    CordexCall* call = NewCall(kShowOpenFileError, owner);
    CopyText(call, fileName);
    if (call) {
        call->args[0] = templateId;
        call->args[1] = style;
        if (record) {
            call->hasRecord = true;
            call->record = *record;
        }
    }
    return g_record.answer;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}
