// The history chart settings dialog: the chart's content and type, its
// divisions, and the history list's columns and sort, read from the client's
// record as the dialog opens and handed back in a new block on OK.
#include <cstddef>
#include <cstring>
#include <set>

#include "cordex.h"
#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "core/win/locked_block.h"
#include "kwil.h"
#include "settings/model/history_chart.h"
#include "resources/dialogs/history_chart_ids.h"
#include "resources/help_topics.h"

namespace model = kwil::settings::chart;

static_assert(offsetof(HistoryChartSettings, flag) == model::kFlagOffset, "flag");
static_assert(offsetof(HistoryChartSettings, code) == model::kCodeOffset, "code");
static_assert(offsetof(HistoryChartSettings, chartContent) == model::kContentOffset, "content");
static_assert(offsetof(HistoryChartSettings, maxDivisions) == model::kDivisionsOffset, "divisions");
static_assert(offsetof(HistoryChartSettings, sortColumn) == model::kSortColumnOffset, "sort column");
static_assert(offsetof(HistoryChartSettings, sortOrder) == model::kSortOrderOffset, "sort order");
static_assert(offsetof(HistoryChartSettings, showValues) == model::kShowValuesOffset, "show values");
static_assert(offsetof(HistoryChartSettings, reserved1) == model::kReservedOffset, "reserved");
static_assert(offsetof(HistoryChartSettings, listColumnsA) == model::kColumnsAOffset, "columns A");
static_assert(offsetof(HistoryChartSettings, listColumnsB) == model::kColumnsBOffset, "columns B");
static_assert(offsetof(HistoryChartSettings, reserved2) == model::kReserved2Offset, "reserved 2");
static_assert(offsetof(HistoryChartSettings, client) == model::kClientOffset, "client");
static_assert(sizeof(HistoryChartSettings) == model::kRecordSize, "size");

namespace kwil::settings::win {

using namespace kwil::core::win;  // the core's launchers, blocks and catalog

namespace {

std::set<int> CheckedBoxes(HWND dialog)
{
    std::set<int> checked;
    for (int i = 0; i < model::kAllBoxCount; ++i)
        if (IsDlgButtonChecked(dialog, model::kAllBoxes[i]) == BST_CHECKED)
            checked.insert(model::kAllBoxes[i]);
    return checked;
}

BOOL OnInitDialog(HWND dialog, HistoryChartSettings* record)
{
    if (!record) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    const model::Opening o = model::OpenWith(model::ReadValues(reinterpret_cast<const unsigned char*>(record)));
    // A content the dialog cannot show is rewritten in the caller's record
    // at once (the client relies on reading 0x08 from then on).
    if (o.rewriteContent)
        record->chartContent = model::kUnshown;
    for (int id : o.checked)
        CheckDlgButton(dialog, id, BST_CHECKED);
    char text[16];
    wsprintfA(text, "%d", o.divisions);
    SetDlgItemTextA(dialog, IDC_CHART_DIVISIONS, text);
    SendDlgItemMessageA(dialog, IDC_CHART_DIVISIONS, EM_LIMITTEXT, model::kDivisionsChars, 0);
    return TRUE;
}

void OnOk(HWND dialog)
{
    LockedBlock result(model::kRecordSize);
    if (!result) {
        EndDialog(dialog, 0);
        return;
    }
    char divisions[model::kDivisionsChars + 1] = {};
    GetDlgItemTextA(dialog, IDC_CHART_DIVISIONS, divisions, sizeof divisions);
    model::WriteValues(model::ConfirmWith(CheckedBoxes(dialog), divisions),
                       reinterpret_cast<unsigned char*>(result.data()));
    EndDialog(dialog, reinterpret_cast<INT_PTR>(result.release()));
}

// Leaves one time included: clearing the last Include box checks Lag Time.
BOOL OnInclude(HWND dialog)
{
    if (int id = model::IncludeToRecheck(CheckedBoxes(dialog)))
        CheckDlgButton(dialog, id, BST_CHECKED);
    return FALSE;
}

// Typing in the divisions field: only a digit may end it, and it shows 0 to
// 100; the caret stays at the end, where the user types.
void OnDivisions(HWND dialog)
{
    char text[model::kDivisionsChars + 1] = {};
    GetDlgItemTextA(dialog, IDC_CHART_DIVISIONS, text, sizeof text);
    if (!model::CorrectDivisionsText(text))
        return;
    core::win::SetTextCaretAtEnd(dialog, IDC_CHART_DIVISIONS, text);
}

// Only the clicked box of its group stays checked, even when the click
// cleared it. False for an id in no group.
BOOL OnRadioButton(HWND dialog, int id)
{
    int first = 0, last = 0;
    if (!model::RadioGroupOf(id, first, last))
        return FALSE;
    core::win::CheckOneOf(dialog, first, last, id);
    return TRUE;
}

BOOL OnHelp(HWND dialog)
{
    MyHelp(dialog, HELP_TOPIC_HISTORY_CHART);
    return TRUE;
}

BOOL OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDOK: OnOk(dialog); return TRUE;
    case IDCANCEL: return core::win::CancelDialog(dialog);
    case IDC_CHART_HELP: return OnHelp(dialog);
    case IDC_CHART_LAG:
    case IDC_CHART_RUN:
    case IDC_CHART_IO:
    case IDC_CHART_CPU: return OnInclude(dialog);
    case IDC_CHART_DIVISIONS: OnDivisions(dialog); return TRUE;
    default: return OnRadioButton(dialog, id);
    }
}

} // namespace

} // namespace kwil::settings::win

extern "C" INT_PTR WINAPI GetChartProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace kwil::settings::win;
    try {
        switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<HistoryChartSettings*>(lParam));
        // The notification code is not consulted.
        case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
        default: return FALSE;
        }
    } catch (...) { // no memory for the choices: the dialog ends as cancelled, the record unchanged
        EndDialog(dialog, 0);
        return TRUE;
    }
}

extern "C" int WINAPI ChangeHistoryChart(HWND parent, HistoryChartSettings* settings)
{
    if (!settings)
        return 0;
    // The client's last bytes are its own: kept aside, put back after OK.
    char saved[sizeof settings->client];
    std::memcpy(saved, settings->client, sizeof saved);
    // The dialog reads the caller's record itself and hands back a new one.
    HistoryChartSettings edited;
    auto block = reinterpret_cast<HGLOBAL>(
        kwil::core::win::RunDialog("SET_CHART", parent, GetChartProc, reinterpret_cast<LPARAM>(settings)));
    if (!kwil::core::win::TakeBlock(block, &edited, sizeof edited))
        return 0;
    *settings = edited;
    std::memcpy(settings->client, saved, sizeof saved);
    return 1;
}
