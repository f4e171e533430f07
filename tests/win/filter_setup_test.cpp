// The filter setup dialog, driven through SetupFilters as the client calls
// it, on real filter files in the test's working directory.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hostenv.h"
#include "kwil.h"
#include "dialog_fixture.h"
#include "modal_driver.h"
#include "scratch_files.h"
#include "resources/dialogs/filter_setup_ids.h"

namespace {

// Texts of the boxes the library asked for, in order. The spy answers OK at once, so no real box
// holds up the test.
std::vector<std::string> g_messages;
int WINAPI SpyMyMessageBox(HWND, LPCSTR text, DWORD)
{
    g_messages.push_back(text);
    return IDOK;
}
// While this is set each write fails, unlike the countdown below, which fails a single one.
bool g_writesFail = false;
int g_failingWrite = 0; // the n-th write from now fails (0: none)
// Stands in for WriteFile in the library, to show what a save leaves behind when the disk fills
// part of the way through.
BOOL WINAPI SpyWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    // The countdown reaches zero once and then stays off. With 2, the first write goes through and
    // leaves 1, the second fails, and a third goes through again, so the old names can be put
    // back.
    if (g_writesFail || (g_failingWrite > 0 && --g_failingWrite == 0)) {
        // A full disk: part of the data goes, then the write fails.
        WriteFile(file, data, size / 2, written, overlapped);
        // Set after the real write, which could otherwise replace the error code with its own.
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return WriteFile(file, data, size, written, overlapped);
}

bool g_noTempFiles = false;
// Returning 0 is how GetTempFileNameA reports failure, so the library has to manage without a new
// file beside the old one.
UINT WINAPI SpyGetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR name)
{
    if (g_noTempFiles) {
        SetLastError(ERROR_ACCESS_DENIED); // a folder where no file may be made
        return 0;
    }
    return GetTempFileNameA(folder, prefix, unique, name);
}

// A record is 18 bytes with no separator: "01" and a name padded with blanks to 16. Rec("AB") is
// "01AB" and 14 blanks.
std::string Rec(const std::string& name)
{
    std::string r = "01" + name;
    r.resize(18, ' ');
    return r;
}

// Returns the names in the order the list shows them, so comparing the result also checks the
// sorting. CB_GETLBTEXT takes no buffer size; 64 bytes are ample for names of at most 16
// characters.
std::vector<std::string> Items(HWND d, int combo)
{
    std::vector<std::string> items;
    LRESULT n = SendDlgItemMessageA(d, combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[64] = {};
        SendDlgItemMessageA(d, combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// A combo box of the simple style keeps its input field as a child window, and typing, selecting
// and text limits have to be addressed to that child.
HWND EditOf(HWND d, int combo) { return FindWindowExA(GetDlgItem(d, combo), nullptr, "Edit", nullptr); }

// Keys typed into a list's edit field.
void ComboKeys(HWND d, int combo, const char* text)
{
    // The characters are sent, not posted, so each has been handled by the time the function
    // returns and the field can be checked at once.
    HWND edit = EditOf(d, combo);
    SetFocus(edit);
    for (const char* c = text; *c; ++c)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

// Selects the entry and then sends the parent the notification the combo box itself would send,
// with the control's id in the low word and the code in the high word. The dialog deletes the
// selected name in answer, so index counts in the sorted list.
void DoubleClick(HWND d, int combo, int index)
{
    SendDlgItemMessageA(d, combo, CB_SETCURSEL, index, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(combo, CBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(d, combo)));
}

const char kMonitorFile[] = "MONITOR.FLT";
const char kTaskFile[] = "TASK.FLT";

// Runs SetupFilters with two settings structures and two files in the working directory. The tests
// script the dialog in steps, then check the files, the changed flags and the messages the spies
// recorded. Each test takes the dialog language as its parameter.
class FilterSetup : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // If a patch had not taken hold, a real message box could wait for an answer that nobody
        // gives, or a forced failure would not happen.
        ASSERT_TRUE(box_.ok() && write_.ok() && temp_.ok());
        // The spies are plain functions and keep their state in globals, which outlive a test and
        // so have to be reset for the next.
        g_messages.clear();
        g_writesFail = false;
        g_failingWrite = 0;
        g_noTempFiles = false;
        // The structures are filled with a marker byte before the needed fields are set, so fields
        // not set here hold odd values instead of convenient zeros.
        std::memset(&monitor_, 0x33, sizeof monitor_);
        monitor_.monitorFiltersChanged = 0;
        std::strcpy(monitor_.monitorFilterFile, kMonitorFile);
        std::memset(&filters_, 0x44, sizeof filters_);
        filters_.useForTaskLists = 1;
        filters_.useForEventLists = 0;
        // A value other than 0 and 1, to show that anything but zero ticks the box.
        filters_.useForSystemHistories = 2;
        filters_.taskFiltersChanged = 0;
        std::strcpy(filters_.taskFilterFile, kTaskFile);
        RemoveFile(kMonitorFile);
        RemoveFile(kTaskFile);
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        RemoveFile(kMonitorFile);
        RemoveFile(kTaskFile);
    }

    // Returns what SetupFilters returns: 0 for Cancel or a refusal, another value when the dialog
    // was confirmed.
    int Run(std::vector<ModalDriver::Step> steps)
    {
        return DialogTest::Run(steps, [&] { return SetupFilters(nullptr, &monitor_, &filters_); });
    }
    // The OK comes in a step of its own, after act. If act typed a name and clicked OK too, the
    // first OK adds the name and this one, finding the fields empty, saves.
    int Confirm(ModalDriver::Step act) { return Run({act, [](HWND d) { PostClick(d, IDOK); }}); }

    MonitorSettings monitor_;
    FilterSettings filters_;

private:
    ImportPatch box_{"CORDEX.DLL", "MyMessageBox", SpyMyMessageBox};
    ImportPatch write_{"KERNEL32.dll", "WriteFile", SpyWriteFile};
    ImportPatch temp_{"KERNEL32.dll", "GetTempFileNameA", SpyGetTempFileNameA};
};

using Names = std::vector<std::string>;

} // namespace

TEST_P(FilterSetup, OpensTheFilesSortedAndTheBoxes)
{
    // Twelve records from LNAME down to ANAME. Only the first ten are read, so BNAME and ANAME are
    // missing although they would sort to the front: the cut is made before the sorting.
    std::string twelve;
    for (char c = 'L'; c >= 'A'; --c)
        twelve += Rec(std::string(1, c) + "NAME");
    WriteWholeFile(kMonitorFile, Rec("PAYROLL") + Rec("BACKUP"));
    WriteWholeFile(kTaskFile, twelve);
    Run({[](HWND d) {
        EXPECT_EQ(Items(d, IDC_FILTER_MONITOR), (Names{"BACKUP", "PAYROLL"}));
        // The first ten records of the file, shown sorted.
        EXPECT_EQ(Items(d, IDC_FILTER_TASK), (Names{"CNAME", "DNAME", "ENAME", "FNAME", "GNAME", "HNAME", "INAME",
                                                  "JNAME", "KNAME", "LNAME"}));
        EXPECT_TRUE(IsChecked(d, IDC_FILTER_TASK_LISTS));
        EXPECT_FALSE(IsChecked(d, IDC_FILTER_EVENT_LISTS));
        EXPECT_TRUE(IsChecked(d, IDC_FILTER_HISTORIES));
        for (int combo : {IDC_FILTER_MONITOR, IDC_FILTER_TASK}) {
            EXPECT_EQ(SendMessageA(EditOf(d, combo), EM_GETLIMITTEXT, 0, 0), 16);
            const LONG style = GetWindowLongA(GetDlgItem(d, combo), GWL_STYLE);
            // The combo box type is a number in the low two bits, not a set of flags, so it is
            // compared as a whole.
            EXPECT_EQ(style & 3, CBS_SIMPLE);
            EXPECT_TRUE(style & CBS_SORT);
            EXPECT_TRUE(style & CBS_AUTOHSCROLL);
            EXPECT_TRUE(style & CBS_NOINTEGRALHEIGHT);
        }
        char caption[64] = {};
        GetWindowTextA(d, caption, sizeof caption);
        // The literal is split after \xE9 because the f that follows is a hexadecimal digit and
        // would be read as part of the escape.
        EXPECT_STREQ(caption, GetParam() == 2 ? "D\xE9" "finir les filtres" : "DEFINE FILTERS");
        if (GetParam() == 2) {
            EXPECT_EQ(lstrcmpiA(ClassOf(d).c_str(), "BorDlg"), 0);
            for (int id : {IDC_FILTER_TASK_LISTS, IDC_FILTER_EVENT_LISTS, IDC_FILTER_HISTORIES})
                EXPECT_EQ(lstrcmpiA(ClassOf(GetDlgItem(d, id)).c_str(), "BorCheck"), 0) << id;
        }
    }});
}

TEST_P(FilterSetup, MalformedAndOversizeFiles)
{
    struct Case { const char* what; std::string bytes; Names shown; };
    std::string big;
    // Two-digit numbers keep the sorted order equal to the file order, so the ten names shown are
    // plainly the first ten records.
    for (int i = 0; i < 40; ++i)
        big += Rec("N" + std::to_string(10 + i));
    // Bytes that do not make up a whole record of 18 are dropped, even when only one is missing.
    // The prefix is skipped without being checked, and the name ends at the first blank or high
    // byte: AB is cut at \xC9, and a name with a leading blank becomes an empty entry.
    const Case cases[] = {
        {"a short record", Rec("ONE") + "01TWO", {"ONE"}},
        {"seventeen bytes", std::string("01ABCDEFGHIJKLMNO"), {}},
        {"no 01 prefix, high bytes", std::string("XXAB\xC9" "CD           ") + Rec(" LEADING"), {"", "AB"}},
        {"forty records", big, {"N10", "N11", "N12", "N13", "N14", "N15", "N16", "N17", "N18", "N19"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(kMonitorFile, c.bytes);
        Run({[&](HWND d) { EXPECT_EQ(Items(d, IDC_FILTER_MONITOR), c.shown); }});
    }
}

TEST_P(FilterSetup, TypingAddingAndDeleting)
{
    WriteWholeFile(kTaskFile, Rec("ALPHA"));
    const int result = Run({
        [](HWND d) {
            // Names are turned into capitals while they are typed, not only when they are added.
            ComboKeys(d, IDC_FILTER_MONITOR, "payroll");
            EXPECT_EQ(ControlText(d, IDC_FILTER_MONITOR), "PAYROLL");
            // The field is cleared between the checks, as text left in it would run into the next
            // keys.
            SetDlgItemTextA(d, IDC_FILTER_MONITOR, "");
            // A blank pasted ends the name there; a blank typed is refused.
            SendMessageA(EditOf(d, IDC_FILTER_MONITOR), EM_SETSEL, 0, -1);
            SendMessageA(EditOf(d, IDC_FILTER_MONITOR), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ab cd"));
            EXPECT_EQ(ControlText(d, IDC_FILTER_MONITOR), "AB");
            SetDlgItemTextA(d, IDC_FILTER_MONITOR, "");
            ComboKeys(d, IDC_FILTER_MONITOR, "AB C");
            EXPECT_EQ(ControlText(d, IDC_FILTER_MONITOR), "ABC");
            // The selection is kept: typing goes on where the caret was.
            SendMessageA(EditOf(d, IDC_FILTER_MONITOR), EM_SETSEL, 1, 1);
            ComboKeys(d, IDC_FILTER_MONITOR, "x");
            EXPECT_EQ(ControlText(d, IDC_FILTER_MONITOR), "AXBC");
            SetDlgItemTextA(d, IDC_FILTER_MONITOR, "");
            ComboKeys(d, IDC_FILTER_MONITOR, "newname");
            // Enter in the field, as OK: adds the name, the dialog stays open.
            PostKey(EditOf(d, IDC_FILTER_MONITOR), VK_RETURN);
        },
        [](HWND d) {
            EXPECT_EQ(Items(d, IDC_FILTER_MONITOR), (Names{"NEWNAME"}));
            EXPECT_EQ(ControlText(d, IDC_FILTER_MONITOR), "");
            // Together with NEWNAME these nine make ten, the most a list holds, so that the next
            // name has to push one out.
            for (const char* name : {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"})
                SendDlgItemMessageA(d, IDC_FILTER_MONITOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            ComboKeys(d, IDC_FILTER_MONITOR, "A0");
            PostClick(d, IDOK); // ten names: the alphabetically last goes first
        },
        [](HWND d) {
            // NEWNAME was last in the alphabet and made room for A0.
            EXPECT_EQ(Items(d, IDC_FILTER_MONITOR), (Names{"A0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"}));
            ComboKeys(d, IDC_FILTER_MONITOR, "b5");
            PostClick(d, IDOK); // there already: only selected
        },
        [](HWND d) {
            EXPECT_EQ(Items(d, IDC_FILTER_MONITOR).size(), 10u);
            // A0 is entry 0 and B1 entry 1, so B5 is entry 5: the lower-case input was matched
            // with the name already there.
            EXPECT_EQ(SendDlgItemMessageA(d, IDC_FILTER_MONITOR, CB_GETCURSEL, 0, 0), 5);
            DoubleClick(d, IDC_FILTER_MONITOR, 0);
            EXPECT_EQ(Items(d, IDC_FILTER_MONITOR).size(), 9u);
            EXPECT_EQ(Items(d, IDC_FILTER_MONITOR)[0], "B1");
            // The task list takes a name when the monitor field is empty.
            ComboKeys(d, IDC_FILTER_TASK, "ABCDEFGHIJKLMNOPQ"); // sixteen at most
            PostClick(d, IDOK);
        },
        [](HWND d) {
            EXPECT_EQ(Items(d, IDC_FILTER_TASK), (Names{"ABCDEFGHIJKLMNOP", "ALPHA"}));
            PostClick(d, IDOK); // both fields empty: saved
        },
    });
    EXPECT_NE(result, 0);
    // The file is written in the list's order, nine records without anything between them, and A0
    // is gone because it was deleted before the save.
    EXPECT_EQ(ReadWholeFile(kMonitorFile), Rec("B1") + Rec("B2") + Rec("B3") + Rec("B4") + Rec("B5") + Rec("B6") +
                                               Rec("B7") + Rec("B8") + Rec("B9"));
    // A name of sixteen characters has no padding, so the next record follows it directly.
    EXPECT_EQ(ReadWholeFile(kTaskFile), "01ABCDEFGHIJKLMNOP" + Rec("ALPHA"));
    EXPECT_EQ(monitor_.monitorFiltersChanged, 1);
    EXPECT_EQ(filters_.taskFiltersChanged, 1);
}

// A change is reported exactly when the file's bytes change; flags are only
// ever set.
TEST_P(FilterSetup, ChangedFlagsByContent)
{
    // One row is a task file before the dialog, at most one edit, and the file and flag expected
    // afterwards.
    struct Case {
        const char* what;
        bool exists;
        std::string before;
        const char* add;     // typed and added, or null
        unsigned char flagIn;
        std::string after;
        unsigned char flagOut;
    };
    // AB and BA have the same length and the same byte sum, so only a comparison of the bytes
    // tells them apart. A missing file counts as changed although the new one is empty. In the
    // last row the 20 bytes shrink to 18, a change even though no name was touched.
    const Case cases[] = {
        {"same names rewritten", true, Rec("AB"), nullptr, 0, Rec("AB"), 0},
        {"same names, flag passed in stays", true, Rec("AB"), nullptr, 1, Rec("AB"), 1},
        {"AB by BA: equal sums, other bytes", true, Rec("AB"), "BA", 0, Rec("BA"), 1},
        {"missing file created empty", false, "", nullptr, 0, "", 1},
        {"empty file stays empty", true, "", nullptr, 0, "", 0},
        {"malformed file rewritten whole", true, Rec("AB") + "01", nullptr, 0, Rec("AB"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveFile(kTaskFile);
        if (c.exists)
            WriteWholeFile(kTaskFile, c.before);
        // The monitor file is saved in the same run with the same content, so its flag has to stay
        // 0 whatever happens to the task file.
        WriteWholeFile(kMonitorFile, Rec("M"));
        filters_.taskFiltersChanged = c.flagIn;
        monitor_.monitorFiltersChanged = 0;
        std::vector<ModalDriver::Step> steps;
        if (c.add)
            steps.push_back([&](HWND d) {
                // Deletes AB first, so that BA takes its place. This step's OK only adds the name;
                // the OK of the next step saves.
                DoubleClick(d, IDC_FILTER_TASK, 0);
                ComboKeys(d, IDC_FILTER_TASK, c.add);
                PostClick(d, IDOK);
            });
        steps.push_back([](HWND d) { PostClick(d, IDOK); });
        EXPECT_NE(Run(steps), 0);
        EXPECT_TRUE(FileExists(kTaskFile));
        EXPECT_EQ(ReadWholeFile(kTaskFile), c.after);
        EXPECT_EQ(filters_.taskFiltersChanged, c.flagOut);
        EXPECT_EQ(monitor_.monitorFiltersChanged, 0);
    }
}

TEST_P(FilterSetup, FilesThatCannotBeReadOrWritten)
{
    // Held by another program: shown empty, left whole, not flagged; the
    // other file and the boxes are still saved.
    WriteWholeFile(kMonitorFile, Rec("KEEP"));
    {
        LockedFile held(kMonitorFile);
        ASSERT_TRUE(held.locked());
        // The result is still a success, since one unreadable file does not keep the rest from
        // being saved.
        EXPECT_NE(Confirm([](HWND d) {
                      EXPECT_TRUE(Items(d, IDC_FILTER_MONITOR).empty());
                      ClickButton(d, IDC_FILTER_EVENT_LISTS);
                  }),
                  0);
    }
    EXPECT_EQ(ReadWholeFile(kMonitorFile), Rec("KEEP"));
    EXPECT_EQ(monitor_.monitorFiltersChanged, 0);
    EXPECT_EQ(filters_.taskFiltersChanged, 1); // created
    EXPECT_EQ(filters_.useForEventLists, 1);

    // Held when the dialog opens, released before OK: the empty list it
    // showed is not written over the names.
    monitor_.monitorFiltersChanged = 0;
    {
        // Held through a pointer so that the step can release the file while the dialog is open,
        // which a lock bound to the block could not do.
        auto held = std::make_unique<LockedFile>(kMonitorFile);
        ASSERT_TRUE(held->locked());
        EXPECT_NE(Confirm([&](HWND d) {
                      EXPECT_TRUE(Items(d, IDC_FILTER_MONITOR).empty());
                      held.reset();
                  }),
                  0);
    }
    // By now the file could be written, so the dialog must remember that reading it failed; going
    // by the empty list alone would wipe out KEEP.
    EXPECT_EQ(ReadWholeFile(kMonitorFile), Rec("KEEP"));
    EXPECT_EQ(monitor_.monitorFiltersChanged, 0);

    // A folder that does not exist: nothing can be created there.
    std::strcpy(monitor_.monitorFilterFile, "NOSUCHDIR\\M.FLT");
    filters_.taskFiltersChanged = 0;
    // No edit is needed: a missing file is normally created on OK, and here that attempt fails
    // without a message or a flag.
    EXPECT_NE(Confirm([](HWND) {}), 0);
    EXPECT_EQ(monitor_.monitorFiltersChanged, 0);
    EXPECT_TRUE(g_messages.empty());

    // A read-only file is not replaced.
    std::strcpy(monitor_.monitorFilterFile, kMonitorFile);
    WriteWholeFile(kMonitorFile, Rec("READONLY"));
    SetFileAttributesA(kMonitorFile, FILE_ATTRIBUTE_READONLY);
    // The deletion makes the list differ from the file, so there is something to write and the
    // attribute alone holds it back.
    EXPECT_NE(Confirm([](HWND d) { DoubleClick(d, IDC_FILTER_MONITOR, 0); }), 0);
    // Windows does not delete a read-only file, so the attribute has to go before TearDown can
    // clear up.
    SetFileAttributesA(kMonitorFile, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadWholeFile(kMonitorFile), Rec("READONLY"));
    EXPECT_EQ(monitor_.monitorFiltersChanged, 0);

    // The disk fills while the new list is written: the old file stays whole
    // and the user is told.
    std::strcpy(monitor_.monitorFilterFile, kMonitorFile);
    WriteWholeFile(kMonitorFile, Rec("OLD1") + Rec("OLD2"));
    g_writesFail = true;
    // One name is deleted and one added, so a partly written file would differ from the old one.
    EXPECT_NE(Confirm([](HWND d) {
                  DoubleClick(d, IDC_FILTER_MONITOR, 0);
                  SendDlgItemMessageA(d, IDC_FILTER_MONITOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NEW1"));
              }),
              0);
    g_writesFail = false;
    EXPECT_EQ(ReadWholeFile(kMonitorFile), Rec("OLD1") + Rec("OLD2"));
    EXPECT_EQ(monitor_.monitorFiltersChanged, 0);
    ASSERT_FALSE(g_messages.empty());
    char text[128] = {};
    // The expected text is loaded from the library's own catalog, so the check holds in both
    // languages.
    MyLoadString(4048, text, sizeof text);
    EXPECT_EQ(g_messages[0], text);
    // No temporary file is left behind.
    WIN32_FIND_DATAA found;
    // The new list is first written to a temporary file, which has to be deleted when the write
    // fails.
    HANDLE search = FindFirstFileA("*.TMP", &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

// A file that was read but cannot be replaced: held open by another program
// that lets others read and write it but not rename over it, or in a folder
// where no new file may be made. The names are still saved, in the file
// itself; should that write fail, the old names are put back and the user is
// told.
TEST_P(FilterSetup, FileThatCannotBeReplacedIsWrittenInPlace)
{
    struct Case {
        const char* what;
        bool held, noTempFiles;
        int failingWrite;
        std::string after;
        unsigned char flag;
        size_t messages;
    };
    const std::string old = Rec("OLD1") + Rec("OLD2");
    // In the second row the write to the new file succeeds, the held file cannot be replaced, and
    // the write in place stops half-way: 27 of the 54 bytes. The third write, which puts the old
    // names back, goes through, so the file is whole, the flag stays 0 and one message appears.
    const Case cases[] = {
        {"held open for reading and writing", true, false, 0, Rec("NEW") + old, 1, 0},
        // The first write is the new file beside it, the second the one in place.
        {"held, and the write in place fails half-way", true, false, 2, old, 0, 1},
        {"no new file may be made in its folder", false, true, 0, Rec("NEW") + old, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(kMonitorFile, old);
        monitor_.monitorFiltersChanged = 0;
        g_messages.clear();
        // The handle shares reading and writing but not deletion. Windows then lets others open
        // the file for writing but refuses to rename another file over it.
        HANDLE held = c.held ? CreateFileA(kMonitorFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                             : nullptr;
        // Rows that hold no file have a null handle here, which is not INVALID_HANDLE_VALUE and
        // passes.
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_NE(Confirm([&](HWND d) {
                      EXPECT_EQ(Items(d, IDC_FILTER_MONITOR), (Names{"OLD1", "OLD2"}));
                      ComboKeys(d, IDC_FILTER_MONITOR, "NEW");
                      // Armed inside the dialog, just ahead of the OK clicks, so that the writes
                      // counted are those of the save.
                      g_failingWrite = c.failingWrite;
                      g_noTempFiles = c.noTempFiles;
                      PostClick(d, IDOK);
                  }),
                  0);
        g_noTempFiles = false;
        // Closed before TearDown, which could not delete the file while a handle without delete
        // sharing is open.
        if (held)
            CloseHandle(held);
        EXPECT_EQ(ReadWholeFile(kMonitorFile), c.after);
        EXPECT_EQ(monitor_.monitorFiltersChanged, c.flag);
        EXPECT_EQ(g_messages.size(), c.messages);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA("*.TMP", &found);
        EXPECT_EQ(search, INVALID_HANDLE_VALUE) << found.cFileName;
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
}

TEST_P(FilterSetup, FileNamesReadWithinTheirFields)
{
    // A name that fills its field, with no terminator: read no further.
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1.FLT"; // 31
    ASSERT_EQ(longName.size(), 31u);
    // The X's behind the structure would end up in the file name if a read ran past the
    // structure's end, and the NUL after them keeps such a read bounded.
    struct Padded { MonitorSettings m; char after[8]; } padded;
    padded.m = monitor_;
    // Copies the 31 characters without a NUL, so the length of the field is all that ends the
    // name.
    std::memcpy(padded.m.monitorFilterFile, longName.data(), 31);
    std::memcpy(padded.after, "XXXXXXX", 8);
    RemoveFile(longName);
    // An empty task file name: no file at all.
    filters_.taskFilterFile[0] = '\0';
    // Run passes the fixture's own settings, so the dialog is driven directly here. The Cancel
    // step is there in case OK leaves the dialog open, which would otherwise wait for ever.
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDOK); });
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_NE(SetupFilters(nullptr, &padded.m, &filters_), 0);
    // The missing file was created under exactly the 31-character name, and creating it sets the
    // flag. The empty task name makes no file and leaves its flag alone.
    EXPECT_TRUE(FileExists(longName));
    EXPECT_EQ(padded.m.monitorFiltersChanged, 1);
    EXPECT_EQ(filters_.taskFiltersChanged, 0);
    RemoveFile(longName);
}

// Paths with a folder: the new file is made beside the old one and takes
// its place; nothing else is left there.
TEST_P(FilterSetup, PathsWithFolders)
{
    CreateDirectoryA("FILTDIR", nullptr);
    char root[MAX_PATH];
    GetCurrentDirectoryA(sizeof root, root);
    // The first three characters are the drive's root, which takes the working directory to be on
    // a lettered drive where the test may write to the root.
    const std::string drive = std::string(root, 3); // "C:\"
    struct Case { std::string path; std::string folder; };
    // The second path uses a forward slash, which has to be recognised as the end of the folder
    // too. For a file in the root the backslash must be kept, as "C:" alone means the current
    // directory on that drive.
    const Case cases[] = {{"FILTDIR\\M.FLT", "FILTDIR\\"}, {"FILTDIR/M2.FLT", "FILTDIR\\"},
                          {drive + "KWILSETT.FLT", drive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The settings field has a fixed size, and strcpy needs room for the NUL as well, hence
        // less than and not equal.
        ASSERT_LT(c.path.size(), sizeof monitor_.monitorFilterFile);
        WriteWholeFile(c.path, Rec("OLD"));
        std::strcpy(monitor_.monitorFilterFile, c.path.c_str());
        monitor_.monitorFiltersChanged = 0;
        EXPECT_NE(Confirm([](HWND d) {
                      EXPECT_EQ(Items(d, IDC_FILTER_MONITOR), (Names{"OLD"}));
                      ComboKeys(d, IDC_FILTER_MONITOR, "NEW");
                      PostClick(d, IDOK);
                  }),
                  0);
        EXPECT_EQ(ReadWholeFile(c.path), Rec("NEW") + Rec("OLD"));
        EXPECT_EQ(monitor_.monitorFiltersChanged, 1);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((c.folder + "*.TMP").c_str(), &found);
        EXPECT_EQ(search, INVALID_HANDLE_VALUE) << found.cFileName;
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        RemoveFile(c.path);
    }
    // Only an empty directory can be removed, which is why each case deletes its file first.
    RemoveDirectoryA("FILTDIR");
}

TEST_P(FilterSetup, BareNamesOnlyInTheCurrentDirectory)
{
    // A stale copy beside the program is neither read nor written.
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string beside = program;
    // Keeps the folder with its last backslash: C:\T\TEST.EXE gives C:\T\STALE.FLT. Some Windows
    // calls, OpenFile among them, look there before the current directory when given a bare name.
    beside = beside.substr(0, beside.find_last_of('\\') + 1) + "STALE.FLT";
    WriteWholeFile(beside, Rec("STALE"));
    std::strcpy(monitor_.monitorFilterFile, "STALE.FLT");
    // This has to name another file than the copy beside the program, so the test needs a working
    // directory other than the program's folder.
    RemoveFile("STALE.FLT");
    EXPECT_NE(Confirm([](HWND d) { EXPECT_TRUE(Items(d, IDC_FILTER_MONITOR).empty()); }), 0);
    EXPECT_EQ(ReadWholeFile(beside), Rec("STALE"));
    // An empty file appears in the current directory, as for any missing file, which shows where
    // the bare name was looked up.
    EXPECT_TRUE(FileExists("STALE.FLT"));
    EXPECT_EQ(ReadWholeFile("STALE.FLT"), "");
    RemoveFile(beside);
    RemoveFile("STALE.FLT");
}

TEST_P(FilterSetup, CancelHelpNullAndMemory)
{
    WriteWholeFile(kMonitorFile, Rec("AB"));
    // Copies of both structures, compared byte by byte later, so that a change to any field is
    // noticed, flags included.
    const MonitorSettings m0 = monitor_;
    const FilterSettings f0 = filters_;
    EXPECT_EQ(Run({[](HWND d) {
                      SendMessageA(d, WM_COMMAND, IDC_FILTER_HELP, 0);
                      // A deleted name and a changed box give Cancel something to throw away; both
                      // may live only in the dialog until OK.
                      DoubleClick(d, IDC_FILTER_MONITOR, 0);
                      ClickButton(d, IDC_FILTER_EVENT_LISTS);
                  },
                  [](HWND d) { PostClick(d, IDCANCEL); }}),
              0);
    ASSERT_EQ(help.calls().size(), 1u);
    EXPECT_EQ(help.calls()[0].topic, 270u);
    EXPECT_EQ(std::memcmp(&monitor_, &m0, sizeof m0), 0);
    EXPECT_EQ(std::memcmp(&filters_, &f0, sizeof f0), 0);
    EXPECT_EQ(ReadWholeFile(kMonitorFile), Rec("AB"));
    // On OK the missing task file would have been created, so its absence shows that Cancel skips
    // the saving altogether.
    EXPECT_FALSE(FileExists(kTaskFile));

    // A null structure is refused with 0, the same result as Cancel, and no steps are queued
    // because no dialog is expected.
    EXPECT_EQ(SetupFilters(nullptr, nullptr, &filters_), 0);
    EXPECT_EQ(SetupFilters(nullptr, &monitor_, nullptr), 0);
    // When memory runs out the caller also gets 0 and finds its settings unchanged.
    memory.FailAllocations(268, 1);
    EXPECT_EQ(SetupFilters(nullptr, &monitor_, &filters_), 0);
    EXPECT_EQ(std::memcmp(&monitor_, &m0, sizeof m0), 0);
}

// TEST_P only defines the tests; they run once for each parameter they are given, which here
// selects the language that GetParam returns.
KWIL_BOTH_LANGUAGES(FilterSetup);
