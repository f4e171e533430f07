// The command builder, driven through KOJAid as the client calls it: the
// sorted list of operations, the prompts, the parameter check and the
// command composed in the current language's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_template.h"
#include "import_patch.h"
#include "kwil.h"
#include "modal_driver.h"
#include "resources/dialogs/command_builder_ids.h"

namespace {

// The list is sorted by text, so an entry's position depends on the language, while the list id
// stored as its item data does not. Tests therefore name entries by id and look the position up
// here by a linear scan. The result is -1 when no entry carries the id.
int PositionOf(HWND dialog, int listId)
{
    int count = static_cast<int>(SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_GETITEMDATA, i, 0) == listId)
            return i;
    return -1;
}

// Selects a position as a click does: the list notifies the dialog.
void SelectPosition(HWND dialog, int position)
{
    // LB_SETCURSEL alone sends no LBN_SELCHANGE to the parent. Without the WM_COMMAND that
    // follows, the dialog would not learn of the new selection and its prompt would stay on the
    // previous entry.
    SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_SETCURSEL, position, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_KOJ_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_KOJ_LIST)));
}

// A failed ASSERT returns from this helper only, so the calling step carries on with whatever was
// selected before. The list id is printed to show which entry was missing.
void Select(HWND dialog, int listId)
{
    int at = PositionOf(dialog, listId);
    ASSERT_GE(at, 0) << listId;
    SelectPosition(dialog, at);
}

// Gives LB_ERR (-1) when nothing is selected.
int Selected(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, IDC_KOJ_LIST, LB_GETCURSEL, 0, 0));
}

// Message boxes with this text (the driver also notes a dialog's untitled
// static texts).
int Count(const std::vector<std::string>& texts, const std::string& text)
{
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// Expected texts come from the library's own string table, so they follow the language under test.
// The buffer starts zeroed, so the result is empty if the load writes nothing.
std::string Catalog(int id)
{
    char text[256] = {};
    MyLoadString(id, text, sizeof text);
    return text;
}

class CommandBuilder : public DialogTest {
protected:
    // Opens the builder, runs the steps, returns KOJAid's result; the
    // command lands in `command`.
    int Build(std::vector<ModalDriver::Step> steps)
    {
        // The buffer is filled with a visible pattern, so a call that writes nothing leaves a
        // string of exactly KOJ_COMMAND_SIZE + 7 x's: the 8 spare bytes count, less the terminator
        // in the last one. The failure and cancel tests compare against that string.
        std::memset(command, 'x', sizeof command);
        command[sizeof command - 1] = '\0';
        return Run(steps, [&] { return KOJAid(nullptr, command, 0); });
    }
    char command[KOJ_COMMAND_SIZE + 8];
};

TEST_P(CommandBuilder, ComposesInTheLanguagesWords)
{
    // `english` and `french` are the whole command expected in each language. A null `english`
    // marks the longest parameter, whose expected command is put together in the loop.
    struct Case {
        int listId;
        const char* typed;
        bool keys; // typed key by key (upper-cased by the field) rather than set
        const char *english, *french;
    };
    // 78 characters is the longest parameter tried; with the three characters "DD " in front, the
    // command comes to 81.
    static const std::string longest(78, 'T');
    const Case cases[] = {
        {2202, "  PAY01", false, "DT PAY01", "ST PAY01"},  // leading blanks skipped
        {2202, "PAY01  ", false, "DT PAY01  ", "ST PAY01  "}, // trailing blanks kept
        {2219, "5", false, "ERROR 5", "ERREUR 5"},
        {2206, "", false, "HI ", "HI "},                   // optional: an empty parameter
        {2208, "", false, "TL ", "LT "},
        {2213, "ANYTHING", false, "HA", "STS"},           // none: what was typed is dropped
        {2220, "", false, "TE", "TE"},
        {2200, "net1", true, "V NET1", "V NET1"},
        {2215, "EV1", false, "OCCUR-T EV1", "RV EV1"},
        {2207, longest.c_str(), false, nullptr, nullptr},
    };
    // Each case opens the builder afresh. Both steps act on the same dialog: the first selects the
    // entry and fills in the field, the second confirms. The steps may capture locals by reference
    // because they run before Build returns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listId);
        std::string typed = c.typed;
        int result = Build({[&](HWND d) {
                                Select(d, c.listId);
                                if (c.keys)
                                    Keys(d, IDC_KOJ_PARAMETER, typed.c_str());
                                else
                                    Retype(d, IDC_KOJ_PARAMETER, typed.c_str());
                            },
                            [](HWND d) { PostClick(d, IDOK); }});
        EXPECT_EQ(result, 1);
        std::string expected = c.english ? pick(c.english, c.french) : pick("DD ", "ED ") + std::string(78, 'T');
        EXPECT_EQ(std::string(command), expected);
    }
}

TEST_P(CommandBuilder, SortedListPromptsAndCaption)
{
    // All checks sit in the first step and Cancel in a second one. A failing ASSERT leaves only
    // the step it is in, so the dialog is still closed and the run does not hang on it.
    Build({[&](HWND d) {
               char caption[64] = {};
               GetWindowTextA(d, caption, sizeof caption);
               EXPECT_STREQ(caption, pick("COMMAND BUILDER", "Aide - Commandes"));
               EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_KOJ_LIST);
               // Every entry once, carrying its list id, sorted without regard to case.
               ASSERT_EQ(SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETCOUNT, 0, 0), 21);
               // Starts empty so that the first comparison holds; after that each text is compared
               // with the one just above it.
               std::string previous;
               for (int i = 0; i < 21; ++i) {
                   // The position yields the id and the id yields the catalog text, so this shows
                   // that the sort kept each text together with its own item data.
                   int id = static_cast<int>(SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETITEMDATA, i, 0));
                   char text[128] = {};
                   SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                   EXPECT_EQ(text, Catalog(id)) << i;
                   EXPECT_LE(lstrcmpiA(previous.c_str(), text), 0) << text;
                   previous = text;
               }
               EXPECT_EQ(PositionOf(d, 2200), 0); // its text begins with a blank
               // An entry that takes a parameter has its prompt at its list id plus 100: 2202
               // shows string 2302 and 2206 shows 2306. Entry 2213 takes none and shows the
               // general text instead, which in French is string 2299.
               Select(d, 2202);
               EXPECT_EQ(ControlText(d, IDC_KOJ_PROMPT), Catalog(2302));
               Select(d, 2213);
               EXPECT_EQ(ControlText(d, IDC_KOJ_PROMPT),
                         pick("No additional information is needed for this command\rJust click OK", Catalog(2299).c_str()));
               Select(d, 2206);
               EXPECT_EQ(ControlText(d, IDC_KOJ_PROMPT), Catalog(2306));
               // Double-clicking does not confirm.
               SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_KOJ_LIST, LBN_DBLCLK),
                            reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_KOJ_LIST)));
               // The double-click was sent, not posted, so the dialog has already handled it when
               // its visibility is checked.
               EXPECT_TRUE(IsWindowVisible(d));
               // The field has to accept at least the 78 characters that the composing test puts
               // into it.
               EXPECT_EQ(SendDlgItemMessageA(d, IDC_KOJ_PARAMETER, EM_GETLIMITTEXT, 0, 0) >= 78, true);
           },
           [](HWND d) { PostClick(d, IDCANCEL); }});
}

TEST_P(CommandBuilder, MissingParameterKeepsTheDialogOpen)
{
    // An empty field and one holding only blanks must both count as missing, since leading blanks
    // are skipped before the command is composed.
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(std::string("[") + typed + "]");
        HWND seen = nullptr;
        int result = Build({[&](HWND d) {
                                // The handle is kept so that the later steps can tell the message
                                // box from the dialog, and can show that the same dialog is still
                                // there afterwards, not a newly opened one.
                                seen = d;
                                Select(d, 2202);
                                Retype(d, IDC_KOJ_PARAMETER, typed);
                                PostClick(d, IDOK);
                            },
                            [&](HWND box) {
                                EXPECT_NE(box, seen);
                                char caption[8] = {};
                                GetWindowTextA(box, caption, sizeof caption);
                                EXPECT_STREQ(caption, " ");
                                PostClick(box, IDOK);
                            },
                            [&](HWND d) {
                                EXPECT_EQ(d, seen);
                                Retype(d, IDC_KOJ_PARAMETER, "PAY01");
                                PostClick(d, IDOK);
                            }});
        EXPECT_EQ(result, 1);
        EXPECT_STREQ(command, pick("DT PAY01", "ST PAY01"));
        // The French literal is split after \xE9 because a hex escape takes in every hex digit
        // that follows, and the "ce" of "cessite" would become part of it. After \xE8 comes "t",
        // which is no hex digit, so no split is needed there.
        EXPECT_EQ(Count(messageBoxes, pick("This command requires a parameter", "Cette commande n\xE9" "cessite un param\xE8tre")), 1);
    }
}

TEST_P(CommandBuilder, CancelAndNoSelection)
{
    // What Build's fill pattern reads as when KOJAid has written nothing.
    const std::string untouched(KOJ_COMMAND_SIZE + 7, 'x');
    // Cancel gives 0, leaves the buffer, and the next call opens where it was.
    EXPECT_EQ(Build({[](HWND d) {
                         // Position 5 carries through the next two openings, so the order of these
                         // Build calls matters.
                         SelectPosition(d, 5);
                         PostClick(d, IDCANCEL);
                     }}),
              0);
    EXPECT_EQ(std::string(command), untouched);
    // OK without a selection gives 0 and keeps the remembered position.
    EXPECT_EQ(Build({[](HWND d) {
                         EXPECT_EQ(Selected(d), 5);
                         // An index of -1 clears the selection. No LBN_SELCHANGE goes out, so the
                         // dialog first meets the empty selection when OK arrives.
                         SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                         PostClick(d, IDOK);
                     }}),
              0);
    EXPECT_EQ(std::string(command), untouched);
    Build({[](HWND d) {
        EXPECT_EQ(Selected(d), 5);
        PostClick(d, IDCANCEL);
    }});
    // Help leaves it open.
    Build({[](HWND d) { Click(d, IDC_KOJ_HELP); }, [](HWND d) { PostClick(d, IDCANCEL); }});
    // Cancel was a separate step on the dialog, so Help was asked for once and did not close it.
    ASSERT_EQ(help.calls().size(), 1u);
    EXPECT_EQ(help.calls()[0].topic, 110u);
}

TEST_P(CommandBuilder, OutOfMemory)
{
    struct Case {
        const char* what;
        SIZE_T size;
        bool atOpen;
        int listId;
    };
    // Each size singles out the block named in `what`, so a change to one of these block sizes in
    // the library has to be matched here.
    const Case cases[] = {
        {"list block at opening", 128, true, 2202},
        {"result block", 100, false, 2202},
        {"parameter blocks: the check passes, the composition fails", 80, false, 2202},
        {"parameter blocks, command without parameter", 80, false, 2213},
    };
    // With `atOpen` the failure is armed before KOJAid runs. Otherwise it is armed once the entry
    // and parameter are in place; the posted OK is handled after the step returns, with the
    // failure still in force until Build is over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.atOpen)
            memory.FailAllocations(c.size, -1);
        int result = Build({[&](HWND d) {
            Select(d, c.listId);
            Retype(d, IDC_KOJ_PARAMETER, "PAY01");
            memory.FailAllocations(c.size, -1);
            PostClick(d, IDOK);
        }});
        memory.FailAllocations(0, 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::string(command), std::string(KOJ_COMMAND_SIZE + 7, 'x'));
        // Running out of memory must not be reported to the user as a missing parameter.
        EXPECT_EQ(Count(messageBoxes, pick("This command requires a parameter", "Cette commande n\xE9" "cessite un param\xE8tre")), 0);
    }
    // Without the prompt's block the prompt stays as it was.
    Build({[&](HWND d) {
        // Selecting 2202 first puts string 2302 in the prompt. The change to 2213 then finds no
        // memory, so 2302 must still be showing.
        Select(d, 2202);
        memory.FailAllocations(256, -1);
        Select(d, 2213);
        EXPECT_EQ(ControlText(d, IDC_KOJ_PROMPT), Catalog(2302));
        memory.FailAllocations(0, 0);
        PostClick(d, IDCANCEL);
    }});
}

// The C runtime's heap exhausted (KWIL's malloc, which operator new uses).
void* __cdecl NoHeap(size_t) { return nullptr; }

// A command longer than a short text is still composed in its block while
// the heap is exhausted: nothing is thrown through the dialog procedure.
TEST_P(CommandBuilder, LongCommandWithoutTheHeap)
{
    // With "DT " or "ST " in front the command is 43 characters long, more than common std::string
    // implementations hold without allocating.
    const std::string name(40, 'N');
    int result = Build({[&](HWND d) {
                            Select(d, 2202);
                            Retype(d, IDC_KOJ_PARAMETER, name.c_str());
                        },
                        [](HWND d) {
                            // SendMessageA returns only after the dialog has handled OK, so the
                            // command is composed while `heap` is alive. A posted click would be
                            // handled after this step had ended and the patch object was gone.
                            ImportPatch heap("msvcrt.dll", "malloc", NoHeap);
                            ASSERT_TRUE(heap.ok());
                            SendMessageA(d, WM_COMMAND, IDOK, 0);
                        }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(command), pick("DT ", "ST ") + name);
}

KWIL_BOTH_LANGUAGES(CommandBuilder);

// The position is the library's, whatever the language: the same position
// holds another entry in French.
TEST(CommandBuilderPosition, KeptAcrossLanguages)
{
    UseLanguage(1);
    char command[KOJ_COMMAND_SIZE];
    {
        ModalDriver driver;
        driver.then([](HWND d) {
            Select(d, 2219);
            PostClick(d, IDCANCEL);
        });
        EXPECT_EQ(KOJAid(nullptr, command, 0), 0);
    }
    // The position is read back from a second English opening, because where 2219 sorts is not
    // known beforehand. If that step never ran, -1 would remain and the French comparison would
    // fail.
    int english = -1;
    {
        ModalDriver driver;
        driver.then([&](HWND d) {
            english = Selected(d);
            PostClick(d, IDCANCEL);
        });
        KOJAid(nullptr, command, 0);
    }
    UseLanguage(2);
    {
        ModalDriver driver;
        driver.then([&](HWND d) {
            EXPECT_EQ(Selected(d), english);
            PostClick(d, IDCANCEL);
        });
        KOJAid(nullptr, command, 0);
    }
    // Back to language 1, so that the tests after this one do not run in French.
    SetLanguage(1);
}

TEST(CommandBuilderExport, NullBufferOrNoDialogOpensNothing)
{
    // The Cancel step is a precaution: should a dialog open after all, it gets closed and the test
    // fails on the window classes noted, instead of waiting forever.
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_EQ(KOJAid(nullptr, nullptr, 0), 0);
    char command[KOJ_COMMAND_SIZE] = "untouched";
    // Here the buffer is valid and the language is what prevents the opening; the call must still
    // return 0 and leave the text alone.
    SetLanguage(3);
    EXPECT_EQ(KOJAid(nullptr, command, 0), 0);
    SetLanguage(1);
    EXPECT_TRUE(driver.windowClasses().empty());
    EXPECT_STREQ(command, "untouched");
}

TEST(CommandBuilderTemplates, EnglishControlsTextsAndGeometry)
{
    const DialogTemplateInfo t = LoadTemplate("KOJ_AID");
    EXPECT_EQ(t.caption, L"COMMAND BUILDER");
    EXPECT_EQ(t.points, 8);
    EXPECT_EQ(t.font, L"MS Sans Serif");
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{48, 20, 219, 202}));
    struct Control { int id; const char* kind; const wchar_t* text; int x, y, cx, cy; };
    // Listed in template order, since items are compared index by index. That order also sets the
    // tab order, so moving a control in the template fails here even if its place on screen is
    // unchanged.
    const Control expected[] = {
        {900, "listbox", L"", 14, 68, 191, 104}, {902, "edit", L"", 12, 51, 195, 12},
        {1, "push", L"OK", 29, 177, 50, 14},      {2, "push", L"Cancel", 85, 177, 50, 14},
        {9, "push", L"Help", 141, 177, 50, 14},   {-1, "group", L"Instructions:", 8, 4, 204, 40},
        {901, "ctext", L"Description", 12, 12, 196, 28},
    };
    // Has to be an ASSERT: the loop runs over the template's items and would read past `expected`
    // if the template had more.
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (size_t i = 0; i < t.items.size(); ++i) {
        const TemplateItem& it = t.items[i];
        const Control& e = expected[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(it.id, e.id);
        EXPECT_EQ(Kind(it), e.kind);
        EXPECT_EQ(it.text, e.text);
        EXPECT_EQ((std::vector<int>{it.x, it.y, it.cx, it.cy}), (std::vector<int>{e.x, e.y, e.cx, e.cy}));
    }
    // LBS_SORT gives the alphabetical order, and LBS_NOTIFY lets a user's selection reach the
    // dialog and update the prompt.
    EXPECT_EQ(t.items[0].style & (LBS_SORT | LBS_NOTIFY), static_cast<DWORD>(LBS_SORT | LBS_NOTIFY));
    EXPECT_TRUE(t.items[1].style & ES_UPPERCASE);
}

TEST(CommandBuilderTemplates, FrenchIdsKindsAndTexts)
{
    // Controls are looked up by id here, and neither their order nor their geometry is checked.
    // Each lookup must find exactly one item before its first element is used.
    const DialogTemplateInfo t = LoadTemplate("KOJ_AID_F");
    EXPECT_EQ(t.caption, L"Aide - Commandes");
    EXPECT_EQ(_wcsicmp(t.cls.c_str(), L"BorDlg"), 0);
    ASSERT_EQ(ItemsWithId(t, 900).size(), 1u);
    EXPECT_EQ(ItemsWithId(t, 900)[0].style & (LBS_SORT | LBS_NOTIFY), static_cast<DWORD>(LBS_SORT | LBS_NOTIFY));
    ASSERT_EQ(ItemsWithId(t, 902).size(), 1u);
    EXPECT_EQ(Kind(ItemsWithId(t, 902)[0]), "edit");
    EXPECT_TRUE(ItemsWithId(t, 902)[0].style & ES_UPPERCASE);
    ASSERT_EQ(ItemsWithId(t, 901).size(), 1u);
    EXPECT_EQ(Kind(ItemsWithId(t, 901)[0]), "ctext");
    EXPECT_EQ(ItemsWithId(t, 901)[0].text, L"Description");
    for (int id : {IDOK, IDCANCEL, IDC_KOJ_HELP}) {
        ASSERT_EQ(ItemsWithId(t, id).size(), 1u) << id;
        EXPECT_EQ(_wcsicmp(ItemsWithId(t, id)[0].cls.c_str(), L"BorBtn"), 0);
    }
}

} // namespace
