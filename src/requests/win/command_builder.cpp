// The command builder: one host command chosen by its description, with its
// parameter checked, in the command words of the current language.
#include <cstring>

#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "core/win/locked_block.h"
#include "cordex.h"
#include "kwil.h"
#include "requests/model/command_table.h"
#include "resources/dialogs/command_builder_ids.h"
#include "resources/help_topics.h"

namespace kwil::requests::win {

using namespace kwil::core::win;  // the core's launchers, blocks and catalog
namespace {

using namespace kwil::requests::koj;

// The composed block and the buffer given to KOJAid share one size, so a command that fits the
// first fits the second.
static_assert(KOJ_COMMAND_SIZE == kResultSize, "caller's buffer");

// The list position selected when the dialog last closed with a selection;
// -1 before. Library-wide, whatever the language.
int g_rememberedPosition = -1;

int Selected(HWND dialog)
{
    // Gives LB_ERR when nothing is selected; callers must test for it before asking for the id.
    return static_cast<int>(SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_GETCURSEL, 0, 0));
}

int ListIdAt(HWND dialog, int position)
{
    // Each entry carries its string id as item data, because its position need not follow the id
    // order once the list box has placed it.
    return static_cast<int>(SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_GETITEMDATA, position, 0));
}

void ShowPrompt(HWND dialog, int listId)
{
    LockedBlock text(256);
    if (!text)
        return;
    // A failed load shows a blank, so the prompt of the previously selected command does not stay
    // beside the new one.
    bool loaded = MyLoadString(PromptId(listId), text.data(), 255) > 0;
    SetDlgItemTextA(dialog, IDC_KOJ_PROMPT, loaded ? text.data() : " ");
}

BOOL OnInitDialog(HWND dialog)
{
    LockedBlock text(128);
    // Closing with 0 makes KOJAid report that no command was chosen.
    if (!text) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    for (int id = kFirstListId; id <= kLastListId; ++id) {
        // Emptied for each entry, so a load that writes nothing does not repeat the previous
        // description.
        text.data()[0] = '\0';
        MyLoadString(id, text.data(), 127);
        LRESULT at = SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.data()));
        // LB_ERR and LB_ERRSPACE are both negative; an entry that was not added gets no id.
        if (at >= 0)
            SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_SETITEMDATA, at, id);
    }
    // The first opening selects the top entry. LB_SETCURSEL with -1 would clear the selection
    // instead.
    if (g_rememberedPosition < 0)
        g_rememberedPosition = 0;
    if (SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_SETCURSEL, g_rememberedPosition, 0) != LB_ERR)
        ShowPrompt(dialog, ListIdAt(dialog, g_rememberedPosition));
    SetFocus(GetDlgItem(dialog, IDC_KOJ_LIST));
    return FALSE; // the focus is set
}

void OnList(HWND dialog)
{
    // Runs for every notification of the list, since OnCommand does not look at the code. Showing
    // the same prompt again changes nothing.
    int at = Selected(dialog);
    if (at != LB_ERR)
        ShowPrompt(dialog, ListIdAt(dialog, at));
}

// A command that needs a parameter must have one typed.
bool ParameterChecked(HWND dialog, int listId)
{
    // Tested before the field is read, so such a command is accepted whatever the parameter field
    // holds.
    if (PassesWithoutParameter(listId))
        return true;
    LockedBlock text(80);
    if (!text)
        return false; // not known to be given: the command is not accepted, the dialog stays open
    core::win::ReadField(dialog, IDC_KOJ_PARAMETER, text.data(), kParameterChars);
    if (ParameterGiven(text.data()))
        return true;
    text.data()[0] = '\0';
    MyLoadString(kParameterMessage, text.data(), 0);
    MessageBoxA(dialog, text.data(), " ", MB_OK);
    return false;
}

// The command in a result block; 0 without memory.
HGLOBAL Compose(HWND dialog, int listId)
{
    // The result block is taken first, and the other two only serve to fill it. If any of the
    // three fails, the null return becomes a dialog result of 0.
    LockedBlock result(kResultSize);
    if (!result)
        return nullptr;
    LockedBlock parameter(80);
    if (!parameter)
        return nullptr;
    LockedBlock templateText(80);
    if (!templateText)
        return nullptr;
    // Read again from the dialog, since ParameterChecked keeps its copy to itself. The dialog must
    // therefore still be open when this runs.
    core::win::ReadField(dialog, IDC_KOJ_PARAMETER, parameter.data(), kParameterChars);
    if (MyLoadString(TemplateId(listId), templateText.data(), 0) > 0)
        FormatCommand(templateText.data(), SkipLeadingBlanks(parameter.data()), result.data(), kResultSize);
    // Gives the bare handle out of this function; it travels as the dialog's result to KOJAid,
    // which passes it to TakeText.
    return result.release();
}

BOOL OnOk(HWND dialog)
{
    int at = Selected(dialog);
    // OK without a selection ends like Cancel, with no command.
    if (at == LB_ERR) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    // Stored before the parameter check, so the position is remembered even if the check fails and
    // the user then gives up.
    g_rememberedPosition = at;
    int listId = ListIdAt(dialog, at);
    // A failed check leaves the dialog open for another try.
    if (ParameterChecked(dialog, listId))
        EndDialog(dialog, reinterpret_cast<INT_PTR>(Compose(dialog, listId)));
    return TRUE;
}

BOOL OnCancel(HWND dialog)
{
    int at = Selected(dialog);
    // Cancel remembers the selection too, so the next opening starts where the user left off.
    if (at != LB_ERR)
        g_rememberedPosition = at;
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL OnHelp(HWND dialog)
{
    MyHelp(dialog, HELP_TOPIC_COMMAND_BUILDER);
    return FALSE;
}

BOOL OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDC_KOJ_LIST: OnList(dialog); return TRUE;
    case IDOK: return OnOk(dialog);
    case IDCANCEL: return OnCancel(dialog);
    case IDC_KOJ_HELP: return OnHelp(dialog);
    default: return FALSE;
    }
}

} // namespace
} // namespace kwil::requests::win

extern "C" INT_PTR WINAPI KOJAidProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    using namespace kwil::requests::win;
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    // The low word is the control's id; the notification code in the high word is dropped.
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
    default: return FALSE;
    }
}

extern "C" int WINAPI KOJAid(HWND parent, char* command, DWORD /*reserved*/)
{
    if (!command)
        return 0;
    // Returns once the dialog has closed, with the value given to EndDialog: a memory handle or 0.
    INT_PTR result = kwil::core::win::LangDialogBox(kwil::core::win::KwilInstance(), "KOJ_AID", parent, KOJAidProc);
    // Both values must be sorted out before the cast below, as neither is a handle.
    if (result == 0 || result == -1) // -1: the dialog could not be created
        return 0;
    // A negative result of TakeText counts as no command, so 1 is returned only after the text was
    // taken into the caller's buffer, which must hold KOJ_COMMAND_SIZE bytes.
    return kwil::core::win::TakeText(reinterpret_cast<HGLOBAL>(result), command, KOJ_COMMAND_SIZE) >= 0 ? 1 : 0;
}
