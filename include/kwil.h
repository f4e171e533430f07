/* kwil.h: the client's interface to KWIL.DLL.

   Every export uses the standard Windows calling convention and is exported
   under its undecorated name; link with libKWIL.a (build/bin). Records that
   cross the boundary have fixed 32-bit layouts, checked below.

   Each subsystem has its own section; keep additions inside the section of
   the subsystem they belong to. */
#ifndef KWIL_H
#define KWIL_H

#include <windows.h>

#ifdef __cplusplus
#include <cstddef>
#define KWIL_EXTERN_C extern "C"
#define KWIL_BEGIN extern "C" {
#define KWIL_END }
#else
#include <stddef.h>
#define KWIL_EXTERN_C
#define KWIL_BEGIN
#define KWIL_END
#endif

/* Layout checks hold for the 32-bit target only. */
#if defined(_WIN32) && !defined(_WIN64)
#ifdef __cplusplus
#define KWIL_LAYOUT(cond, what) static_assert(cond, what)
#else
#define KWIL_LAYOUT(cond, what) _Static_assert(cond, what)
#endif
#else
#define KWIL_LAYOUT(cond, what)
#endif

#pragma pack(push, 1)

KWIL_BEGIN

/* ===== Library core, language and catalog ============================== */

/* Language codes for SetLanguage. */
#define KWIL_ENGLISH 1
#define KWIL_FRENCH 2

int WINAPI DllEntryPoint(HINSTANCE instance, DWORD reason, LPVOID reserved);
/* Stores the low byte of language (1 English, 2 French) and returns it. */
int WINAPI SetLanguage(DWORD language);
int WINAPI GetLanguage(void);
/* Loads catalog entry id (French: id + 10000); size <= 0 means 79. */
int WINAPI MyLoadString(int id, char* buffer, int size);
/* Formats template id with one argument into buffer. */
int WINAPI GetTemplateMessage(HWND owner, int id, DWORD argument, char* buffer);
/* Formats template id and shows it through CORDEX (MyMessageBox, or
   PopMessageFace when face is nonzero). */
int WINAPI ShowTemplateMessage(HWND owner, int id, DWORD argument, DWORD face, DWORD extra);

/* ===== Request dialogs ================================================== */

/* The monitor request: 81 characters, no terminator. */
#define MONITOR_REQUEST_LENGTH 81
typedef struct MonitorRequest {
    char kind[2];          /* "ML" */
    char application[12];  /* "*" + blanks: all; blanks: system variable; or a name */
    char planned;          /* 'Y', 'N' or blank (system variable) */
    char noStatus;         /* 'Y' or 'N' */
    char filters;          /* 'Y' or 'N' */
    char one;              /* '1' */
    char term[6];          /* "T", "Y" or hours, blank-padded */
    char group[32];        /* group name, blank-padded */
    char reserved[25];     /* blanks */
} MonitorRequest;
KWIL_LAYOUT(offsetof(MonitorRequest, application) == 2, "MonitorRequest.application");
KWIL_LAYOUT(offsetof(MonitorRequest, planned) == 14, "MonitorRequest.planned");
KWIL_LAYOUT(offsetof(MonitorRequest, term) == 18, "MonitorRequest.term");
KWIL_LAYOUT(offsetof(MonitorRequest, group) == 24, "MonitorRequest.group");
KWIL_LAYOUT(offsetof(MonitorRequest, reserved) == 56, "MonitorRequest.reserved");
KWIL_LAYOUT(sizeof(MonitorRequest) == 81, "MonitorRequest size");

/* Shows the request in the Request Monitor dialog; on OK rewrites it and
   returns 1, otherwise 0 and the record is unchanged. */
int WINAPI GetMonitorCommand(HWND parent, char* request);
INT_PTR WINAPI MonitorCommandProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* ----- Host information record --------------------------------------- */
/* (HostInfoRecord) */

/* ===== Settings dialogs and windows ===================================== */
/* (MonitorSettings, FilterSettings, HistoryChartSettings, PlacementRect) */

/* ===== Presentation helpers ============================================= */
/* (DdeConversation, DdeSetup) */

/* ===== List data processing ============================================= */
/* (RecordList, RecordNode and the list exports) */

/* ===== Network map ====================================================== */

/* ===== Custom controls ================================================== */
/* (slide, KWILEDIT, bitmap button with ButtonInfo, RectInRect) */

KWIL_END

#pragma pack(pop)

#endif /* KWIL_H */
