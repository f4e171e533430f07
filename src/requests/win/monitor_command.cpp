// The Request Monitor dialog: shows the client's monitor request in the
// dialog's controls and composes the new request on OK.
#include <cstddef>
#include <cstring>

#include "core/win/core.h"
#include "core/win/locked_block.h"
#include "cordex.h"
#include "kwil.h"
#include "requests/model/monitor_ids.h"
#include "requests/model/monitor_request.h"

static_assert(offsetof(MonitorRequest, kind) == monitor::kKindOffset, "kind");
static_assert(offsetof(MonitorRequest, application) == monitor::kApplicationOffset, "application");
static_assert(sizeof(MonitorRequest::application) == monitor::kApplicationLength, "application width");
static_assert(offsetof(MonitorRequest, planned) == monitor::kPlannedOffset, "planned");
static_assert(offsetof(MonitorRequest, noStatus) == monitor::kNoStatusOffset, "noStatus");
static_assert(offsetof(MonitorRequest, filters) == monitor::kFiltersOffset, "filters");
static_assert(offsetof(MonitorRequest, one) == monitor::kOneOffset, "one");
static_assert(offsetof(MonitorRequest, term) == monitor::kTermOffset, "term");
static_assert(sizeof(MonitorRequest::term) == monitor::kTermLength, "term width");
static_assert(offsetof(MonitorRequest, group) == monitor::kGroupOffset, "group");
static_assert(sizeof(MonitorRequest::group) == monitor::kGroupLength, "group width");
static_assert(offsetof(MonitorRequest, reserved) == monitor::kReservedOffset, "reserved");
static_assert(sizeof(MonitorRequest) == monitor::kRequestLength, "size");

namespace {

constexpr SIZE_T kWorkBlockSize = 100;

void CheckOne(HWND dialog, int first, int last, int id)
{
    CheckRadioButton(dialog, first, last, id);
}

void ShowRequest(HWND dialog, const char* record)
{
    using namespace monitor;
    const Choices c = ReadRequest(record);
    switch (c.applications) {
    case Applications::SystemVariable: CheckDlgButton(dialog, IDC_MON_SYSVAR, BST_CHECKED); break;
    case Applications::All: CheckDlgButton(dialog, IDC_MON_ALL, BST_CHECKED); break;
    case Applications::ByName:
        SetDlgItemTextA(dialog, IDC_MON_APPLICATION, c.applicationName);
        SetDlgItemTextA(dialog, IDC_MON_GROUP, c.groupName);
        break;
    }
    switch (c.planned) {
    case Planned::Yes: CheckDlgButton(dialog, IDC_MON_PLANNED_YES, BST_CHECKED); break;
    case Planned::No: CheckDlgButton(dialog, IDC_MON_PLANNED_NO, BST_CHECKED); break;
    default: CheckDlgButton(dialog, IDC_MON_PLANNED_SYS, BST_CHECKED); break;
    }
    CheckDlgButton(dialog, c.noStatus ? IDC_MON_NOSTAT_YES : IDC_MON_NOSTAT_NO, BST_CHECKED);
    switch (c.term) {
    case Term::Today: CheckDlgButton(dialog, IDC_MON_TODAY, BST_CHECKED); break;
    case Term::Yesterday: CheckDlgButton(dialog, IDC_MON_YESTERDAY, BST_CHECKED); break;
    case Term::Hours: SetDlgItemTextA(dialog, IDC_MON_HOURS, c.hours); break;
    }
    if (c.filters)
        CheckDlgButton(dialog, IDC_MON_FILTERS, BST_CHECKED);
}

BOOL OnInitDialog(HWND dialog, const char* record)
{
    if (!record) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    // The record is read from a private copy in a work block.
    kwil::core::LockedBlock work(kWorkBlockSize);
    if (!work) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    std::memcpy(work.data(), record, MONITOR_REQUEST_LENGTH);
    ShowRequest(dialog, work.data());
    SendDlgItemMessageA(dialog, IDC_MON_APPLICATION, EM_LIMITTEXT, monitor::kApplicationLength, 0);
    SendDlgItemMessageA(dialog, IDC_MON_GROUP, EM_LIMITTEXT, monitor::kGroupLength, 0);
    SendDlgItemMessageA(dialog, IDC_MON_HOURS, EM_LIMITTEXT, monitor::kTermLength, 0);
    return TRUE; // the platform sets the initial focus
}

// A name typed in one field clears the other field and both choices.
void OnNameField(HWND dialog, int id, int other)
{
    char head[4] = {};
    if (GetDlgItemTextA(dialog, id, head, sizeof head) == 0)
        return;
    char otherHead[4] = {};
    if (GetDlgItemTextA(dialog, other, otherHead, sizeof otherHead) > 0)
        SetDlgItemTextA(dialog, other, "");
    CheckDlgButton(dialog, IDC_MON_ALL, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MON_SYSVAR, BST_UNCHECKED);
}

// Only digits can end the hours, and touching the field replaces
// today/yesterday.
void OnHoursField(HWND dialog)
{
    kwil::core::LockedBlock work(kWorkBlockSize);
    if (!work)
        return;
    char* text = work.data();
    GetDlgItemTextA(dialog, IDC_MON_HOURS, text, kWorkBlockSize - 1);
    if (monitor::DropTrailingNonDigit(text)) {
        SetDlgItemTextA(dialog, IDC_MON_HOURS, text);
        // Keep the caret at the end, where the user is typing.
        int len = static_cast<int>(std::strlen(text));
        SendDlgItemMessageA(dialog, IDC_MON_HOURS, EM_SETSEL, len, len);
    }
    CheckDlgButton(dialog, IDC_MON_TODAY, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MON_YESTERDAY, BST_UNCHECKED);
}

// Reads a field of at most `width` characters into `out` (width + 1 bytes)
// through the work block.
void ReadField(HWND dialog, int id, char* work, int width, char* out)
{
    std::memset(work, 0, kWorkBlockSize);
    GetDlgItemTextA(dialog, id, work, width + 1);
    std::memcpy(out, work, static_cast<size_t>(width));
    out[width] = '\0';
}

// Composes the new request into a global block; 0 when memory runs out.
HGLOBAL ComposeFromDialog(HWND dialog)
{
    using namespace monitor;
    kwil::core::LockedBlock result(kRequestLength);
    if (!result)
        return nullptr;
    kwil::core::LockedBlock work(kWorkBlockSize);
    if (!work)
        return nullptr;

    Choices c;
    switch (kwil::core::CheckedButtonInRange(dialog, IDC_MON_ALL, IDC_MON_SYSVAR)) {
    case IDC_MON_ALL: c.applications = Applications::All; break;
    case IDC_MON_SYSVAR: c.applications = Applications::SystemVariable; break;
    default: c.applications = Applications::ByName; break;
    }
    ReadField(dialog, IDC_MON_APPLICATION, work.data(), kApplicationLength, c.applicationName);
    ReadField(dialog, IDC_MON_GROUP, work.data(), kGroupLength, c.groupName);

    switch (kwil::core::CheckedButtonInRange(dialog, IDC_MON_TODAY, IDC_MON_YESTERDAY)) {
    case IDC_MON_TODAY: c.term = Term::Today; break;
    case IDC_MON_YESTERDAY: c.term = Term::Yesterday; break;
    default: c.term = Term::Hours; break;
    }
    ReadField(dialog, IDC_MON_HOURS, work.data(), kTermLength, c.hours);

    switch (kwil::core::CheckedButtonInRange(dialog, IDC_MON_PLANNED_YES, IDC_MON_PLANNED_SYS)) {
    case IDC_MON_PLANNED_YES: c.planned = Planned::Yes; break;
    case IDC_MON_PLANNED_NO: c.planned = Planned::No; break;
    case IDC_MON_PLANNED_SYS: c.planned = Planned::SystemVariable; break;
    default: c.planned = Planned::None; break;
    }
    c.filters = IsDlgButtonChecked(dialog, IDC_MON_FILTERS) == BST_CHECKED;
    c.noStatus = IsDlgButtonChecked(dialog, IDC_MON_NOSTAT_YES) == BST_CHECKED;

    ComposeRequest(c, result.data());
    return result.release();
}

BOOL OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDC_MON_ALL:
    case IDC_MON_SYSVAR:
        SetDlgItemTextA(dialog, IDC_MON_APPLICATION, "");
        SetDlgItemTextA(dialog, IDC_MON_GROUP, "");
        CheckOne(dialog, IDC_MON_ALL, IDC_MON_SYSVAR, id);
        return TRUE;
    case IDC_MON_APPLICATION:
        OnNameField(dialog, IDC_MON_APPLICATION, IDC_MON_GROUP);
        return TRUE;
    case IDC_MON_GROUP:
        OnNameField(dialog, IDC_MON_GROUP, IDC_MON_APPLICATION);
        return TRUE;
    case IDC_MON_PLANNED_YES:
    case IDC_MON_PLANNED_NO:
    case IDC_MON_PLANNED_SYS:
        CheckOne(dialog, IDC_MON_PLANNED_YES, IDC_MON_PLANNED_SYS, id);
        return TRUE;
    case IDC_MON_NOSTAT_YES:
    case IDC_MON_NOSTAT_NO:
        CheckOne(dialog, IDC_MON_NOSTAT_YES, IDC_MON_NOSTAT_NO, id);
        return TRUE;
    case IDC_MON_TODAY:
    case IDC_MON_YESTERDAY:
        CheckOne(dialog, IDC_MON_TODAY, IDC_MON_YESTERDAY, id);
        return TRUE;
    case IDC_MON_HOURS:
        OnHoursField(dialog);
        return TRUE;
    case IDOK:
        EndDialog(dialog, reinterpret_cast<INT_PTR>(ComposeFromDialog(dialog)));
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_MON_HELP:
        MyHelp(dialog, MONITOR_HELP_TOPIC);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

extern "C" INT_PTR WINAPI MonitorCommandProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog, reinterpret_cast<const char*>(lParam));
    case WM_COMMAND:
        // The notification code is not consulted: focus changes count too.
        return OnCommand(dialog, LOWORD(wParam));
    default:
        return FALSE;
    }
}

extern "C" int WINAPI GetMonitorCommand(HWND parent, char* request)
{
    if (!request)
        return 0;
    HGLOBAL block = reinterpret_cast<HGLOBAL>(kwil::core::LangDialogBoxParam(
        kwil::core::KwilInstance(), "MONITOR_COMMAND", parent, MonitorCommandProc, reinterpret_cast<LPARAM>(request)));
    if (!block)
        return 0;
    const void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(request, data, MONITOR_REQUEST_LENGTH);
    GlobalUnlock(block);
    GlobalFree(block);
    return 1;
}
