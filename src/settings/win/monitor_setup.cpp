// The monitor setup dialog: display mode, titles and centring, a colour per
// status row, the monitor font and the pause between updates, edited on a
// private copy of the client's monitor settings.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "cordex.h"
#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "kwil.h"
#include "settings/model/monitor_setup.h"
#include "resources/dialogs/monitor_setup_ids.h"
#include "resources/help_topics.h"
#include "settings/win/choosers.h"

namespace model = kwil::settings::monitor;

// The handlers reach the record through the struct's fields, while the model, and the filter setup
// dialog with it, uses byte offsets. These checks stop the build when a field moves in one and not
// in the other.
static_assert(offsetof(MonitorSettings, displayMode) == model::kDisplayModeOffset, "displayMode");
static_assert(offsetof(MonitorSettings, updateInterval) == model::kIntervalOffset, "updateInterval");
static_assert(offsetof(MonitorSettings, includeTitles) == model::kIncludeTitlesOffset, "includeTitles");
static_assert(offsetof(MonitorSettings, autoCenter) == model::kAutoCenterOffset, "autoCenter");
static_assert(offsetof(MonitorSettings, background) == model::kBackgroundOffset, "background");
static_assert(offsetof(MonitorSettings, text) == model::kTextOffset, "text");
static_assert(offsetof(MonitorSettings, font) == model::kFontOffset, "font");
static_assert(offsetof(MonitorSettings, monitorFiltersChanged) == model::kFiltersChangedOffset, "changed");
static_assert(offsetof(MonitorSettings, monitorFilterFile) == model::kFilterFileOffset, "filter file");
static_assert(sizeof(MonitorSettings::monitorFilterFile) == model::kFilterFileSize, "filter file width");
static_assert(sizeof(MonitorSettings) == model::kRecordSize, "size");

namespace kwil::settings::win {

namespace {

constexpr int kLabelSize = 79;

// The dialog's one state: the private copy, locked per handler.
class Settings {
public:
    explicit Settings(HWND dialog) : lock_(dialog) {}
    // To be tested before the arrow operator is used, which hands out the locked pointer without a
    // check of its own.
    explicit operator bool() const { return static_cast<bool>(lock_); }
    MonitorSettings* operator->() const { return lock_.as<MonitorSettings>(); }

private:
    core::win::BlockLock lock_;
};

// Titles and centring go with the single list. Disabling a box does not clear its check mark, and
// OnOk still reads it.
void EnableSingleListOptions(HWND dialog, bool enable)
{
    EnableWindow(GetDlgItem(dialog, IDC_SETUP_TITLES), enable);
    EnableWindow(GetDlgItem(dialog, IDC_SETUP_CENTER), enable);
}

BOOL OnInitDialog(HWND dialog, HGLOBAL block)
{
    if (!block) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    // Must come before the Settings object, which is given only the window and finds the block
    // through it.
    core::win::KeepDialogBlock(dialog, block);
    Settings s(dialog);
    if (!s) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    const model::Opening o = model::OpenWith(s->displayMode, s->updateInterval, s->includeTitles, s->autoCenter);
    CheckDlgButton(dialog, o.checkedMode, BST_CHECKED);
    EnableSingleListOptions(dialog, o.singleListOptions);
    if (o.includeTitles)
        CheckDlgButton(dialog, IDC_SETUP_TITLES, BST_CHECKED);
    if (o.autoCenter)
        CheckDlgButton(dialog, IDC_SETUP_CENTER, BST_CHECKED);
    // Sixteen bytes hold any int: the longest, -2147483648, takes eleven characters and a
    // terminator.
    char text[16];
    wsprintfA(text, "%d", o.interval);
    SetDlgItemTextA(dialog, IDC_SETUP_INTERVAL, text);
    // The limit matches the buffers in OnInterval and OnOk, which have one byte more for the
    // terminator. It holds back typing only, not text set by the program.
    SendDlgItemMessageA(dialog, IDC_SETUP_INTERVAL, EM_LIMITTEXT, model::kIntervalChars, 0);
    return TRUE;
}

// Painting a status row: its background, its label in its text colour.
BOOL OnDrawItem(HWND dialog, const DRAWITEMSTRUCT* item)
{
    // A change of selection alone (ODA_SELECT) paints nothing, as a row looks the same selected or
    // not; TRUE reports it as handled.
    if (item->itemAction != ODA_DRAWENTIRE && item->itemAction != ODA_FOCUS)
        return TRUE;
    Settings s(dialog);
    const model::StatusRow* row = model::RowOf(static_cast<int>(item->CtlID));
    if (!s || !row)
        return FALSE;
    HBRUSH brush = CreateSolidBrush(s->background[row->backgroundSlot]);
    FillRect(item->hDC, &item->rcItem, brush);
    // Each painting makes its own brush, so it is deleted here; otherwise every repaint would use
    // up one more GDI object.
    DeleteObject(brush);
    // Without this the text would be drawn on boxes of the device context's background colour,
    // over the fill just made.
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, s->text[row->textSlot]);
    char label[kLabelSize] = {};
    MyLoadString(row->catalogId, label, kLabelSize);
    RECT r = item->rcItem;
    DrawTextA(item->hDC, label, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    return TRUE;
}

// Colours and font are already in the private copy, stored as their choosers closed. Only the
// mode, the two boxes and the interval are left to collect here.
void OnOk(HWND dialog)
{
    Settings s(dialog);
    if (!s) {
        EndDialog(dialog, 0);
        return;
    }
    char interval[model::kIntervalChars + 1] = {};
    GetDlgItemTextA(dialog, IDC_SETUP_INTERVAL, interval, sizeof interval);
    // The mode comes from the single list box alone; the state of the separate box is not read.
    const model::Confirmed c = model::ConfirmWith(IsDlgButtonChecked(dialog, IDC_SETUP_SINGLE_LIST) == BST_CHECKED,
                                                  IsDlgButtonChecked(dialog, IDC_SETUP_TITLES) == BST_CHECKED,
                                                  IsDlgButtonChecked(dialog, IDC_SETUP_CENTER) == BST_CHECKED, interval);
    s->displayMode = c.displayMode;
    s->includeTitles = c.includeTitles;
    s->autoCenter = c.autoCenter;
    s->updateInterval = c.interval;
    EndDialog(dialog, 1);
}

// Typing in the interval field: only a digit may end it, and it shows 60 at
// most; the caret stays at the end, where the user types.
void OnInterval(HWND dialog)
{
    char text[model::kIntervalChars + 1] = {};
    GetDlgItemTextA(dialog, IDC_SETUP_INTERVAL, text, sizeof text);
    if (!model::CorrectIntervalText(text))
        return;
    // Setting the text notifies this handler again; the return above ends that round once the text
    // needs no correction.
    core::win::SetTextCaretAtEnd(dialog, IDC_SETUP_INTERVAL, text);
}

// No result is needed, as the chooser writes a font back only when it is confirmed. The quality
// byte is the exception: it becomes draft in the private copy even on a cancel.
void OnFont(HWND dialog)
{
    Settings s(dialog);
    if (s)
        ChooseMonitorFont(dialog, &s->font);
}

void OnColour(HWND dialog, const model::ColourChoice& choice)
{
    // Declared outside the inner scope because it is still needed after the settings object has
    // gone. The rows are invalidated only then, and their painting makes a Settings of its own.
    int chosen = 0;
    {
        Settings s(dialog);
        if (!s)
            return;
        // A reference into the locked block, valid only while the settings object lives. It gives
        // the chooser its initial colour and takes the new one.
        COLORREF& slot = choice.text ? s->text[choice.slot] : s->background[choice.slot];
        const COLORREF colour = MyGetAColor(dialog, slot, &chosen);
        if (chosen)
            slot = colour;
    }
    // After a cancel the rows are left alone, unless this choice asks for a repaint in that case
    // too.
    if (!chosen && !choice.repaintCancelled)
        return;
    // A zero in the list stands for no control and is skipped.
    for (int id : choice.repaint)
        if (id)
            InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
}

// A colour button of a status row; false for an id that is none.
BOOL OnColourButton(HWND dialog, int id)
{
    model::ColourChoice choice;
    if (!model::ColourChoiceOf(id, choice))
        return FALSE;
    OnColour(dialog, choice);
    return TRUE;
}

BOOL OnHelp(HWND dialog)
{
    MyHelp(dialog, HELP_TOPIC_MONITOR_SETUP);
    return TRUE;
}

BOOL OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDOK: OnOk(dialog); return TRUE;
    case IDCANCEL: return core::win::CancelDialog(dialog);
    case IDC_SETUP_HELP: return OnHelp(dialog);
    // Whatever state the box takes (the French boxes are independent).
    case IDC_SETUP_SINGLE_LIST: EnableSingleListOptions(dialog, true); return TRUE;
    case IDC_SETUP_SEPARATE: EnableSingleListOptions(dialog, false); return TRUE;
    case IDC_SETUP_INTERVAL: OnInterval(dialog); return TRUE;
    case IDC_SETUP_FONT: OnFont(dialog); return TRUE;
    // A click needs no action, since OnOk reads the box.
    case IDC_SETUP_TITLES: return TRUE;
    // Other ids, the centring box among them, are looked up as colour buttons; FALSE when the
    // lookup finds none.
    default: return OnColourButton(dialog, id);
    }
}

} // namespace

} // namespace kwil::settings::win

extern "C" INT_PTR WINAPI SetupMonitorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace kwil::settings::win;
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<HGLOBAL>(lParam));
    case WM_DRAWITEM: return OnDrawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    // The notification code is not consulted.
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
    default: return FALSE;
    }
}

extern "C" int WINAPI SetupMonitor(HWND parent, MonitorSettings* settings)
{
    // The handlers work on the block that arrives with WM_INITDIALOG, so they never write to the
    // caller's record directly.
    return static_cast<int>(kwil::core::win::RunOnPrivateCopy("SETUP_MONITOR", parent, SetupMonitorProc, settings,
                                                              sizeof(MonitorSettings)));
}
