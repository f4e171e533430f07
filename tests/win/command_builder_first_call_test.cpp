// The command builder's first call in a process: nothing remembered yet, so
// the first entry is selected with its prompt.
#include <gtest/gtest.h>

#include <algorithm>

#include "kwil.h"
#include "modal_driver.h"
#include "resources/dialogs/command_builder_ids.h"

TEST(CommandBuilderFirstCall, OpensOnTheFirstEntry)
{
    ModalDriver driver;
    driver.then([](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETCURSEL, 0, 0), 0);
        char text[128] = {};
        SendDlgItemMessageA(d, IDC_KOJ_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, " VIEW a task or event network");
        EXPECT_EQ(ControlText(d, IDC_KOJ_PROMPT), "Enter the task or event name you wish to VIEW");
        PostClick(d, IDOK);
    });
    char command[KOJ_COMMAND_SIZE] = "untouched";
    // The first entry needs a parameter: OK on an empty field asks for one.
    driver.then([](HWND box) { PostClick(box, IDOK); });
    driver.then([](HWND d) {
        SetDlgItemTextA(d, IDC_KOJ_PARAMETER, "NET");
        PostClick(d, IDOK);
    });
    EXPECT_EQ(KOJAid(nullptr, command, 0), 1);
    EXPECT_STREQ(command, "V NET");
    // (The driver also notes the dialog's own untitled static texts.)
    const auto& texts = driver.messageTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "This command requires a parameter"), 1);
}
