// The host information dialog: shows what the client knows of its
// connection and of the host; nothing can be changed.
#include <cstddef>

#include "core/model/fixed_field.h"
#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "core/win/locked_block.h"
#include "cordex.h"
#include "kwil.h"
#include "requests/model/host_info.h"
#include "resources/dialogs/host_info_ids.h"
#include "resources/help_topics.h"

namespace kwil::requests::win {

using namespace kwil::core::win;  // the core's launchers, blocks and catalog
namespace {

using namespace kwil::requests::hostinfo;

// Fills a dialog once from the caller's HostInfoRecord and then only waits to be closed or asked
// for help. DisplayHostInfo passes the record's address as the init parameter, HostInfoProc hands
// it to OnInitDialog, and that sets the controls through Show, ShowConnection and ShowFilters. The
// last two share one work block for text, each using it in turn, so neither may count on what it
// held before. The record is not read again after WM_INITDIALOG.
static_assert(offsetof(HostInfoRecord, executive) == kExecutive, "executive");
// The k constants state the record's byte layout apart from the struct; the build stops if a field
// moves or changes width on one side only.
static_assert(offsetof(HostInfoRecord, dateFormat) == kDateFormat, "dateFormat");
static_assert(sizeof(HostInfoRecord::dateFormat) == kDateFormatWidth, "dateFormat width");
static_assert(offsetof(HostInfoRecord, versionMajor) == kVersionMajor, "versionMajor");
static_assert(offsetof(HostInfoRecord, versionMinor) == kVersionMinor, "versionMinor");
static_assert(offsetof(HostInfoRecord, year) == kYear, "year");
static_assert(offsetof(HostInfoRecord, month) == kMonth, "month");
static_assert(offsetof(HostInfoRecord, day) == kDay, "day");
static_assert(offsetof(HostInfoRecord, database) == kDatabase, "database");
static_assert(offsetof(HostInfoRecord, hour) == kHour, "hour");
static_assert(offsetof(HostInfoRecord, minute) == kMinute, "minute");
static_assert(offsetof(HostInfoRecord, ddeTopic) == kTopic, "ddeTopic");
static_assert(sizeof(HostInfoRecord::ddeTopic) == kTopicWidth, "ddeTopic width");
static_assert(offsetof(HostInfoRecord, monitorFilterInUse) == kMonitorFilterInUse, "monitorFilterInUse");
static_assert(offsetof(HostInfoRecord, monitorFilterFile) == kMonitorFilterFile, "monitorFilterFile");
static_assert(sizeof(HostInfoRecord::monitorFilterFile) == kMonitorFilterFileWidth, "monitorFilterFile width");
static_assert(offsetof(HostInfoRecord, taskFilterInUse) == kTaskFilterInUse, "taskFilterInUse");
static_assert(offsetof(HostInfoRecord, taskFilterFile) == kTaskFilterFile, "taskFilterFile");
static_assert(sizeof(HostInfoRecord::taskFilterFile) == kTaskFilterFileWidth, "taskFilterFile width");
static_assert(sizeof(HostInfoRecord) == kRecordSize, "size");

// Also the limit given to MyLoadString. wsprintfA in ShowConnection checks no limit, so the size
// must stay above the 166 characters and terminator counted there.
constexpr SIZE_T kTextBlockSize = 200;

void Show(HWND dialog, int id, const HostText& text)
{
    SetDlgItemTextA(dialog, id, text.text);
}

// The connection text: the emulator and the topic, or not connected.
void ShowConnection(HWND dialog, const HostInfoRecord& r, char* text)
{
    char topic[kTopicWidth];
    // One character less than the array, which leaves room for the terminator; ShowFilters takes
    // the whole width and has a longer array instead.
    core::CopyField(r.ddeTopic, kTopicWidth - 1, topic);
    // Without the format block or entry 2221 the control is set to this empty text, not to
    // whatever the block held.
    text[0] = '\0';
    if (topic[0] != '\0') {
        LockedBlock format(80);
        if (format && MyLoadString(2221, format.data(), 80) > 0)
            // At most 79 + 8 + 79 characters: the text block holds them.
            wsprintfA(text, format.data(), EmulatorName(topic), topic);
    } else {
        MyLoadString(2222, text, kTextBlockSize);
    }
    SetDlgItemTextA(dialog, IDC_HI_CONNECTION, text);
}

// The names of a filter file in use, "No Filters" for none, "Unknown" when
// the file is not in use or does not open.
void ShowFilters(HWND dialog, int list, char inUse, const char* field, int width, char* text)
{
    auto add = [&](const char* name) {
        SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    };
    // Serves both filter fields, so no caller may pass a width above kTaskFilterFileWidth.
    char name[kTaskFilterFileWidth + 1];
    core::CopyField(field, width, name);
    OFSTRUCT record;
    // A filter not in use takes the same path as a failed open, and no file is touched.
    HFILE file = inUse ? core::win::OpenFileHere(name, &record, OF_READ) : HFILE_ERROR;
    if (file == HFILE_ERROR) {
        add(kUnknown);
        return;
    }
    int count = 0;
    unsigned char bytes[kFilterRecordSize];
    // A short read or a read error ends the loop as the end of the file does: two and a half
    // records list two names.
    while (_lread(file, bytes, kFilterRecordSize) == static_cast<UINT>(kFilterRecordSize)) {
        add(FilterNameOf(bytes).text);
        ++count;
    }
    _lclose(file);
    // Reached with no names when the file is empty or shorter than one record.
    if (count == 0) {
        // The block can still hold the connection text, which would be listed if entry 4070 did
        // not load.
        text[0] = '\0';
        MyLoadString(4070, text, kTextBlockSize);
        add(text);
    }
}

BOOL OnInitDialog(HWND dialog, const HostInfoRecord* record)
{
    // HostInfoProc can be entered without DisplayHostInfo's own null test, so the pointer is
    // tested again before it is used.
    if (!record) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    LockedBlock text(kTextBlockSize);
    if (!text) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    const HostInfoRecord& r = *record;
    ShowConnection(dialog, r, text.data());
    Show(dialog, IDC_HI_VERSION, VersionText(r.versionMajor, r.versionMinor));
    Show(dialog, IDC_HI_DATE_FORMAT, DateFormatText(r.dateFormat));
    Show(dialog, IDC_HI_EXECUTIVE, ExecutiveText(r.executive));
    Show(dialog, IDC_HI_TIME, TimeText(r.hour, r.minute));
    Show(dialog, IDC_HI_DATE, DateText(r.year, r.month, r.day));
    ShowFilters(dialog, IDC_HI_MONITOR_FILTERS, r.monitorFilterInUse, r.monitorFilterFile, kMonitorFilterFileWidth,
                text.data());
    ShowFilters(dialog, IDC_HI_TASK_FILTERS, r.taskFilterInUse, r.taskFilterFile, kTaskFilterFileWidth, text.data());
    Show(dialog, IDC_HI_DATABASE, DatabaseText(r.database));
    return TRUE; // the platform sets the initial focus
}

BOOL OnOk(HWND dialog)
{
    // DisplayHostInfo ignores the dialog's result, so 1 here and 0 elsewhere make no difference to
    // its caller.
    EndDialog(dialog, 1);
    return TRUE;
}

BOOL OnHelp(HWND dialog)
{
    MyHelp(dialog, HELP_TOPIC_HOST_INFO);
    return TRUE;
}

BOOL OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDOK: return OnOk(dialog);
    case IDCANCEL: return core::win::CancelDialog(dialog);
    case IDC_HI_HELP: return OnHelp(dialog);
    default: return FALSE;
    }
}

// The close box: as Cancel.
BOOL OnClose(HWND dialog)
{
    // Posting the command sends the close box through OnCommand's IDCANCEL case, so there is one
    // way to cancel.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

} // namespace
} // namespace kwil::requests::win

extern "C" INT_PTR WINAPI HostInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace kwil::requests::win;
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<const HostInfoRecord*>(lParam));
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
    case WM_CLOSE: return OnClose(dialog);
    default: return FALSE;
    }
}

extern "C" int WINAPI DisplayHostInfo(HWND parent, const HostInfoRecord* record)
{
    if (!record)
        return 0;
    // The record is passed by address, not copied, so it must stay valid while the dialog starts.
    kwil::core::win::RunDialog("HOST_INFO", parent, HostInfoProc, reinterpret_cast<LPARAM>(record));
    return 1;
}
