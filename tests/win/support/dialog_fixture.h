// The fixture of the dialog tests: each test runs in English and in French
// (the host's classes registered for it), with KWIL.DLL's global memory and
// its help calls watched, and every dialog is driven from inside its modal
// loop and must leave no block of the library allocated.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "memory_spy.h"
#include "modal_driver.h"

// Calls of CORDEX's MyHelp by KWIL.DLL, caught and not passed on.
struct HelpCall {
    HWND owner;
    DWORD topic;
};
class HelpSpy {
public:
    HelpSpy();
    ~HelpSpy();
    bool installed() const { return patch_.ok(); }
    const std::vector<HelpCall>& calls() const;

private:
    ImportPatch patch_;
};

// Sets the language of a test; French registers the host's classes first.
void UseLanguage(int language);

class DialogTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool french() const { return GetParam() == 2; }
    // The English or French form of a text.
    const char* pick(const char* english, const char* french) const { return GetParam() == 2 ? french : english; }

    // Runs `open` (which opens the dialog) with the steps driven inside its
    // modal loop; the last step should post the closing click, and Cancel is
    // posted (up to three times) should the dialog or a box it opened still
    // be open. Fails the test
    // when a block of the library is left allocated.
    int Run(const std::vector<ModalDriver::Step>& steps, const std::function<int()>& open);

    MemorySpy memory;
    HelpSpy help;
    // Texts of the message boxes seen by the last Run.
    std::vector<std::string> messageBoxes;
};

// Names the two instances "English" and "French".
std::string LanguageName(const ::testing::TestParamInfo<int>& info);
#define KWIL_BOTH_LANGUAGES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Languages, Suite, ::testing::Values(1, 2), LanguageName)

// ----- What the user does in a dialog -------------------------------------

// A click as the user makes it: the control takes the focus and toggles.
void Click(HWND dialog, int id);
// Keystrokes into a field that the user has clicked into.
void Keys(HWND dialog, int id, const char* text);
// Replaces a field's text as the user does by selecting all and typing over.
void Retype(HWND dialog, int id, const char* text);
// Posts the key-down of a key to a window, as the keyboard does.
void PostKey(HWND window, UINT key);
