// The core's internal dialog, memory and file utilities, linked into this
// test program from the binding's archive, with the two library-wide values
// supplied here.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/win/core.h"
#include "core/win/dialog_toolkit.h"
#include "scratch_files.h"

namespace {
// KwilLanguage reads this on each call, so an assignment takes effect at the next launcher call.
// The variable outlives a test, so a test that changes it has to put 1 back before it ends.
unsigned char g_language = 1;
}

namespace kwil::core::win {
unsigned char KwilLanguage() { return g_language; }
// Returns the handle of the one loaded module, but each call adds a reference that is not given
// back here, so the DLL stays loaded and its handle stays valid. The result is null when the DLL
// is not found, which callers check first.
HINSTANCE KwilInstance() { return LoadLibraryA("KWIL.DLL"); }
} // namespace kwil::core::win

using namespace kwil::core::win;

namespace {

// An in-memory dialog template with three auto check boxes 404..406.
std::vector<WORD> CheckBoxTemplate()
{
    std::vector<WORD> t;
    // Stores the low word first, the order in which the template's 32-bit fields lie in memory.
    auto dword = [&](DWORD v) { t.push_back(LOWORD(v)); t.push_back(HIWORD(v)); };
    // Item records must start on a 32-bit boundary. The header takes 12 words and each item 13, so
    // the first item starts at word 12 unpadded, while the second and third would start at 25 and
    // 39 and get one zero word each.
    auto align = [&] { if (t.size() % 2) t.push_back(0); };
    dword(WS_POPUP | DS_MODALFRAME);
    dword(0);
    // The item count has to match the loop below, or the dialog manager reads too few or too many
    // records.
    t.push_back(3);
    t.insert(t.end(), {0, 0, 100, 60});
    // The style has no DS_SETFONT, so no font fields may follow the title.
    t.insert(t.end(), {0, 0, 0}); // menu, class, title
    for (WORD id = 404; id <= 406; ++id) {
        align();
        // Only 405 has a third state, so a probe for a grayed box has to use that id.
        dword(WS_CHILD | WS_VISIBLE | (id == 405 ? BS_AUTO3STATE : BS_AUTOCHECKBOX));
        dword(0);
        t.insert(t.end(), {5, static_cast<WORD>(5 + (id - 404) * 12), 80, 10, id});
        t.insert(t.end(), {0xFFFF, 0x0080, 0, 0}); // BUTTON, no text, no data
    }
    return t;
}

// Takes a vector through lParam: element 0 receives the result for 404..406, and the later
// elements are the ids to check. All work happens in WM_INITDIALOG, and two further results are
// appended at the end. For {0, -405, 406} box 405 is grayed, 406 is checked and element 0 becomes
// 406.
INT_PTR CALLBACK CheckProbe(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* checks = reinterpret_cast<std::vector<int>*>(lParam);
    for (WORD id = 404; id <= 406; ++id)
        CheckDlgButton(dialog, id, BST_UNCHECKED);
    // Must finish before the results are appended, since the loop runs to the vector's size and
    // would take them for ids.
    for (size_t i = 1; i < checks->size(); ++i) // a negative id: that box grayed
        CheckDlgButton(dialog, std::abs((*checks)[i]), (*checks)[i] < 0 ? BST_INDETERMINATE : BST_CHECKED);
    (*checks)[0] = CheckedButtonInRange(dialog, 404, 406);
    // A search that steps its id past the last one would overflow int here.
    checks->push_back(CheckedButtonInRange(dialog, INT_MAX - 1, INT_MAX)); // ends at the largest id
    checks->push_back(CheckedButtonInRange(dialog, 406, 404)); // first above last
    // Ending the dialog during its initialization closes it before it is shown, so the test needs
    // no input.
    EndDialog(dialog, 0);
    return TRUE;
}

// Puts a slot for the result before the ids and runs the probe dialog. The call is modal, so the
// template and the vector outlive the dialog, and the results are in place when it returns.
int FirstChecked(std::vector<int> checked)
{
    std::vector<int> probe = {0};
    probe.insert(probe.end(), checked.begin(), checked.end());
    auto t = CheckBoxTemplate();
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr,
                            CheckProbe, reinterpret_cast<LPARAM>(&probe));
    // Reads the appended results from the back: the last is the reversed range, the one before it
    // the range ending at INT_MAX.
    EXPECT_EQ(probe.back(), 0) << "a range whose first id is above its last has no checked id";
    EXPECT_EQ(probe[probe.size() - 2], 0) << "a range up to the largest id holds no box here";
    return probe[0];
}

// Checks `checked`, then makes `id` the one checked of 404..406.
INT_PTR CALLBACK OneOfProbe(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* ids = reinterpret_cast<std::vector<int>*>(lParam);
    // Element 0 is the id to choose, so the boxes to check beforehand start at 1.
    for (size_t i = 1; i < ids->size(); ++i)
        CheckDlgButton(dialog, (*ids)[i], BST_CHECKED);
    kwil::core::win::CheckOneOf(dialog, 404, 406, (*ids)[0]);
    // The same vector carries the answer back: the input ids are dropped and the ids still checked
    // take their place in ascending order.
    ids->clear();
    for (int id = 404; id <= 406; ++id)
        if (IsDlgButtonChecked(dialog, id))
            ids->push_back(id);
    EndDialog(dialog, 0);
    return TRUE;
}

// Would return the caller's parameter as the dialog's result. The launcher test passes 5, so a 0
// there shows that no dialog ran.
INT_PTR CALLBACK EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, lParam);
        return TRUE;
    }
    return FALSE;
}

} // namespace

TEST(CheckedButtonInRange, FirstCheckedInAscendingOrder)
{
    // Two checked boxes tell the search direction: a search from the top would give 406.
    EXPECT_EQ(FirstChecked({405, 406}), 405);
    EXPECT_EQ(FirstChecked({406}), 406);
    EXPECT_EQ(FirstChecked({}), 0);
    EXPECT_EQ(FirstChecked({-405, 406}), 406) << "a grayed box is not checked";
    EXPECT_EQ(FirstChecked({-405}), 0);
}

TEST(ReleaseGlobalBlock, UnlocksUpToTenTimes)
{
    // A result of 1 means the block was freed. With 11 locks, ten unlocks leave a count of 1, so
    // the block is kept and the result is 0.
    struct { int locks; int result; } cases[] = {{0, 1}, {3, 1}, {10, 1}, {11, 0}};
    for (auto c : cases) {
        // The block must be movable, because fixed memory keeps no lock count.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 81);
        ASSERT_TRUE(block);
        for (int i = 0; i < c.locks; ++i)
            GlobalLock(block);
        EXPECT_EQ(ReleaseGlobalBlock(block), c.result) << c.locks << " locks";
        // After a result of 1 the handle is dead, so the block is looked at, unlocked and freed
        // here only when it was kept.
        if (c.result == 0) {
            EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u) << "left allocated, still locked once";
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
    EXPECT_EQ(ReleaseGlobalBlock(nullptr), 0) << "no block, nothing freed";
}

TEST(LangDialogLaunchers, MissingTemplateAndUnknownLanguage)
{
    HINSTANCE kwil = KwilInstance();
    ASSERT_TRUE(kwil);
    for (unsigned char language : {1, 2}) {
        g_language = language;
        // The two launchers report a missing template differently: 0 from the one with a
        // parameter, -1 from the plain one.
        EXPECT_EQ(LangDialogBoxParam(kwil, "NO_SUCH_DIALOG", nullptr, EndAtOnce, 5), 0);
        EXPECT_EQ(LangDialogBox(kwil, "NO_SUCH_DIALOG", nullptr, EndAtOnce), -1);
    }
    // A name too long for the built name, or none, cannot name a template.
    const std::string tooLong[] = {std::string(64, 'N'), std::string(62, 'N')}; // English, French
    for (unsigned char language : {1, 2}) {
        g_language = language;
        // The length that is refused depends on the language: 64 characters for language 1, 62 for
        // language 2. The cast gives both list elements the same type, which the deduced list
        // needs.
        for (const char* name : {tooLong[language - 1].c_str(), static_cast<const char*>(nullptr)}) {
            EXPECT_EQ(LangDialogBoxParam(kwil, name, nullptr, EndAtOnce, 5), 0);
            EXPECT_EQ(LangDialogBox(kwil, name, nullptr, EndAtOnce), -1);
        }
    }
    // With an unknown language the plain launcher gives 0 as well, not the -1 of a missing
    // template.
    g_language = 3;
    EXPECT_EQ(LangDialogBoxParam(kwil, "NO_SUCH_DIALOG", nullptr, EndAtOnce, 5), 0);
    EXPECT_EQ(LangDialogBox(kwil, "NO_SUCH_DIALOG", nullptr, EndAtOnce), 0);
    g_language = 1;
}

// Check boxes made a radio group: the clicked one stays, also when it was
// checked already, and every other is unchecked.
TEST(CheckOneOf, LeavesExactlyTheChosenBoxChecked)
{
    struct { std::vector<int> before; int id; } cases[] = {{{404, 406}, 405}, {{405}, 405}, {{}, 406}, {{404, 405, 406}, 404}};
    for (const auto& c : cases) {
        // OneOfProbe expects the id to choose first and the boxes checked beforehand after it.
        std::vector<int> probe = {c.id};
        probe.insert(probe.end(), c.before.begin(), c.before.end());
        auto t = CheckBoxTemplate();
        DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr,
                                OneOfProbe, reinterpret_cast<LPARAM>(&probe));
        // Comparing the whole vector catches both a chosen box left unchecked and another box left
        // checked.
        EXPECT_EQ(probe, std::vector<int>{c.id});
    }
}

// A text block is read no further than the block or the caller's size, and
// the copy is always terminated.
TEST(TakeText, BoundedByBlockAndBuffer)
{
    // Both limits include room for the terminator: an 8-byte block full of text yields 7
    // characters, and an output size of 5 yields 4.
    struct { SIZE_T blockSize; std::string text; SIZE_T outSize; std::string taken; } cases[] = {
        {100, "DT PAY01", 100, "DT PAY01"},
        {8, "ABCDEFGH", 100, "ABCDEFG"},   // no terminator inside the block
        {100, "ABCDEFGH", 5, "ABCD"},       // the caller's buffer is the limit
        {100, "", 100, ""},
    };
    for (const auto& c : cases) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.blockSize);
        ASSERT_TRUE(block);
        char* data = static_cast<char*>(GlobalLock(block));
        // Copies no more than the block holds, so the 8-byte case fills its block and leaves no
        // zero in it.
        std::memcpy(data, c.text.data(), std::min(c.text.size(), static_cast<size_t>(GlobalSize(block))));
        GlobalUnlock(block);
        char out[128];
        // The filler makes a missing terminator visible, as the copied text would run on into x's.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(kwil::core::win::TakeText(block, out, c.outSize), static_cast<int>(c.taken.size())) << c.text;
        EXPECT_EQ(std::string(out), c.taken);
    }
    char out[4] = "abc";
    // A null block gives -1, which differs from the 0 of an empty text, and leaves the buffer as
    // it was.
    EXPECT_EQ(kwil::core::win::TakeText(nullptr, out, sizeof out), -1);
    EXPECT_STREQ(out, "abc");
}

TEST(OpenFileHere, BareNamesOnlyInTheCurrentDirectory)
{
    WriteWholeFile("HERE.TXT", "h");
    OFSTRUCT record;
    HFILE file = kwil::core::win::OpenFileHere("HERE.TXT", &record, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    // KWIL.DLL lies beside the program, on OpenFile's search path.
    EXPECT_EQ(kwil::core::win::OpenFileHere("KWIL.DLL", &record, OF_READ), HFILE_ERROR);
    // The record gives the same reason as for a file that does not exist anywhere.
    EXPECT_EQ(record.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(kwil::core::win::OpenFileHere(nullptr, &record, OF_READ), HFILE_ERROR);
    DeleteFileA("HERE.TXT");
}

TEST(OpenFileHere, StylesAsOpenFileHasThemAtAnyPathLength)
{
    // Deeper than OpenFile's 128 characters.
    char start[MAX_PATH];
    GetCurrentDirectoryA(sizeof start, start);
    // The folder name alone exceeds 128 characters, so the path is too long wherever the test
    // runs.
    std::string deep = std::string(start) + "\\" + std::string(140, 'D');
    // A folder left by an earlier run is accepted.
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string name = deep + "\\FILE.TXT";
    OFSTRUCT record;

    // Create truncates, write keeps, read reads; the record names the file
    // as far as its field goes.
    WriteWholeFile(name, "old contents");
    HFILE file = kwil::core::win::OpenFileHere(name.c_str(), &record, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "new", 3), 3u);
    _lclose(file);
    EXPECT_EQ(record.nErrCode, 0);
    // The record's path field holds 128 bytes, so a longer name is cut to 127 characters and a
    // terminator.
    EXPECT_EQ(std::string(record.szPathName), name.substr(0, sizeof record.szPathName - 1));
    file = kwil::core::win::OpenFileHere(name.c_str(), &record, OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // OF_WRITE opens at offset 0; without the seek the plus sign would replace the n of "new".
    _llseek(file, 0, FILE_END);
    _lwrite(file, "+", 1);
    _lclose(file);
    char text[8] = {};
    file = kwil::core::win::OpenFileHere(name.c_str(), &record, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    // Asks for 8 bytes and gets 4, so nothing of "old contents" remained behind the new text. The
    // zeroed buffer supplies the terminator.
    EXPECT_EQ(_lread(file, text, sizeof text), 4u);
    _lclose(file);
    EXPECT_STREQ(text, "new+");

    // Exclusive sharing keeps a second opener out; compatibility does not.
    HFILE first = kwil::core::win::OpenFileHere(name.c_str(), &record, OF_READ | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(first, HFILE_ERROR);
    // The second open asks for no exclusivity itself; the sharing mode of the first handle refuses
    // it.
    EXPECT_EQ(kwil::core::win::OpenFileHere(name.c_str(), &record, OF_READ), HFILE_ERROR);
    EXPECT_EQ(record.nErrCode, ERROR_SHARING_VIOLATION);
    _lclose(first);
    first = kwil::core::win::OpenFileHere(name.c_str(), &record, OF_READ);
    HFILE second = kwil::core::win::OpenFileHere(name.c_str(), &record, OF_READ);
    EXPECT_NE(second, HFILE_ERROR);
    _lclose(first);
    _lclose(second);

    // A read-only file is read but neither written nor replaced.
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY);
    for (UINT style : {UINT(OF_WRITE), UINT(OF_READWRITE), UINT(OF_CREATE | OF_WRITE)}) {
        EXPECT_EQ(kwil::core::win::OpenFileHere(name.c_str(), &record, style), HFILE_ERROR) << style;
        EXPECT_EQ(record.nErrCode, ERROR_ACCESS_DENIED) << style;
    }
    file = kwil::core::win::OpenFileHere(name.c_str(), &record, OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    _lclose(file);
    // The refused OF_CREATE must not have emptied the file.
    EXPECT_EQ(ReadWholeFile(name), "new+");

    RemoveFile(name);
    // Succeeds only on an empty folder, so the file has to be gone first.
    EXPECT_TRUE(RemoveDirectoryA(deep.c_str()));
    EXPECT_EQ(kwil::core::win::OpenFileHere("", &record, OF_READ), HFILE_ERROR);
}

TEST(OpenFileHere, OpenOrMakeKeepsAFileThereAndMakesAMissingOne)
{
    OFSTRUCT record;
    bool made = true;
    DeleteFileA("MAKE.TXT");
    HFILE file = kwil::core::win::OpenOrMakeHere("MAKE.TXT", &record, &made);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_TRUE(made);
    EXPECT_EQ(record.nErrCode, 0);
    EXPECT_EQ(_lwrite(file, "made", 4), 4u);
    _lclose(file);

    // There already: opened as it is, nothing emptied.
    file = kwil::core::win::OpenOrMakeHere("MAKE.TXT", &record, &made);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_FALSE(made);
    // Writing one byte over the start turns "made" into "Made", which shows that the file was
    // neither emptied nor opened at its end.
    EXPECT_EQ(_lwrite(file, "M", 1), 1u);
    _lclose(file);
    EXPECT_EQ(ReadWholeFile("MAKE.TXT"), "Made");

    // Held by another without sharing: the reason is the sharing, the file
    // stays. OF_CREATE reports the same.
    HANDLE held = CreateFileA("MAKE.TXT", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(kwil::core::win::OpenOrMakeHere("MAKE.TXT", &record, &made), HFILE_ERROR);
    EXPECT_EQ(record.nErrCode, ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(made);
    EXPECT_EQ(kwil::core::win::OpenFileHere("MAKE.TXT", &record, OF_CREATE | OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(record.nErrCode, ERROR_SHARING_VIOLATION);
    CloseHandle(held);
    EXPECT_EQ(ReadWholeFile("MAKE.TXT"), "Made");

    // Read-only, a missing folder, no name.
    SetFileAttributesA("MAKE.TXT", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(kwil::core::win::OpenOrMakeHere("MAKE.TXT", &record, &made), HFILE_ERROR);
    EXPECT_EQ(record.nErrCode, ERROR_ACCESS_DENIED);
    // The attribute has to be cleared, or the deletion at the end would fail.
    SetFileAttributesA("MAKE.TXT", FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(kwil::core::win::OpenOrMakeHere("NOFOLDER\\MAKE.TXT", &record, &made), HFILE_ERROR);
    EXPECT_EQ(record.nErrCode, ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(made);
    EXPECT_EQ(kwil::core::win::OpenOrMakeHere("", &record, &made), HFILE_ERROR);
    DeleteFileA("MAKE.TXT");
}

TEST(OpenFileHere, OtherRequestsStayOpenFilesInTheCurrentDirectory)
{
    WriteWholeFile("THERE.TXT", "t");
    OFSTRUCT record;
    // OF_EXIST and OF_DELETE leave no file open, so their results are compared but not closed.
    EXPECT_NE(kwil::core::win::OpenFileHere("THERE.TXT", &record, OF_EXIST), HFILE_ERROR);
    // KWIL.DLL lies beside the program, on OpenFile's search path.
    EXPECT_EQ(kwil::core::win::OpenFileHere("KWIL.DLL", &record, OF_EXIST), HFILE_ERROR);
    EXPECT_NE(kwil::core::win::OpenFileHere("THERE.TXT", &record, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(FileExists("THERE.TXT"));
}

// In a current directory too deep for OpenFile's record, bare names are
// still created, written and read there.
TEST(OpenFileHere, DeepCurrentDirectory)
{
    char here[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof here, here);
    std::string deep = here;
    std::vector<std::string> made;
    // Each round adds 15 characters, so a start of 50 gives ten folders and a path of 200.
    // Stopping there passes the record's 128 characters but stays below MAX_PATH.
    while (deep.size() < 200) {
        deep += "\\DEEPFOLDERNAME";
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        made.push_back(deep);
    }
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    OFSTRUCT record;
    HFILE file = kwil::core::win::OpenFileHere("DEEP.TXT", &record, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "abc", 3), 3u);
    _lclose(file);
    file = kwil::core::win::OpenFileHere("DEEP.TXT", &record, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char got[4] = {};
    EXPECT_EQ(_lread(file, got, 3), 3u);
    EXPECT_STREQ(got, "abc");
    _lclose(file);
    EXPECT_EQ(kwil::core::win::OpenFileHere("NONE.TXT", &record, OF_READ), HFILE_ERROR);
    EXPECT_EQ(record.nErrCode, ERROR_FILE_NOT_FOUND);
    DeleteFileA("DEEP.TXT");
    // Must come before the removal, because Windows does not remove a process's current directory,
    // and other tests use bare names here.
    SetCurrentDirectoryA(here);
    // Goes from the innermost folder outwards, since a folder can be removed only once it is
    // empty.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        RemoveDirectoryA(it->c_str());
}
