/* kwil.h: the client's interface to KWIL.DLL.

   Every export uses the standard Windows calling convention and is exported
   under its undecorated name; link with libKWIL.a (build/bin). Records that
   cross the boundary have fixed 32-bit layouts, checked below.

   Each subsystem has its own section; keep additions inside the section of
   the subsystem they belong to. */
#ifndef KWIL_H
#define KWIL_H

#include <windows.h>
#include <ddeml.h>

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

/* Layout checks hold for the 32-bit target only. C11 and C++11 check with a
   static assertion; older compilers (C89, C99, C++98) with a typedef of an
   array whose size is -1 when the check fails. */
#if defined(_WIN32) && !defined(_WIN64)
#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201103L))
#define KWIL_LAYOUT(cond, what) static_assert(cond, what)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define KWIL_LAYOUT(cond, what) _Static_assert(cond, what)
#else
#define KWIL_LAYOUT_JOIN2(a, b) a##b
#define KWIL_LAYOUT_JOIN(a, b) KWIL_LAYOUT_JOIN2(a, b)
#define KWIL_LAYOUT(cond, what) typedef char KWIL_LAYOUT_JOIN(kwil_layout_check_, __LINE__)[(cond) ? 1 : -1]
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
/* Formats template id into buffer: argument fills the first placeholder,
   every later one gets 0 (numbers), a blank (%c) or empty text (%s). */
int WINAPI GetTemplateMessage(HWND owner, int id, DWORD argument, char* buffer);
/* Formats template id as GetTemplateMessage does (cut at 127 characters)
   and shows it through CORDEX (MyMessageBox, or PopMessageFace when face is
   nonzero). */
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
KWIL_LAYOUT(offsetof(MonitorRequest, kind) == 0, "MonitorRequest.kind");
KWIL_LAYOUT(offsetof(MonitorRequest, application) == 2, "MonitorRequest.application");
KWIL_LAYOUT(offsetof(MonitorRequest, planned) == 14, "MonitorRequest.planned");
KWIL_LAYOUT(offsetof(MonitorRequest, noStatus) == 15, "MonitorRequest.noStatus");
KWIL_LAYOUT(offsetof(MonitorRequest, filters) == 16, "MonitorRequest.filters");
KWIL_LAYOUT(offsetof(MonitorRequest, one) == 17, "MonitorRequest.one");
KWIL_LAYOUT(offsetof(MonitorRequest, term) == 18, "MonitorRequest.term");
KWIL_LAYOUT(offsetof(MonitorRequest, group) == 24, "MonitorRequest.group");
KWIL_LAYOUT(offsetof(MonitorRequest, reserved) == 56, "MonitorRequest.reserved");
KWIL_LAYOUT(sizeof(MonitorRequest) == 81, "MonitorRequest size");

/* Shows the request in the Request Monitor dialog; on OK rewrites it and
   returns 1, otherwise 0 and the record is unchanged. */
int WINAPI GetMonitorCommand(HWND parent, char* request);
INT_PTR WINAPI MonitorCommandProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* ----- Host information record --------------------------------------- */

/* What the client knows of its connection and of the host; read only. The
   numeric fields hold small numbers, not digits. */
typedef struct HostInfoRecord {
    char client1[4];
    char executive;            /* '1' running, '0' not */
    char dateFormat[10];       /* zero-padded */
    char client2[10];
    char versionMajor;         /* digit */
    char versionMinor;         /* digit */
    unsigned char year;        /* of the century: above 95 is 19xx */
    unsigned char month;
    unsigned char day;
    char client3[4];
    char database;             /* '0' production, '1' test */
    unsigned char hour;
    unsigned char minute;
    char client4[43];
    char ddeTopic[80];         /* empty when not connected; "AF..." is AFFINITY */
    char monitorFilterInUse;
    char client5[3];
    char monitorFilterFile[16];
    char taskFilterInUse;
    char client6[3];
    char taskFilterFile[32];   /* terminated; the record may go on */
} HostInfoRecord;
KWIL_LAYOUT(offsetof(HostInfoRecord, executive) == 4, "HostInfoRecord.executive");
KWIL_LAYOUT(offsetof(HostInfoRecord, dateFormat) == 5, "HostInfoRecord.dateFormat");
KWIL_LAYOUT(offsetof(HostInfoRecord, versionMajor) == 25, "HostInfoRecord.versionMajor");
KWIL_LAYOUT(offsetof(HostInfoRecord, versionMinor) == 26, "HostInfoRecord.versionMinor");
KWIL_LAYOUT(offsetof(HostInfoRecord, year) == 27, "HostInfoRecord.year");
KWIL_LAYOUT(offsetof(HostInfoRecord, month) == 28, "HostInfoRecord.month");
KWIL_LAYOUT(offsetof(HostInfoRecord, day) == 29, "HostInfoRecord.day");
KWIL_LAYOUT(offsetof(HostInfoRecord, database) == 34, "HostInfoRecord.database");
KWIL_LAYOUT(offsetof(HostInfoRecord, hour) == 35, "HostInfoRecord.hour");
KWIL_LAYOUT(offsetof(HostInfoRecord, minute) == 36, "HostInfoRecord.minute");
KWIL_LAYOUT(offsetof(HostInfoRecord, ddeTopic) == 80, "HostInfoRecord.ddeTopic");
KWIL_LAYOUT(offsetof(HostInfoRecord, monitorFilterInUse) == 160, "HostInfoRecord.monitorFilterInUse");
KWIL_LAYOUT(offsetof(HostInfoRecord, monitorFilterFile) == 164, "HostInfoRecord.monitorFilterFile");
KWIL_LAYOUT(offsetof(HostInfoRecord, taskFilterInUse) == 180, "HostInfoRecord.taskFilterInUse");
KWIL_LAYOUT(offsetof(HostInfoRecord, taskFilterFile) == 184, "HostInfoRecord.taskFilterFile");
KWIL_LAYOUT(sizeof(HostInfoRecord) == 216, "HostInfoRecord size");

/* -- System history -- */

/* The longest "GN" request and its terminator: the caller's buffer size. */
#define SYSTEM_HISTORY_REQUEST_SIZE 177
/* Runs the system history dialog of the record's host version; on OK writes
   the request (terminated) and returns its length; 0 otherwise (the buffer
   is not written). The last entries are kept in SHISTORY.OLD in the current
   directory. */
int WINAPI GetSystemHistoryCommand(HWND parent, char* buffer, const HostInfoRecord* record, int flag);
INT_PTR WINAPI SystemHistoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
/* The open-file dialog for a text file: 1 with the chosen path in buffer
   (".extension" appended to a path without a dot), 0 when cancelled, for a
   null buffer, or when the path with its extension does not fit in size
   bytes (nothing written). The current directory is left as it was. */
int WINAPI GetAFileName(HWND owner, char* buffer, int size, const char* extension, const char* title, int reserved);

/* -- Command builder -- */

/* The caller's buffer for a command: at most 99 characters and a terminator. */
#define KOJ_COMMAND_SIZE 100
/* Lets the user build a host command; 1 with it in command, 0 otherwise
   (the buffer is not written). */
int WINAPI KOJAid(HWND parent, char* command, DWORD reserved);
INT_PTR WINAPI KOJAidProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* -- Host information -- */

/* Shows the record in the host information dialog: 0 for a null record,
   otherwise 1 once the dialog has closed (or could not open). */
int WINAPI DisplayHostInfo(HWND parent, const HostInfoRecord* record);
INT_PTR WINAPI HostInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* ===== Settings dialogs and windows ===================================== */

/* The monitor's settings: 232 bytes, edited on a private copy. */
typedef struct MonitorSettings {
    LONG displayMode;          /* 400 single list, 401 separate windows */
    LONG updateInterval;       /* seconds, 0 = no update */
    DWORD includeTitles;
    DWORD autoCenter;
    DWORD client1;
    COLORREF background[4];    /* no status, not executing, executing, terminated */
    COLORREF text[6];          /* one per status row */
    DWORD client2[4];
    LOGFONTA font;
    char client3[64];
    unsigned char monitorFiltersChanged;
    char monitorFilterFile[31];
} MonitorSettings;
KWIL_LAYOUT(offsetof(MonitorSettings, updateInterval) == 4, "MonitorSettings.updateInterval");
KWIL_LAYOUT(offsetof(MonitorSettings, includeTitles) == 8, "MonitorSettings.includeTitles");
KWIL_LAYOUT(offsetof(MonitorSettings, autoCenter) == 12, "MonitorSettings.autoCenter");
KWIL_LAYOUT(offsetof(MonitorSettings, background) == 20, "MonitorSettings.background");
KWIL_LAYOUT(offsetof(MonitorSettings, text) == 36, "MonitorSettings.text");
KWIL_LAYOUT(offsetof(MonitorSettings, client2) == 60, "MonitorSettings.client2");
KWIL_LAYOUT(offsetof(MonitorSettings, font) == 76, "MonitorSettings.font");
KWIL_LAYOUT(offsetof(MonitorSettings, client3) == 136, "MonitorSettings.client3");
KWIL_LAYOUT(offsetof(MonitorSettings, monitorFiltersChanged) == 200, "MonitorSettings.monitorFiltersChanged");
KWIL_LAYOUT(offsetof(MonitorSettings, monitorFilterFile) == 201, "MonitorSettings.monitorFilterFile");
KWIL_LAYOUT(sizeof(MonitorSettings) == 232, "MonitorSettings size");

/* Task filter settings: 35 bytes. */
typedef struct FilterSettings {
    unsigned char useForTaskLists;
    unsigned char useForEventLists;
    unsigned char useForSystemHistories;
    unsigned char client1;
    unsigned char taskFiltersChanged;
    char taskFilterFile[30];
} FilterSettings;
KWIL_LAYOUT(offsetof(FilterSettings, useForEventLists) == 1, "FilterSettings.useForEventLists");
KWIL_LAYOUT(offsetof(FilterSettings, useForSystemHistories) == 2, "FilterSettings.useForSystemHistories");
KWIL_LAYOUT(offsetof(FilterSettings, taskFiltersChanged) == 4, "FilterSettings.taskFiltersChanged");
KWIL_LAYOUT(offsetof(FilterSettings, taskFilterFile) == 5, "FilterSettings.taskFilterFile");
KWIL_LAYOUT(sizeof(FilterSettings) == 35, "FilterSettings size");

/* History chart and history-list defaults: 112 bytes. */
typedef struct HistoryChartSettings {
    DWORD flag;                /* 0 after OK */
    DWORD code;                /* 1 after OK */
    DWORD chartContent;        /* 0x01 lag, 0x02 run, 0x04 CPU, ... */
    LONG maxDivisions;         /* 0..100 */
    DWORD sortColumn;          /* 100..108 */
    DWORD sortOrder;           /* 109 ascending, 110 descending */
    DWORD showValues;
    DWORD reserved1;
    unsigned char listColumnsA;
    unsigned char listColumnsB;
    char reserved2[18];
    char client[60];
} HistoryChartSettings;
KWIL_LAYOUT(offsetof(HistoryChartSettings, code) == 4, "HistoryChartSettings.code");
KWIL_LAYOUT(offsetof(HistoryChartSettings, chartContent) == 8, "HistoryChartSettings.chartContent");
KWIL_LAYOUT(offsetof(HistoryChartSettings, maxDivisions) == 12, "HistoryChartSettings.maxDivisions");
KWIL_LAYOUT(offsetof(HistoryChartSettings, sortColumn) == 16, "HistoryChartSettings.sortColumn");
KWIL_LAYOUT(offsetof(HistoryChartSettings, sortOrder) == 20, "HistoryChartSettings.sortOrder");
KWIL_LAYOUT(offsetof(HistoryChartSettings, showValues) == 24, "HistoryChartSettings.showValues");
KWIL_LAYOUT(offsetof(HistoryChartSettings, reserved1) == 28, "HistoryChartSettings.reserved1");
KWIL_LAYOUT(offsetof(HistoryChartSettings, listColumnsA) == 32, "HistoryChartSettings.listColumnsA");
KWIL_LAYOUT(offsetof(HistoryChartSettings, listColumnsB) == 33, "HistoryChartSettings.listColumnsB");
KWIL_LAYOUT(offsetof(HistoryChartSettings, reserved2) == 34, "HistoryChartSettings.reserved2");
KWIL_LAYOUT(offsetof(HistoryChartSettings, client) == 52, "HistoryChartSettings.client");
KWIL_LAYOUT(sizeof(HistoryChartSettings) == 112, "HistoryChartSettings size");

/* A remembered window place, in screen pixels. */
typedef struct PlacementRect {
    LONG left;
    LONG top;
    LONG width;
    LONG height;
} PlacementRect;
KWIL_LAYOUT(offsetof(PlacementRect, top) == 4, "PlacementRect.top");
KWIL_LAYOUT(offsetof(PlacementRect, width) == 8, "PlacementRect.width");
KWIL_LAYOUT(offsetof(PlacementRect, height) == 12, "PlacementRect.height");
KWIL_LAYOUT(sizeof(PlacementRect) == 16, "PlacementRect size");

/* Edits the monitor settings on a private copy in the monitor setup
   dialog: 1 after OK (all 232 bytes written back), 0 after Cancel or when
   the dialog cannot be shown (the record is then unchanged). */
int WINAPI SetupMonitor(HWND parent, MonitorSettings* settings);
INT_PTR WINAPI SetupMonitorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
/* The colour chooser, starting from initial: the chosen colour and
   *chosen = 1, or initial and *chosen = 0 when cancelled. A null chosen
   flag gives initial and shows nothing. */
COLORREF WINAPI MyGetAColor(HWND owner, COLORREF initial, int* chosen);

/* Edits the monitor and task filter lists. On OK (nonzero) both filter files
   are rewritten (a file that exists but cannot be read is left as it is), a
   changed flag is set to 1 for each file whose bytes changed, and the three
   use-for bytes are stored; a file that cannot be written keeps its old
   content and its flag (silently when it cannot be made or opened for
   writing; a write that fails is reported with message 4048). 0 after
   Cancel: nothing changes. */
int WINAPI SetupFilters(HWND parent, MonitorSettings* monitor, FilterSettings* filters);
INT_PTR WINAPI SetupFiltersProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* Edits the history chart and list defaults: 1 after OK (the record's first
   52 bytes rewritten, its last 60 kept), 0 otherwise. A chart content with
   bit 0x08 is set to exactly 0x08 as the dialog opens. */
int WINAPI ChangeHistoryChart(HWND parent, HistoryChartSettings* settings);
INT_PTR WINAPI GetChartProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* Create the client's "TX_QUE" and "UPDATE" windows (registered by the
   client under the parent's instance) at *place, first recentred to
   200 x 200 when it would leave the window out of reach (the record then
   holds the new place). Null when the window cannot be created (the
   transmit queue beeps) or place is null. */
HWND WINAPI CreateTxQueWindow(HWND parent, PlacementRect* place);
HWND WINAPI CreateUpdateWindow(HWND parent, PlacementRect* place);

/* ===== Presentation helpers ============================================= */

/* The client's DDE names: seven zero-terminated names after its settings. */
typedef struct DdeSetup {
    char client[1100];
    char names[7][32];         /* names 1 to 7 */
} DdeSetup;
KWIL_LAYOUT(offsetof(DdeSetup, names) == 1100, "DdeSetup.names");
KWIL_LAYOUT(sizeof(DdeSetup) == 1324, "DdeSetup size");

/* The client's DDE conversation: the string handles of the seven names (in
   this order: 6, 7, 5, 1, 3, 2, 4) and the DDEML instance. */
typedef struct DdeConversation {
    char client1[48];
    HSZ name6;
    HSZ name7;
    HSZ name5;
    HSZ name1;
    HSZ name3;
    HSZ name2;
    HSZ name4;
    DWORD client2;
    DWORD ddeInstance;
} DdeConversation;
KWIL_LAYOUT(offsetof(DdeConversation, name6) == 48, "DdeConversation.name6");
KWIL_LAYOUT(offsetof(DdeConversation, name7) == 52, "DdeConversation.name7");
KWIL_LAYOUT(offsetof(DdeConversation, name5) == 56, "DdeConversation.name5");
KWIL_LAYOUT(offsetof(DdeConversation, name1) == 60, "DdeConversation.name1");
KWIL_LAYOUT(offsetof(DdeConversation, name3) == 64, "DdeConversation.name3");
KWIL_LAYOUT(offsetof(DdeConversation, name2) == 68, "DdeConversation.name2");
KWIL_LAYOUT(offsetof(DdeConversation, name4) == 72, "DdeConversation.name4");
KWIL_LAYOUT(offsetof(DdeConversation, client2) == 76, "DdeConversation.client2");
KWIL_LAYOUT(offsetof(DdeConversation, ddeInstance) == 80, "DdeConversation.ddeInstance");
KWIL_LAYOUT(sizeof(DdeConversation) == 84, "DdeConversation size");

/* Creates the string handles of names 1 to 7 of setup in the conversation's
   DDEML instance (code page 0) and stores each in its field; a handle that
   cannot be created is stored as 0. Handles already there are not freed:
   call KillAtoms first. A name that fills its 32 bytes ends with them.
   Nothing is done for a null record. */
void WINAPI BuildAtoms(DdeConversation* conversation, const DdeSetup* setup);
/* Frees the nonzero handles of the seven fields, then sets all seven to 0;
   the DDEML instance is left as it is. Nothing for a null record. */
void WINAPI KillAtoms(DdeConversation* conversation);
/* Posts WM_DDE_EXECUTE(client, block) to server, the block a GMEM_DDESHARE
   copy of command (its length plus one byte, unlocked). Nonzero when posted:
   the block is then the conversation's (free it when the WM_DDE_ACK brings
   it back). 0 when it cannot be allocated or posted (it is freed then) or
   for a null command. */
BOOL WINAPI GLExecute(HWND client, HWND server, const char* command);

/* -- History titles and edit-request blocks -- */

/* The record chains are declared with the list operations below. */
struct RecordList;

/* Writes the title of a history list, from its first node's record, into
   title (at least KWIL_HISTORY_TITLE_SIZE bytes) and returns its length:
   record class 191 or 192 "SYSTEM HISTORY", "LAST RUN SYSTEM HISTORY",
   "AVERAGE SYSTEM HISTORY" for kind '1', '2', '3' (record byte 62), else
   "HISTORY FOR " and the name of bytes 5 to 21 (16 characters at most);
   class 194 "HISTORY FOR " and the name of bytes 5 to 30 (25 at most).
   Blanks, control characters and bytes from 0x80 up are dropped from the
   end of the name; a zero byte ends it.
   0 and title untouched for no list, no first node, a null title or
   another record class. The titles are English in both languages. */
#define KWIL_HISTORY_TITLE_SIZE 38
int WINAPI GetHistoryTitle(struct RecordList* list, char* title);

/* The edit-request blocks: movable, zero-filled, unlocked global blocks that
   belong to the caller. The request code is a 32-bit value at its offset. */
#define EDIT_FROM_NAME 801
#define EDIT_FROM_LIST 802
#define EDIT_EVENT_DATA_SIZE 328    /* records of the first 4 nodes, code at 320 */
#define EDIT_EVENT_CODE 320
#define EDIT_TASK_DATA_SIZE 644     /* records of the first 7 nodes, the caller's record at 560, code at 640 */
#define EDIT_TASK_RECORD 560
#define EDIT_TASK_CODE 640
/* With a list: the host records of its first four nodes in chain order and
   802. Without: the first 25 characters of name at bytes 4 onward (none for
   a null name) and 801. Null when no memory. */
HGLOBAL WINAPI BuildEditEventData(struct RecordList* list, const char* name);
/* With a list: its first seven nodes' records, the 80 bytes of record (may
   be null) at 560 and 802. Without: the first 16 characters of name at
   bytes 4 onward and 801; record is not read. Null when no memory. */
HGLOBAL WINAPI BuildEditTaskData(struct RecordList* list, const char* record, const char* name);

/* -- Fonts and the raw-record window -- */

/* Fills every field of font with the host text font (10 high, 6 wide,
   FW_NORMAL, ANSI_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
   DEFAULT_QUALITY, FF_MODERN, "Terminal"); only the face name and its zero
   are written in lfFaceName. Returns lfFaceName; null for a null record. */
char* WINAPI DefineFont(LOGFONTA* font);
/* The same font for the status window. */
char* WINAPI BuildStatusWindowFont(LOGFONTA* font);
/* Shows list's host records (bytes 4 to 78 of each, up to a zero byte) one a
   line, then "*********", in a free-standing "LISTBOX" pop-up owned by
   parent, titled title, 80 characters of font wide, centred on the screen.
   The window does not own font: it must outlive the window (the user closes
   it, or it goes with its owner). 1 when shown; 0, after a beep and the
   box "Cannot create window", when it cannot be created. */
BOOL WINAPI ShowRMData(struct RecordList* list, HWND parent, HFONT font, const char* title);

/* ===== List data processing ============================================= */

/* One node of a chain of host records (one 80-byte record per node). The
   client allocates, links and frees nodes; the library works in place. */
typedef struct RecordNode {
    struct RecordNode* next;   /* null ends the chain */
    unsigned char recordClass; /* record class; for a map's central node, DrawCentral's result */
    char kind;                 /* node kind letter: 'd','g','h' (map) or 'j','k','l','m','t' (lists) */
    char client1[6];
    DWORD tag;                 /* client value that moves with the record */
    LONG box[4];               /* map box: left, top, right, bottom (map window client pixels) */
    char record[100];          /* host record (80 bytes) and 20 client bytes that move with it */
    char client2[52];
    signed char groupCode;     /* successor group code (map); 0 elsewhere */
    char client3[3];
} RecordNode;
KWIL_LAYOUT(offsetof(RecordNode, recordClass) == 4, "RecordNode.recordClass");
KWIL_LAYOUT(offsetof(RecordNode, kind) == 5, "RecordNode.kind");
KWIL_LAYOUT(offsetof(RecordNode, tag) == 12, "RecordNode.tag");
KWIL_LAYOUT(offsetof(RecordNode, box) == 16, "RecordNode.box");
KWIL_LAYOUT(offsetof(RecordNode, record) == 32, "RecordNode.record");
KWIL_LAYOUT(offsetof(RecordNode, client2) == 132, "RecordNode.client2");
KWIL_LAYOUT(offsetof(RecordNode, groupCode) == 184, "RecordNode.groupCode");
KWIL_LAYOUT(sizeof(RecordNode) == 188, "RecordNode size");

/* The header of one list or map chain. */
#define KWIL_EL_BASE_SIZE 80
typedef struct RecordList {
    char client1[4];
    RecordNode* first;         /* first node; null for an empty list */
    char client2[16];
    LONG entrySize;            /* bytes per list entry */
    LONG entriesPerNode;       /* list entries per node */
    HWND mapWindow;            /* window whose client rectangle drives the map layout */
    char client3[5];
    unsigned char mapFlags;    /* 0x02 wrap; 0x08 B, 0x10 S, 0x20 N, 0x40 A, 0x80 other present */
    unsigned char mapFlags2;   /* 0x01 group F present */
    char client4[1];
    LONG boxWidth;             /* map box width in pixels */
    LONG boxHeight;            /* map box height in pixels (0 becomes 4) */
    char client5[28];
    LONG elListCount;          /* lists appended to the EL file so far */
    char client6[44];
    char elBaseName[KWIL_EL_BASE_SIZE]; /* EL file path without ".EL"; empty: no EL file yet */
} RecordList;
KWIL_LAYOUT(offsetof(RecordList, first) == 4, "RecordList.first");
KWIL_LAYOUT(offsetof(RecordList, entrySize) == 24, "RecordList.entrySize");
KWIL_LAYOUT(offsetof(RecordList, entriesPerNode) == 28, "RecordList.entriesPerNode");
KWIL_LAYOUT(offsetof(RecordList, mapWindow) == 32, "RecordList.mapWindow");
KWIL_LAYOUT(offsetof(RecordList, mapFlags) == 41, "RecordList.mapFlags");
KWIL_LAYOUT(offsetof(RecordList, mapFlags2) == 42, "RecordList.mapFlags2");
KWIL_LAYOUT(offsetof(RecordList, boxWidth) == 44, "RecordList.boxWidth");
KWIL_LAYOUT(offsetof(RecordList, boxHeight) == 48, "RecordList.boxHeight");
KWIL_LAYOUT(offsetof(RecordList, elListCount) == 80, "RecordList.elListCount");
KWIL_LAYOUT(offsetof(RecordList, elBaseName) == 128, "RecordList.elBaseName");
KWIL_LAYOUT(sizeof(RecordList) == 208, "RecordList size");

/* -- Sorting lists and the EL file -- */

/* Exchanges record class, kind, tag and the 100-byte record area of two
   nodes; links and everything else stay with the nodes. */
void WINAPI InsertRecord(RecordNode* a, RecordNode* b);
/* Exchange sort of chain positions 0..count-1 by record name (first 25
   bytes, case-insensitive). Mode 'h' (104) puts system records (name
   starting with '.' or '*') first. */
void WINAPI SortByRecordName(RecordNode* first, int count, int mode);
/* Collects pointers to the valid entries of a 'j', 'k', 'l' or 'm' list into
   the library's sort table and stores the list's entry size and entries per
   node. Returns the count; 0 for an empty or refused list, or one with 4000
   or more valid entries. */
int WINAPI BuildPointerArray(RecordList* list);
/* Sorts the first count collected entries over compareLength bytes; returns
   count - 1. */
int WINAPI CombSortList(int compareLength, int count);
/* Writes the collected entries in table order, entrySize bytes each, to a
   new or truncated file. 1 when written; 0 when the file cannot be created
   or the last collection was over the limit or refused its list (the file is
   then untouched). */
int WINAPI CopySortDataToFile(const char* fileName, DWORD reserved, int entrySize);
/* Appends the list's entries, sorted, as a new snapshot to its EL file
   ("<elBaseName>.EL", created under a unique name on the first call). 1 when
   appended; 0 for a refused list, one of 4000 or more entries, a list whose
   EL file already holds 30 snapshots or is no EL file, or a file that cannot
   be opened (reported to the user). */
int WINAPI CatEL(HWND owner, RecordList* list);
/* Counts the list's entries from its header geometry and zeroes the first
   blank or empty entry of the last node. */
int WINAPI CountTL01Nodes(RecordList* list);

/* -- Merge of sort files, file utility and the SR file -- */

/* Merges the sort files SORT0 .. SORT<last> of the current directory (bare
   entries of entrySize bytes, each file ascending) into the list entries of
   the chain from first, entriesPerNode to a node, and deletes the files.
   Every entry is copied as zero-terminated text; the zero behind the last one
   ends the list. Of equal entries the file that supplied the previous entry
   keeps supplying. Returns 1 when merged; 0 when a file cannot be opened
   (reported through ShowOpenFileError, message 606), cannot be read, the
   chain has too few entry positions, or the geometry does not fit a host
   record (4 + entriesPerNode * entrySize must stay below 80). On 0 no file
   is deleted. */
int WINAPI MergeSortFiles(HWND owner, RecordNode* first, LONG last, LONG entriesPerNode, LONG entrySize);

/* One item of the SR file: 35 bytes. The file begins with three 32-bit
   offsets (slot i: where the items behind a run of type i begin, 0 if no
   such change), then the items in input order. */
#define SR_INDEX_SLOTS 3
typedef struct SRItem {
    BYTE type;      /* 1, 2 or 3 for a well-formed item */
    BYTE number;
    char text[32];  /* unchanged from the host record */
    char zero;      /* 0: ends the text */
} SRItem;
KWIL_LAYOUT(offsetof(SRItem, number) == 1, "SRItem.number");
KWIL_LAYOUT(offsetof(SRItem, text) == 2, "SRItem.text");
KWIL_LAYOUT(offsetof(SRItem, zero) == 34, "SRItem.zero");
KWIL_LAYOUT(sizeof(SRItem) == 35, "SRItem size");

/* Builds the SR file outputName from the 80-byte host records of inputName
   (two items a record), then deletes every "*.$" file of the current
   directory. Returns 1; 0 when a file cannot be opened (ShowOpenFileError,
   message 605 for the output, 606 for the input), no buffer can be had, or
   a read or write fails; on 0 nothing is deleted. */
int WINAPI BuildSRFile(HWND owner, const char* inputName, const char* outputName);

/* ===== Network map ====================================================== */

/* The map chain: predecessors ('g') at the head, the central node ('d') and
   the successors ('h') after them. Boxes are pixels in the client
   coordinates of the list's map window; its client rectangle drives the
   layout. Reserved arguments are ignored (pass 0). */

/* Map flags of RecordList: the wrap flag and the successor groups present. */
#define KWIL_MAP_WRAP 0x02
#define KWIL_MAP_GROUP_B 0x08
#define KWIL_MAP_GROUP_S 0x10
#define KWIL_MAP_GROUP_N 0x20
#define KWIL_MAP_GROUP_A 0x40
#define KWIL_MAP_GROUP_OTHER 0x80
#define KWIL_MAP2_GROUP_F 0x01 /* in mapFlags2 */

/* Lays out the whole map: central box, predecessors, successor groups.
   1 when laid out; 0 for a missing list or first node, no central node, or
   a central record class 0 (the central box is placed then). */
int WINAPI STDGraphicMap(RecordList* list, POINT* reserved);
/* Places the first 'd' node in the middle of the map window, moved by
   offset (null: 0, 0); writes its box to out (may be null). Returns the
   node's record class; 0 for a null list or no central node. */
int WINAPI DrawCentral(RecordList* list, RECT* out, const POINT* offset, DWORD reserved1, DWORD reserved2);
/* Places the predecessors in fans above the central box given in rect.
   Afterwards rect holds the first predecessor's left and bottom and the
   right and bottom of the last right-side box (the first predecessor's when
   there is none); it is unchanged when nothing was placed. Only offset->y is
   used (null: 0). */
void WINAPI DrawPredisessors(RecordList* list, RECT* rect, DWORD reserved1, DWORD reserved2, LONG wrap,
                             const POINT* offset);
/* Successor type of a host record from its name (record bytes 4 to 6):
   0..4 members of B, S, N, A, F; 10..14 their heads; 5 other. 5 for null. */
int WINAPI SystemRecType(const char* record);
/* Writes every node's group code, adds each successor to counts[6] (group
   B, S, N, A, F, other; may be null) and sets the groups' present bits. */
void WINAPI GetSuccessorCount(RecordList* list, LONG* counts, DWORD reserved);
/* Places successor group `group` (0..5) in `columns` columns at position
   (null: 0, 0). Returns columns * box width when the group has a head, else
   0; a group outside 0..5 places nothing. */
int WINAPI DrawSuccessor(LONG columns, LONG group, RecordList* list, const POINT* position, DWORD reserved1,
                         DWORD reserved2, DWORD reserved3, DWORD reserved4);
/* Character cell for the box texts: height * 65536 + width. */
LONG WINAPI BuildMapFont(LONG boxWidth, LONG boxHeight);
/* Extent of the boxes of node and all nodes after it:
   (max right - min left) * 65536 + (max bottom - min(0, min top)); 0 for null. */
LONG WINAPI GetMapDimentions(RecordNode* node);

/* ===== Custom controls ================================================== */
/* (slide, KWILEDIT, bitmap button with ButtonInfo, RectInRect) */

/* -- Slide -- */

/* Window class of the slide, registered by RegisterSlide. */
#define SLIDE_CLASS "SLIDE"

/* Commands to a slide: message WM_USER, the code in wParam. */
#define SLM_GETPOS 1201     /* result: the value */
#define SLM_SETRANGE 1202   /* lParam: low word minimum, high word maximum */
#define SLM_SETPOS 1204     /* lParam: low word redraw flag, high word value */
#define SLM_GETRANGE 1205   /* result: low word minimum, high word maximum */
#define SLM_IDENTIFY 1206   /* result: SLIDE_IDENTITY */
#define SLM_ACTIVATE 1207
#define SLM_INACTIVATE 1208
#define SLIDE_IDENTITY (-11)

/* Notifications to the slide's parent: message WM_USER, the code in wParam,
   the value in lParam. 1207 is both SLN_TRACKING (from a slide) and
   SLM_ACTIVATE (to a slide). */
#define SLN_SETTLED 1203    /* sent: a drag or a navigation key ended */
#define SLN_TRACKING 1207   /* sent: after every drag step */
#define SLN_CREATED 1209    /* posted, lParam 0 */
#define SLN_DESTROYED 1210  /* posted, lParam 0 */

/* Registers the class "SLIDE" under instance; the class atom, 0 on failure. */
ATOM WINAPI RegisterSlide(HINSTANCE instance);
/* 0 when slide is not a slide; otherwise sends the range when
   minimum < maximum (each cut to 16 bits) and returns 1. */
int WINAPI SetSlideRange(HWND slide, int minimum, int maximum);
/* 0 when slide is not a slide; otherwise sets the value (not clamped, cut to
   16 bits), redrawing at once when redraw is nonzero, and returns 1. */
int WINAPI SetSlidePos(HWND slide, int value, int redraw);
int WINAPI GetSlidePos(HWND slide, int* value);
int WINAPI GetSlideRange(HWND slide, int* minimum, int* maximum);
LRESULT WINAPI ActivateSlide(HWND slide);
LRESULT WINAPI InactivateSlide(HWND slide);
LRESULT WINAPI SlideProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* -- Edit field, bitmap button, rectangles -- */

/* "KWILEDIT": a single-line upper-case field, white on black, registered
   when the library loads. Every key pressed in it notifies the parent with
   WM_COMMAND, wParam = MAKEWPARAM(control id, EN_CHANGE), lParam = the
   field: sent for Page Up, Page Down, Up, Down, F1 and Delete, posted for
   the keys that type (Home, End, Left, Right and Insert notify nothing). It
   keeps its state in GWLP_USERDATA: do not use that slot. */
#define KWILEDIT_CLASS "KWILEDIT"
#define KWILEDIT_MAX_TEXT 127
LRESULT WINAPI MyEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* Bitmap button: the client registers a class with MyButtonProc as its
   procedure and at least 12 window extra bytes (the button uses the slot at
   offset 8), and creates each button with a ButtonInfo as lpCreateParams.
   A click posts WM_COMMAND(command, BBN_LEFTCLICK or BBN_RIGHTCLICK) to
   notifyWindow. */
#define BBS_UP 5
#define BBS_DOWN 6
#define BBS_DISABLED 20

#define BBN_LEFTCLICK 0x0202  /* lParam of the click report: WM_LBUTTONUP */
#define BBN_RIGHTCLICK 0x0205 /* WM_RBUTTONUP */

/* BBM_CONFIGURE: wParam a code, lParam a name or the new state; returns 1
   (and repaints), or 0 for a null name or another code. Names of 16
   characters or more are cut to 15. */
#define BBM_CONFIGURE (WM_USER + 350)
#define BBC_UPBITMAP 10
#define BBC_DOWNBITMAP 11
#define BBC_DISABLEDBITMAP 12
#define BBC_DISABLE 20
#define BBC_SETSTATE 21

#define BB_NAME_SIZE 16
typedef struct ButtonInfo {
    HINSTANCE instance;                  /* module the three bitmaps are loaded from */
    DWORD command;                       /* wParam of every WM_COMMAND the button posts */
    LONG state;                          /* BBS_*; the button starts up whatever is given */
    HWND notifyWindow;                   /* receives the click reports */
    HGLOBAL memory;                      /* the button's own copy (set by the button) */
    char upBitmap[BB_NAME_SIZE];         /* resource names, at most 15 characters */
    char downBitmap[BB_NAME_SIZE];
    char disabledBitmap[BB_NAME_SIZE];   /* empty: the up bitmap, inverted */
} ButtonInfo;
KWIL_LAYOUT(offsetof(ButtonInfo, instance) == 0, "ButtonInfo.instance");
KWIL_LAYOUT(offsetof(ButtonInfo, command) == 4, "ButtonInfo.command");
KWIL_LAYOUT(offsetof(ButtonInfo, state) == 8, "ButtonInfo.state");
KWIL_LAYOUT(offsetof(ButtonInfo, notifyWindow) == 12, "ButtonInfo.notifyWindow");
KWIL_LAYOUT(offsetof(ButtonInfo, memory) == 16, "ButtonInfo.memory");
KWIL_LAYOUT(offsetof(ButtonInfo, upBitmap) == 20, "ButtonInfo.upBitmap");
KWIL_LAYOUT(offsetof(ButtonInfo, downBitmap) == 36, "ButtonInfo.downBitmap");
KWIL_LAYOUT(offsetof(ButtonInfo, disabledBitmap) == 52, "ButtonInfo.disabledBitmap");
KWIL_LAYOUT(sizeof(ButtonInfo) == 68, "ButtonInfo size");

LRESULT WINAPI MyButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/* A new bitmap with every pixel inverted (the caller deletes it), or null
   for a null or invalid source, which is neither changed nor released. */
HBITMAP WINAPI InvertBitmap(HBITMAP source);

/* 1 when the rectangles share a point, edges included (touching counts),
   else 0; 0 for a null pointer. */
int WINAPI RectInRect(const RECT* first, const RECT* second);

KWIL_END

#pragma pack(pop)

#endif /* KWIL_H */
