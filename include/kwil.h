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
KWIL_LAYOUT(offsetof(HostInfoRecord, year) == 27, "HostInfoRecord.year");
KWIL_LAYOUT(offsetof(HostInfoRecord, day) == 29, "HostInfoRecord.day");
KWIL_LAYOUT(offsetof(HostInfoRecord, database) == 34, "HostInfoRecord.database");
KWIL_LAYOUT(offsetof(HostInfoRecord, minute) == 36, "HostInfoRecord.minute");
KWIL_LAYOUT(offsetof(HostInfoRecord, ddeTopic) == 80, "HostInfoRecord.ddeTopic");
KWIL_LAYOUT(offsetof(HostInfoRecord, monitorFilterInUse) == 160, "HostInfoRecord.monitorFilterInUse");
KWIL_LAYOUT(offsetof(HostInfoRecord, monitorFilterFile) == 164, "HostInfoRecord.monitorFilterFile");
KWIL_LAYOUT(offsetof(HostInfoRecord, taskFilterInUse) == 180, "HostInfoRecord.taskFilterInUse");
KWIL_LAYOUT(offsetof(HostInfoRecord, taskFilterFile) == 184, "HostInfoRecord.taskFilterFile");
KWIL_LAYOUT(sizeof(HostInfoRecord) == 216, "HostInfoRecord size");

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
KWIL_LAYOUT(offsetof(MonitorSettings, autoCenter) == 12, "MonitorSettings.autoCenter");
KWIL_LAYOUT(offsetof(MonitorSettings, background) == 20, "MonitorSettings.background");
KWIL_LAYOUT(offsetof(MonitorSettings, text) == 36, "MonitorSettings.text");
KWIL_LAYOUT(offsetof(MonitorSettings, font) == 76, "MonitorSettings.font");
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
KWIL_LAYOUT(offsetof(HistoryChartSettings, maxDivisions) == 12, "HistoryChartSettings.maxDivisions");
KWIL_LAYOUT(offsetof(HistoryChartSettings, showValues) == 24, "HistoryChartSettings.showValues");
KWIL_LAYOUT(offsetof(HistoryChartSettings, listColumnsA) == 32, "HistoryChartSettings.listColumnsA");
KWIL_LAYOUT(offsetof(HistoryChartSettings, listColumnsB) == 33, "HistoryChartSettings.listColumnsB");
KWIL_LAYOUT(offsetof(HistoryChartSettings, client) == 52, "HistoryChartSettings.client");
KWIL_LAYOUT(sizeof(HistoryChartSettings) == 112, "HistoryChartSettings size");

/* A remembered window place, in screen pixels. */
typedef struct PlacementRect {
    LONG left;
    LONG top;
    LONG width;
    LONG height;
} PlacementRect;
KWIL_LAYOUT(offsetof(PlacementRect, height) == 12, "PlacementRect.height");
KWIL_LAYOUT(sizeof(PlacementRect) == 16, "PlacementRect size");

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
KWIL_LAYOUT(offsetof(DdeConversation, name4) == 72, "DdeConversation.name4");
KWIL_LAYOUT(offsetof(DdeConversation, ddeInstance) == 80, "DdeConversation.ddeInstance");
KWIL_LAYOUT(sizeof(DdeConversation) == 84, "DdeConversation size");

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

/* -- Merge of sort files, file utility and the SR file -- */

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

KWIL_END

#pragma pack(pop)

#endif /* KWIL_H */
