// CORDEX.DLL loaded by a client that has not loaded KWIL.DLL (this program
// imports neither): its boxes still speak the catalog's English, which it
// reads from KWIL.DLL's file; it keeps no copy of its own.
#include <gtest/gtest.h>

#include <string>

#include "modal_driver.h"

namespace {

using ShowOpenFileErrorFn = int(WINAPI*)(HWND, OFSTRUCT*, DWORD, LPCSTR, DWORD);
using MyMessageBoxFn = int(WINAPI*)(HWND, LPCSTR, DWORD);

struct Box {
    std::string text, caption;
};

// The call blocks while its message box is up, so the box is answered from inside: the driver's
// step copies the caption and presses OK, and only then does the call return. The step count
// proves that a box really appeared.
template <typename Call>
Box RunBox(Call call)
{
    Box box;
    ModalDriver driver;
    driver.then([&](HWND window) {
        char caption[128] = {};
        GetWindowTextA(window, caption, sizeof caption);
        box.caption = caption;
        // Posted, not sent, so that the step is finished before the box acts on the button.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    call();
    EXPECT_EQ(driver.stepsRun(), 1);
    if (!driver.messageTexts().empty())
        box.text = driver.messageTexts().back();
    return box;
}

} // namespace

TEST(CordexAlone, FileErrorsAndCaptionFromTheCatalogFile)
{
    // Checked before the load: with KWIL.DLL already in the process, the test would not show that
    // the texts come from its file.
    ASSERT_EQ(GetModuleHandleA("KWIL.DLL"), nullptr) << "this program must not import the library";
    HMODULE cordex = LoadLibraryA("CORDEX.DLL");
    ASSERT_TRUE(cordex);
    auto showError = reinterpret_cast<ShowOpenFileErrorFn>(reinterpret_cast<void*>(GetProcAddress(cordex, "ShowOpenFileError")));
    auto messageBox = reinterpret_cast<MyMessageBoxFn>(reinterpret_cast<void*>(GetProcAddress(cordex, "MyMessageBox")));
    ASSERT_TRUE(showError && messageBox);

    // Code 88 still has a reason text and 89 has none, so it reads "Unknown". Template 300 falls
    // back to the reading text of 606.
    const struct {
        WORD code;
        DWORD templateId;
        const char* text;
    } cases[] = {
        {2, 606, "CANNOT OPEN X.EL FOR READING REASON: File not found"},
        {5, 605, "CANNOT OPEN X.EL FOR WRITING REASON: Access denied"},
        {88, 606, "CANNOT OPEN X.EL FOR READING REASON: Net write fault"},
        {89, 606, "CANNOT OPEN X.EL FOR READING REASON: Unknown"},
        {2, 300, "CANNOT OPEN X.EL FOR READING REASON: File not found"}, // not a file-error template
    };
    for (const auto& c : cases) {
        OFSTRUCT of = {};
        of.cBytes = sizeof of;
        of.nErrCode = c.code;
        const Box box = RunBox([&] { showError(nullptr, &of, c.templateId, "X.EL", MB_OK); });
        EXPECT_EQ(box.text, c.text) << c.code;
        EXPECT_EQ(box.caption, "VISUAL ORVA");
    }
    // A plain message passes through unchanged and still gets the catalog's caption.
    const Box plain = RunBox([&] { messageBox(nullptr, "Plain", 0); });
    EXPECT_EQ(plain.text, "Plain");
    EXPECT_EQ(plain.caption, "VISUAL ORVA");
    FreeLibrary(cordex);
}
