// The recording CORDEX.DLL as a test sees it: every call KWIL.DLL made to
// CORDEX, in order, with its arguments and copies of its texts. The double
// lives in the test's process (KWIL.DLL loads it beside the test program),
// so the test reads the record straight from it.
#pragma once

#include <windows.h>

enum CordexFunction {
    kMyHelp = 1,
    kMyMessageBox,
    kPopMessageFace,
    kGetUniqueFileName,
    kShowOpenFileError,
};

struct CordexCall {
    int function;      // CordexFunction
    HWND owner;        // 0 for GetUniqueFileName
    DWORD args[3];     // MyHelp: topic; MyMessageBox: style; PopMessageFace: face, extra;
                       // ShowOpenFileError: template id, style
    int textLength;    // length of the text argument (message, prefix, file name), -1 for null
    char text[1024];   // its first 1023 characters, terminated
    SIZE_T textBlock;  // size of the global memory block that holds the text, 0 if none
    bool hasRecord;    // ShowOpenFileError: the open-file record, copied
    OFSTRUCT record;
    char out[MAX_PATH]; // GetUniqueFileName: the stem written
    bool waitCursor;   // the hourglass was the cursor when the call came
};

struct CordexRecordingData {
    int count;              // calls made (may exceed kCapacity; only the first are kept)
    static const int kCapacity = 64;
    CordexCall calls[kCapacity];
    int answer;             // what the message functions return (IDOK unless set)
    bool stemSet;           // GetUniqueFileName writes `stem` (even empty) instead of
    char stem[MAX_PATH];    // searching the current directory for a free one
};

// The double's record, or null when the CORDEX.DLL of the process is not
// the recording one. KWIL.DLL binds CORDEX.DLL at its first call of it; the
// double is loaded here from beside the program (and KWIL.DLL), so KWIL.DLL
// finds it loaded.
inline CordexRecordingData* CordexRecording()
{
    HMODULE cordex = GetModuleHandleA("CORDEX.DLL");
    if (!cordex)
        cordex = LoadLibraryA("CORDEX.DLL");
    FARPROC get = cordex ? GetProcAddress(cordex, "GetCordexRecording") : nullptr;
    return get ? reinterpret_cast<CordexRecordingData* (WINAPI*)()>(reinterpret_cast<void*>(get))() : nullptr;
}

// Forgets the calls so far and restores the answer and the free-stem search.
inline void ResetCordexRecording()
{
    if (CordexRecordingData* r = CordexRecording()) {
        r->count = 0;
        r->answer = IDOK;
        r->stemSet = false;
    }
}

// The stem GetUniqueFileName hands out from now on (cut to MAX_PATH - 1).
inline void SetCordexStem(const char* stem)
{
    if (CordexRecordingData* r = CordexRecording()) {
        lstrcpynA(r->stem, stem, sizeof r->stem);
        r->stemSet = true;
    }
}
