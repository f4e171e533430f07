// The system history dialogs: the "GN" request by time for an application
// or a file of task names, with the last confirmed entries kept in
// "SHISTORY.OLD" in the current directory.
#include <cstring>
#include <string>

#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "core/win/locked_block.h"
#include "cordex.h"
#include "kwil.h"
#include "requests/model/system_history.h"
#include "resources/dialogs/system_history_ids.h"
#include "resources/help_topics.h"

namespace kwil::requests::win {

using namespace kwil::core::win;  // the core's launchers, blocks and catalog
namespace {

using namespace kwil::requests::history;
namespace ui = core::win;

static_assert(SYSTEM_HISTORY_REQUEST_SIZE == kLongestRequest + 1, "caller's buffer");

constexpr char kStateFile[] = "SHISTORY.OLD";
constexpr char kAverageMessage[] = "An average must be between 2 and 99";

// The state file, read only when it is exactly one state long.
bool LoadState(State& state)
{
    OFSTRUCT record;
    HFILE file = ui::OpenFileHere(kStateFile, &record, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    unsigned char bytes[kStateSize];
    bool whole = GetFileSize(reinterpret_cast<HANDLE>(file), nullptr) == kStateSize &&
                 _lread(file, bytes, kStateSize) == static_cast<UINT>(kStateSize);
    _lclose(file);
    if (whole)
        state = ReadState(bytes);
    return whole;
}

// A file that cannot be written is skipped.
void SaveState(const State& state)
{
    unsigned char bytes[kStateSize];
    WriteState(state, bytes);
    OFSTRUCT record;
    HFILE file = ui::OpenFileHere(kStateFile, &record, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR)
        return;
    _lwrite(file, reinterpret_cast<const char*>(bytes), kStateSize);
    _lclose(file);
}

// The host version code of the record's first 80 bytes; 0 there falls back
// on the code saved with the state.
int VersionCode(const char* record)
{
    int code = RecordVersionCode(record);
    State saved;
    if (code == 0 && LoadState(saved))
        code = SavedVersionCode(saved);
    return code;
}

Date Today(const SYSTEMTIME& now) { return {now.wYear, now.wMonth, now.wDay}; }
Time Now(const SYSTEMTIME& now) { return {now.wHour, now.wMinute}; }

// A field read straight into its place in the fields (width + 1 bytes).
template <std::size_t N>
void ReadInto(HWND dialog, int id, char (&out)[N])
{
    ui::ReadField(dialog, id, out, static_cast<int>(N) - 1);
}

BOOL OnInitDialog(HWND dialog, HGLOBAL block)
{
    // The block stays locked while the dialog is open; its maker releases it.
    if (!block || !GlobalLock(block)) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    ui::KeepDialogBlock(dialog, block);

    SYSTEMTIME now;
    GetLocalTime(&now);
    State state = Defaults(Today(now), Now(now));
    LoadState(state);
    SetDlgItemTextA(dialog, IDC_SH_START_DATE, DateText(state.start).text);
    SetDlgItemTextA(dialog, IDC_SH_START_TIME, TimeText(state.startAt).text);
    SetDlgItemTextA(dialog, IDC_SH_END_TIME, TimeText(state.endAt).text);
    // Whatever was loaded, the end becomes today and now once the dialog is up.
    PostMessageA(dialog, WM_COMMAND, IDC_SH_MAKE_CURRENT, 0);

    const Shown shown = WhatToShow(state);
    if (shown.application)
        SetDlgItemTextA(dialog, IDC_SH_APPLICATION, shown.application);
    else if (shown.taskFile)
        SetDlgItemTextA(dialog, IDC_SH_TASK_FILE, shown.taskFile);
    SendDlgItemMessageA(dialog, IDC_SH_APPLICATION, EM_LIMITTEXT, kApplicationChars, 0);
    SendDlgItemMessageA(dialog, IDC_SH_TASK_FILE, EM_LIMITTEXT, kTaskFileChars, 0);
    SendDlgItemMessageA(dialog, IDC_SH_AVERAGE, EM_LIMITTEXT, kAverageChars, 0);
    if (shown.lastRun)
        CheckDlgButton(dialog, IDC_SH_LAST_RUN, BST_CHECKED);
    else if (shown.average)
        SetDlgItemTextA(dialog, IDC_SH_AVERAGE, shown.average);
    return FALSE; // the procedure sets no initial focus
}

void OnMakeCurrent(HWND dialog)
{
    ui::BlockLock lock(dialog);
    if (!lock)
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    SetDlgItemTextA(dialog, IDC_SH_END_DATE, DateText(Today(now)).text);
    SetDlgItemTextA(dialog, IDC_SH_END_TIME, TimeText(Now(now)).text);
}

// An application name and a task-name file exclude each other.
void OnNameOrFile(HWND dialog, int id, int other)
{
    char text[kApplicationChars + 1];
    ui::ReadField(dialog, id, text, kApplicationChars);
    if (static_cast<signed char>(text[0]) >= 0x20)
        SetDlgItemTextA(dialog, other, "");
}

// The open-file dialog for a text file; true with its path in `path`.
bool ChooseTextFile(HWND dialog, char (&path)[kTaskFileChars + 1])
{
    return GetAFileName(dialog, path, sizeof path, "TXT", "Text File", 0) == 1;
}

void OnBrowse(HWND dialog)
{
    char path[kTaskFileChars + 1] = {};
    if (ChooseTextFile(dialog, path))
        SetDlgItemTextA(dialog, IDC_SH_TASK_FILE, path);
}

// The system's editor, named by its full path (never looked for in the
// current directory), opens the chosen file, quoted so that blanks in it
// stay part of the path.
void OnEdit(HWND dialog)
{
    char path[kTaskFileChars + 1] = {};
    if (!ChooseTextFile(dialog, path))
        return;
    char folder[MAX_PATH + 1] = {};
    UINT n = GetSystemDirectoryA(folder, sizeof folder);
    std::string editor = n && n < sizeof folder ? std::string(folder) + "\\write.exe" : std::string();
    if (editor.empty() || GetFileAttributesA(editor.c_str()) == INVALID_FILE_ATTRIBUTES) {
        n = GetWindowsDirectoryA(folder, sizeof folder);
        if (!n || n >= sizeof folder)
            return;
        editor = std::string(folder) + "\\write.exe";
    }
    const std::string command = "\"" + editor + "\" \"" + path + "\"";
    WinExec(command.c_str(), SW_SHOWNORMAL);
}

// The average takes digits only, and one typed unchecks Last Run.
void OnAverage(HWND dialog, int code)
{
    if (code != EN_CHANGE)
        return;
    char text[kApplicationChars + 1];
    ui::ReadField(dialog, IDC_SH_AVERAGE, text, kApplicationChars);
    if (AverageRejected(text)) {
        MessageBeep(MB_OK);
        SetDlgItemTextA(dialog, IDC_SH_AVERAGE, "");
    } else if (HoldsText(text)) {
        CheckDlgButton(dialog, IDC_SH_LAST_RUN, BST_UNCHECKED);
    }
}

void OnLastRun(HWND dialog)
{
    SetDlgItemTextA(dialog, IDC_SH_AVERAGE, "");
}

void OnOk(HWND dialog)
{
    bool flag = false;
    char record[kRecordBytes] = {};
    {
        ui::BlockLock lock(dialog);
        if (lock) {
            std::memcpy(record, lock.data(), kRecordBytes);
            std::int32_t value;
            std::memcpy(&value, lock.data() + kRecordBytes, sizeof value);
            flag = value != 0;
        }
    }
    Fields f;
    ReadInto(dialog, IDC_SH_START_DATE, f.startDate);
    ReadInto(dialog, IDC_SH_START_TIME, f.startTime);
    ReadInto(dialog, IDC_SH_END_DATE, f.endDate);
    ReadInto(dialog, IDC_SH_END_TIME, f.endTime);
    ReadInto(dialog, IDC_SH_APPLICATION, f.application);
    ReadInto(dialog, IDC_SH_TASK_FILE, f.taskFile);
    f.lastRun = IsDlgButtonChecked(dialog, IDC_SH_LAST_RUN) == BST_CHECKED;
    ReadInto(dialog, IDC_SH_AVERAGE, f.average);

    const Outcome outcome = Compose(f, VersionCode(record), flag);
    if (outcome.averageOutOfRange) {
        MessageBoxA(dialog, kAverageMessage, " ", MB_OK);
        return;
    }
    LockedBlock result(kResultBlockSize);
    if (!result) {
        EndDialog(dialog, 0);
        return;
    }
    std::memcpy(result.data(), outcome.request, outcome.length); // at most kLongestRequest
    SaveState(outcome.state);
    EndDialog(dialog, reinterpret_cast<INT_PTR>(result.release()));
}

BOOL OnHelp(HWND dialog)
{
    MyHelp(dialog, HELP_TOPIC_SYSTEM_HISTORY);
    return TRUE;
}

BOOL OnCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case IDC_SH_MAKE_CURRENT: OnMakeCurrent(dialog); return TRUE;
    case IDC_SH_APPLICATION: OnNameOrFile(dialog, IDC_SH_APPLICATION, IDC_SH_TASK_FILE); return TRUE;
    case IDC_SH_TASK_FILE: OnNameOrFile(dialog, IDC_SH_TASK_FILE, IDC_SH_APPLICATION); return TRUE;
    case IDC_SH_BROWSE: OnBrowse(dialog); return TRUE;
    case IDC_SH_EDIT: OnEdit(dialog); return TRUE;
    case IDC_SH_AVERAGE: OnAverage(dialog, code); return TRUE;
    case IDC_SH_LAST_RUN: OnLastRun(dialog); return TRUE;
    case IDOK: OnOk(dialog); return TRUE;
    case IDCANCEL: return core::win::CancelDialog(dialog);
    case IDC_SH_HELP: return OnHelp(dialog);
    default: return FALSE;
    }
}

// Carriage return or line feed delivered to the dialog itself confirms.
BOOL OnKeyDown(HWND dialog, WPARAM key)
{
    if (key != 13 && key != 10)
        return FALSE;
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return TRUE;
}

} // namespace
} // namespace kwil::requests::win

extern "C" INT_PTR WINAPI SystemHistoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace kwil::requests::win;
    try {
        switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<HGLOBAL>(lParam));
        case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        case WM_KEYDOWN: return OnKeyDown(dialog, wParam);
        default: return FALSE;
        }
    } catch (...) { // no memory for the entries: the dialog ends as cancelled, the buffer unwritten
        EndDialog(dialog, 0);
        return TRUE;
    }
}

extern "C" int WINAPI GetSystemHistoryCommand(HWND parent, char* buffer, const HostInfoRecord* record, int flag)
{
    using namespace kwil::requests::history;
    namespace ui = kwil::core::win;
    if (!buffer || !record)
        return 0;
    ui::PrivateCopy working(record, kRecordBytes, kWorkingBlockSize);
    if (!working)
        return 0;
    {
        ui::BlockLock lock(working.handle());
        if (!lock)
            return 0;
        std::int32_t value = flag;
        std::memcpy(lock.data() + kRecordBytes, &value, sizeof value);
    }
    const char* name = TemplateFor(kwil::requests::win::VersionCode(reinterpret_cast<const char*>(record)));
    auto result = reinterpret_cast<HGLOBAL>(ui::RunDialog(name, parent, SystemHistoryProc, working.init()));
    // The working block is released (the dialog left it locked) as `working` goes.
    int length = ui::TakeText(result, buffer, SYSTEM_HISTORY_REQUEST_SIZE);
    return length > 0 ? length : 0;
}
