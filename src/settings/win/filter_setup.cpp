// The filter setup dialog: the monitor and task filter lists, read from and
// rewritten to their filter files, and where the task filters are used.
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cordex.h"
#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "kwil.h"
#include "resources/dialogs/filter_setup_ids.h"
#include "resources/help_topics.h"
#include "settings/model/filter_file.h"
#include "settings/model/monitor_setup.h"
#include "settings/win/filter_store.h"

namespace model = kwil::settings::filters;

static_assert(offsetof(FilterSettings, useForTaskLists) + model::kFilterSettingsOffset == model::kUseForTaskListsOffset, "task lists");
static_assert(offsetof(FilterSettings, useForEventLists) + model::kFilterSettingsOffset == model::kUseForEventListsOffset, "event lists");
static_assert(offsetof(FilterSettings, useForSystemHistories) + model::kFilterSettingsOffset == model::kUseForHistoriesOffset, "histories");
static_assert(offsetof(FilterSettings, taskFiltersChanged) + model::kFilterSettingsOffset == model::kTaskChangedOffset, "task changed");
static_assert(offsetof(FilterSettings, taskFilterFile) + model::kFilterSettingsOffset == model::kTaskFileOffset, "task file");
static_assert(sizeof(FilterSettings::taskFilterFile) == model::kTaskFileSize, "task file width");
static_assert(sizeof(FilterSettings) == model::kFilterSettingsSize, "filter settings size");
static_assert(sizeof(MonitorSettings) == model::kMonitorSize, "monitor settings size");

namespace kwil::settings::win {

namespace {

constexpr int kSpareOffset = model::kBlockSize - 1;
// The spare byte of the block (never copied back): lists whose file could
// not be read when the dialog opened, so that OK does not empty it.
constexpr unsigned char kMonitorUnread = 0x01, kTaskUnread = 0x02;

// One of the two lists and where its file name and changed flag live.
struct List {
    int combo;
    int fileOffset;
    int fileWidth;
    int changedOffset;
    unsigned char unreadBit;
};
constexpr List kMonitorList = {IDC_FILTER_MONITOR, monitor::kFilterFileOffset, monitor::kFilterFileSize,
                               monitor::kFiltersChangedOffset, kMonitorUnread};
constexpr List kTaskList = {IDC_FILTER_TASK, model::kTaskFileOffset, model::kTaskFileSize, model::kTaskChangedOffset,
                            kTaskUnread};

struct UseFor {
    int box;
    int offset;
};
constexpr UseFor kUseFor[] = {{IDC_FILTER_TASK_LISTS, model::kUseForTaskListsOffset},
                              {IDC_FILTER_EVENT_LISTS, model::kUseForEventListsOffset},
                              {IDC_FILTER_HISTORIES, model::kUseForHistoriesOffset}};

std::string FileOf(const char* block, const List& list)
{
    return model::PathField(block + list.fileOffset, list.fileWidth);
}

// Fills a list from its file; false when the file exists and cannot be read.
bool FillList(HWND dialog, const List& list, const std::string& path)
{
    std::string bytes;
    const FileRead read = path.empty() ? FileRead::Missing : ReadFilterFile(path, bytes);
    for (const std::string& name : model::ReadNames(bytes.data(), bytes.size()))
        SendDlgItemMessageA(dialog, list.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessageA(dialog, list.combo, CB_LIMITTEXT, model::kNameSize, 0);
    return read != FileRead::Unreadable;
}

BOOL OnInitDialog(HWND dialog, HGLOBAL block)
{
    core::win::KeepDialogBlock(dialog, block);
    core::win::BlockLock b(dialog);
    if (!b) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    unsigned char unread = 0;
    for (const List* list : {&kMonitorList, &kTaskList})
        if (!FillList(dialog, *list, FileOf(b.data(), *list)))
            unread |= list->unreadBit;
    b.data()[kSpareOffset] = unread;
    for (const UseFor& u : kUseFor)
        if (b.data()[u.offset])
            CheckDlgButton(dialog, u.box, BST_CHECKED);
    return TRUE;
}

// The items of a list, each read whole (a sixteen-character name needs a
// seventeenth byte for its terminator).
std::vector<std::string> ItemsOf(HWND dialog, int combo)
{
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessageA(dialog, combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendDlgItemMessageA(dialog, combo, CB_GETLBTEXTLEN, i, 0);
        if (length == CB_ERR)
            continue;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        const LRESULT got = SendDlgItemMessageA(dialog, combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(got == CB_ERR ? 0 : strnlen(text.c_str(), text.size()));
        items.push_back(text);
    }
    return items;
}

// What OK does to a list's file: nothing (no file, or one not read when the
// dialog opened), or the rewrite prepared.
struct ListWrite {
    bool rewrite = false;
    FileRewrite prepared;
};
// Takes all the memory the rewrite needs (may throw std::bad_alloc); no file
// is touched.
ListWrite PrepareList(HWND dialog, const std::string& path, int combo, bool unreadAtOpening)
{
    ListWrite w;
    if (path.empty() || unreadAtOpening)
        return w;
    w.prepared = PrepareRewrite(path, model::WriteNames(ItemsOf(dialog, combo)));
    w.rewrite = true;
    return w;
}
// Rewrites a list's file; true when its bytes changed.
bool WriteList(HWND dialog, const ListWrite& w)
{
    if (!w.rewrite)
        return false;
    const WriteResult written = CarryOut(w.prepared);
    if (written == WriteResult::WriteFailed)
        ShowTemplateMessage(dialog, 4048, 0, 0, 0);
    return written == WriteResult::Changed;
}

// A name in a list's edit field is added to that list (or selected when it
// is there already); the dialog stays open. False when the field is empty.
bool AddTypedName(HWND dialog, int combo)
{
    char name[model::kNameSize + 1] = {};
    if (GetDlgItemTextA(dialog, combo, name, sizeof name) == 0 || !name[0])
        return false;
    LRESULT index = SendDlgItemMessageA(dialog, combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(name));
    if (index == CB_ERR) {
        const LRESULT count = SendDlgItemMessageA(dialog, combo, CB_GETCOUNT, 0, 0);
        // Room for it: the list is sorted, so the alphabetically last goes.
        if (count >= model::kMaxNames)
            SendDlgItemMessageA(dialog, combo, CB_DELETESTRING, count - 1, 0);
        index = SendDlgItemMessageA(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, index, 0);
    SetDlgItemTextA(dialog, combo, "");
    return true;
}

void OnOk(HWND dialog)
{
    if (AddTypedName(dialog, IDC_FILTER_MONITOR) || AddTypedName(dialog, IDC_FILTER_TASK))
        return;
    core::win::BlockLock b(dialog);
    if (!b) {
        EndDialog(dialog, 0);
        return;
    }
    // Both files' rewrites are prepared before either is written: without
    // memory for them the dialog ends as cancelled with both files whole.
    ListWrite writes[2];
    const List* lists[2] = {&kMonitorList, &kTaskList};
    try {
        for (int i = 0; i < 2; ++i)
            writes[i] = PrepareList(dialog, FileOf(b.data(), *lists[i]), lists[i]->combo,
                                    b.data()[kSpareOffset] & lists[i]->unreadBit);
    } catch (const std::bad_alloc&) {
        EndDialog(dialog, 0);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (WriteList(dialog, writes[i]))
            b.data()[lists[i]->changedOffset] = 1; // set, never cleared
    for (const UseFor& u : kUseFor)
        b.data()[u.offset] = IsDlgButtonChecked(dialog, u.box) == BST_CHECKED ? 1 : 0;
    EndDialog(dialog, reinterpret_cast<INT_PTR>(core::win::DialogBlockOf(dialog)));
}

void OnDoubleClick(HWND dialog, int combo)
{
    const LRESULT selected = SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return;
    SendDlgItemMessageA(dialog, combo, CB_DELETESTRING, selected, 0);
    SetDlgItemTextA(dialog, combo, "");
}

// Typing a name: upper case, and a blank ends it; the selection is kept.
void OnTyping(HWND dialog, int combo)
{
    char name[model::kNameSize + 1] = {};
    if (GetDlgItemTextA(dialog, combo, name, sizeof name) == 0)
        return;
    if (!model::CleanTypedName(name))
        return;
    const LRESULT selection = SendDlgItemMessageA(dialog, combo, CB_GETEDITSEL, 0, 0);
    SetDlgItemTextA(dialog, combo, name);
    SendDlgItemMessageA(dialog, combo, CB_SETEDITSEL, 0, selection);
}

// A double click deletes the selected name; anything else is typing.
void OnNameList(HWND dialog, int combo, int code)
{
    if (code == CBN_DBLCLK)
        OnDoubleClick(dialog, combo);
    else
        OnTyping(dialog, combo);
}

BOOL OnHelp(HWND dialog)
{
    MyHelp(dialog, HELP_TOPIC_FILTER_SETUP);
    return FALSE;
}

BOOL OnCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case IDOK: OnOk(dialog); return TRUE;
    case IDCANCEL: return core::win::CancelDialog(dialog);
    case IDC_FILTER_HELP: return OnHelp(dialog);
    case IDC_FILTER_MONITOR:
    case IDC_FILTER_TASK: OnNameList(dialog, id, code); return TRUE;
    default: return FALSE;
    }
}

} // namespace

} // namespace kwil::settings::win

extern "C" INT_PTR WINAPI SetupFiltersProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace kwil::settings::win;
    try {
        switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<HGLOBAL>(lParam));
        case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        default: return FALSE;
        }
    } catch (const std::bad_alloc&) { // no memory for the lists: the dialog ends as cancelled, nothing written
        EndDialog(dialog, 0);
        return TRUE;
    }
}

extern "C" int WINAPI SetupFilters(HWND parent, MonitorSettings* monitor, FilterSettings* filters)
{
    if (!monitor || !filters)
        return 0;
    // Both records in one block, the spare byte after them.
    char both[model::kBlockSize - 1];
    std::memcpy(both, monitor, model::kMonitorSize);
    std::memcpy(both + model::kFilterSettingsOffset, filters, model::kFilterSettingsSize);
    if (!kwil::core::win::RunOnPrivateCopy("FILTERS_SETUP", parent, SetupFiltersProc, both, sizeof both,
                                           model::kBlockSize))
        return 0;
    std::memcpy(monitor, both, model::kMonitorSize);
    std::memcpy(filters, both + model::kFilterSettingsOffset, model::kFilterSettingsSize);
    return 1;
}
