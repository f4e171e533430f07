// The Request Monitor dialog: shows the client's monitor request in the
// dialog's controls and composes the new request on OK.
#include <cstddef>
#include <cstring>

#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "core/win/locked_block.h"
#include "cordex.h"
#include "kwil.h"
#include "requests/model/monitor_request.h"
#include "resources/dialogs/monitor_ids.h"
#include "resources/help_topics.h"

namespace kwil::requests::win {
namespace {

using namespace kwil::requests::monitor;
using core::ButtonChoice;
namespace ui = core::win;

// Lets the user edit a fixed-length monitor request. GetMonitorCommand passes the caller's bytes
// to the dialog, where OnInitDialog copies them and ShowRequest turns them into control settings.
// From then on the controls hold the only state, and the handlers under OnCommand keep settings
// that exclude each other apart. On OK, ComposeFromDialog reads the controls back into a Choices
// and has the new request written into a global block, whose handle travels out as the dialog's
// result for TakeBlock.
static_assert(offsetof(MonitorRequest, kind) == kKindOffset, "kind");
// The dialog handles the request as plain bytes, so these checks tie the struct its callers see to
// the offsets and widths of the model.
static_assert(offsetof(MonitorRequest, application) == kApplicationOffset, "application");
static_assert(sizeof(MonitorRequest::application) == kApplicationLength, "application width");
static_assert(offsetof(MonitorRequest, planned) == kPlannedOffset, "planned");
static_assert(offsetof(MonitorRequest, noStatus) == kNoStatusOffset, "noStatus");
static_assert(offsetof(MonitorRequest, filters) == kFiltersOffset, "filters");
static_assert(offsetof(MonitorRequest, one) == kOneOffset, "one");
static_assert(offsetof(MonitorRequest, term) == kTermOffset, "term");
static_assert(sizeof(MonitorRequest::term) == kTermLength, "term width");
static_assert(offsetof(MonitorRequest, group) == kGroupOffset, "group");
static_assert(sizeof(MonitorRequest::group) == kGroupLength, "group width");
static_assert(offsetof(MonitorRequest, reserved) == kReservedOffset, "reserved");
static_assert(sizeof(MonitorRequest) == kRequestLength, "size");

// Must hold a whole request in OnInitDialog and, in ReadThroughWork, the widest field with its
// terminator.
constexpr SIZE_T kWorkBlockSize = 100;

// Each choice and its button, in the order the first checked one decides.
constexpr ButtonChoice<Applications> kApplicationButtons[] = {
    {Applications::All, IDC_MON_ALL}, {Applications::SystemVariable, IDC_MON_SYSVAR}};
// Planned::None has no button and is read back only when none of the three is checked. A request
// with None is shown as SystemVariable, so OK without a change returns SystemVariable.
constexpr ButtonChoice<Planned> kPlannedButtons[] = {
    {Planned::Yes, IDC_MON_PLANNED_YES}, {Planned::No, IDC_MON_PLANNED_NO},
    {Planned::SystemVariable, IDC_MON_PLANNED_SYS}};
constexpr ButtonChoice<bool> kNoStatusButtons[] = {{true, IDC_MON_NOSTAT_YES}, {false, IDC_MON_NOSTAT_NO}};
// Term::Hours has no button: neither one checked means that the hours field counts.
constexpr ButtonChoice<Term> kTermButtons[] = {{Term::Today, IDC_MON_TODAY}, {Term::Yesterday, IDC_MON_YESTERDAY}};

void ShowRequest(HWND dialog, const char* record)
{
    const Choices c = ReadRequest(record);
    ui::ShowChoice(dialog, kApplicationButtons, c.applications);
    if (c.applications == Applications::ByName) {
        SetDlgItemTextA(dialog, IDC_MON_APPLICATION, c.applicationName);
        SetDlgItemTextA(dialog, IDC_MON_GROUP, c.groupName);
    }
    // Anything but Yes or No shows as Use System Variable.
    ui::ShowChoice(dialog, kPlannedButtons, c.planned == Planned::None ? Planned::SystemVariable : c.planned);
    ui::ShowChoice(dialog, kNoStatusButtons, c.noStatus);
    ui::ShowChoice(dialog, kTermButtons, c.term);
    // Filling the hours field can send a change notice through OnCommand to OnHoursField, which
    // unchecks both term buttons. Filling it for Today or Yesterday could therefore undo the
    // choice just shown.
    if (c.term == Term::Hours)
        SetDlgItemTextA(dialog, IDC_MON_HOURS, c.hours);
    CheckDlgButton(dialog, IDC_MON_FILTERS, c.filters ? BST_CHECKED : BST_UNCHECKED);
}

BOOL OnInitDialog(HWND dialog, const char* record)
{
    if (!record) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    // The record is read from a private copy in a work block.
    kwil::core::win::LockedBlock work(kWorkBlockSize);
    if (!work) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    std::memcpy(work.data(), record, MONITOR_REQUEST_LENGTH);
    ShowRequest(dialog, work.data());
    // The limits match the widths ComposeFromDialog reads back. They hold for typing only; text
    // already set is not cut.
    SendDlgItemMessageA(dialog, IDC_MON_APPLICATION, EM_LIMITTEXT, kApplicationLength, 0);
    SendDlgItemMessageA(dialog, IDC_MON_GROUP, EM_LIMITTEXT, kGroupLength, 0);
    SendDlgItemMessageA(dialog, IDC_MON_HOURS, EM_LIMITTEXT, kTermLength, 0);
    return TRUE; // the platform sets the initial focus
}

// All Applications or System Variable: both names go.
void OnApplicationChoice(HWND dialog, int id)
{
    // The names go before the button is checked: a name left in place would make OnNameField
    // uncheck the choice at that field's next notice.
    SetDlgItemTextA(dialog, IDC_MON_APPLICATION, "");
    SetDlgItemTextA(dialog, IDC_MON_GROUP, "");
    ui::CheckOneOf(dialog, IDC_MON_ALL, IDC_MON_SYSVAR, id);
}

// A name typed in one field clears the other field and both choices.
void OnNameField(HWND dialog, int id, int other)
{
    // Only whether there is text matters, so three characters are enough: "PAYROLL" gives a count
    // of 3, an empty field 0.
    char head[4] = {};
    // Passing through an empty field must change nothing. This test also ends the notice raised
    // when the other field is cleared below; that field is empty by then, so the two do not clear
    // each other in turn.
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
    kwil::core::win::LockedBlock work(kWorkBlockSize);
    if (!work)
        return;
    char* text = work.data();
    GetDlgItemTextA(dialog, IDC_MON_HOURS, text, kWorkBlockSize - 1);
    if (DropTrailingNonDigit(text))
        ui::SetTextCaretAtEnd(dialog, IDC_MON_HOURS, text);
    // Done even when the text was fine or empty, since ComposeFromDialog takes the hours only with
    // both buttons unchecked.
    CheckDlgButton(dialog, IDC_MON_TODAY, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MON_YESTERDAY, BST_UNCHECKED);
}

// Reads a field of at most `width` characters into `out` (width + 1 bytes)
// through the work block.
void ReadThroughWork(HWND dialog, int id, char* work, int width, char* out)
{
    // The copy below takes width + 1 bytes however short the text is, and one block serves three
    // fields in turn. Without the clearing, "AB" read after a longer name could carry that name's
    // tail behind its terminator.
    std::memset(work, 0, kWorkBlockSize);
    ui::ReadField(dialog, id, work, width);
    std::memcpy(out, work, static_cast<size_t>(width) + 1);
}

// Composes the new request into a global block; 0 when memory runs out.
HGLOBAL ComposeFromDialog(HWND dialog)
{
    // The block belongs to `result` until release() hands it over, so the early return below
    // leaves nothing for the caller to free.
    kwil::core::win::LockedBlock result(kRequestLength);
    if (!result)
        return nullptr;
    kwil::core::win::LockedBlock work(kWorkBlockSize);
    if (!work)
        return nullptr;

    Choices c;
    // No button checked means a named application or group, which is the state OnNameField leaves
    // once a name is typed.
    c.applications = ui::ReadChoice(dialog, kApplicationButtons, Applications::ByName);
    // Names and hours are read whatever the buttons say; the choices go along with them to
    // ComposeRequest.
    ReadThroughWork(dialog, IDC_MON_APPLICATION, work.data(), kApplicationLength, c.applicationName);
    ReadThroughWork(dialog, IDC_MON_GROUP, work.data(), kGroupLength, c.groupName);
    c.term = ui::ReadChoice(dialog, kTermButtons, Term::Hours);
    ReadThroughWork(dialog, IDC_MON_HOURS, work.data(), kTermLength, c.hours);
    c.planned = ui::ReadChoice(dialog, kPlannedButtons, Planned::None);
    c.filters = IsDlgButtonChecked(dialog, IDC_MON_FILTERS) == BST_CHECKED;
    // Only the Yes button is asked, so neither button checked counts as No.
    c.noStatus = IsDlgButtonChecked(dialog, IDC_MON_NOSTAT_YES) == BST_CHECKED;

    ComposeRequest(c, result.data());
    return result.release();
}

BOOL OnOk(HWND dialog)
{
    // A null handle, when memory runs out, ends the dialog with the same 0 as the failures in
    // OnInitDialog.
    EndDialog(dialog, reinterpret_cast<INT_PTR>(ComposeFromDialog(dialog)));
    return TRUE;
}

BOOL OnHelp(HWND dialog)
{
    MyHelp(dialog, HELP_TOPIC_REQUEST_MONITOR);
    return FALSE;
}

BOOL OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDC_MON_ALL:
    case IDC_MON_SYSVAR: OnApplicationChoice(dialog, id); return TRUE;
    case IDC_MON_APPLICATION: OnNameField(dialog, IDC_MON_APPLICATION, IDC_MON_GROUP); return TRUE;
    case IDC_MON_GROUP: OnNameField(dialog, IDC_MON_GROUP, IDC_MON_APPLICATION); return TRUE;
    case IDC_MON_PLANNED_YES:
    case IDC_MON_PLANNED_NO:
    // The group is given by its first and last button, so the id of IDC_MON_PLANNED_NO has to lie
    // between them.
    case IDC_MON_PLANNED_SYS: ui::CheckOneOf(dialog, IDC_MON_PLANNED_YES, IDC_MON_PLANNED_SYS, id); return TRUE;
    case IDC_MON_NOSTAT_YES:
    case IDC_MON_NOSTAT_NO: ui::CheckOneOf(dialog, IDC_MON_NOSTAT_YES, IDC_MON_NOSTAT_NO, id); return TRUE;
    case IDC_MON_TODAY:
    case IDC_MON_YESTERDAY: ui::CheckOneOf(dialog, IDC_MON_TODAY, IDC_MON_YESTERDAY, id); return TRUE;
    case IDC_MON_HOURS: OnHoursField(dialog); return TRUE;
    case IDOK: return OnOk(dialog);
    case IDCANCEL: return core::win::CancelDialog(dialog);
    case IDC_MON_HELP: return OnHelp(dialog);
    default: return FALSE;
    }
}

} // namespace
} // namespace kwil::requests::win

extern "C" INT_PTR WINAPI MonitorCommandProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace kwil::requests::win;
    // WM_CLOSE needs no case: the platform's default dialog handling turns it into an IDCANCEL
    // command.
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<const char*>(lParam));
    // The notification code is not consulted: focus changes count too.
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
    default: return FALSE;
    }
}

// `request` is both input and output: it must hold a full request of MONITOR_REQUEST_LENGTH bytes
// on entry, and the dialog itself works on a copy, so the new request arrives only through
// TakeBlock.
extern "C" int WINAPI GetMonitorCommand(HWND parent, char* request)
{
    namespace ui = kwil::core::win;
    if (!request)
        return 0;
    auto block = reinterpret_cast<HGLOBAL>(
        ui::RunDialog("MONITOR_COMMAND", parent, MonitorCommandProc, reinterpret_cast<LPARAM>(request)));
    return ui::TakeBlock(block, request, MONITOR_REQUEST_LENGTH) ? 1 : 0;
}
