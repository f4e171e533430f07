// The system history dialogs, driven through GetSystemHistoryCommand as the
// client calls it, with the real state file SHISTORY.OLD in the current
// directory and the real open-file dialog; the editor's launch is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_template.h"
#include "hostenv.h"
#include "import_patch.h"
#include "kwil.h"
#include "message_log.h"
#include "modal_driver.h"
#include "resources/dialogs/system_history_ids.h"
#include "scratch_files.h"

#include <dlgs.h> // the open-file dialog's control ids

namespace {

// A bare name, so each use resolves it against the directory that is current at that moment. The
// browse tests rely on this: the file turns up here only if the dialog came back to its starting
// directory.
const char kState[] = "SHISTORY.OLD";

HostInfoRecord Version(char major, char minor)
{
    HostInfoRecord r = {};
    r.versionMajor = major;
    r.versionMinor = minor;
    return r;
}

std::string Today()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[16];
    wsprintfA(text, "%04d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
    return text;
}

// What the dialog showed when it opened, a moment ago: the clock's minute
// (and day) may have turned since, so the one before counts too.
std::string ClockText(bool date, int secondsAgo)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // FILETIME counts steps of 100 ns, 10,000,000 to the second, so a minute is 600,000,000.
    // Subtracting from the joined 64-bit value borrows from the high half where needed, and doing
    // it before the conversion to calendar fields lets the date follow: 60 seconds before 00:00:30
    // on 1 March is 23:59:30 on the last day of February.
    t.QuadPart -= static_cast<ULONGLONG>(secondsAgo) * 10000000ull;
    FILETIME then = {t.LowPart, t.HighPart}, local;
    SYSTEMTIME s;
    FileTimeToLocalFileTime(&then, &local);
    FileTimeToSystemTime(&local, &s);
    char text[16];
    if (date)
        wsprintfA(text, "%04d-%02d-%02d", s.wYear, s.wMonth, s.wDay);
    else
        wsprintfA(text, "%02d:%02d", s.wHour, s.wMinute);
    return text;
}
::testing::AssertionResult ShownRecently(const std::string& shown, bool date)
{
    if (shown == ClockText(date, 0) || shown == ClockText(date, 60))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << shown << "\" is not " << ClockText(date, 0);
}

std::string CurrentDirectory()
{
    char dir[1024] = {};
    GetCurrentDirectoryA(sizeof dir, dir);
    return dir;
}

// Callback for EnumChildWindows, which also descends into nested children, so an edit inside a
// combo box is found. It stores the first visible edit through `out` and returns FALSE to end the
// walk; hidden edits are passed over.
BOOL CALLBACK FindEdit(HWND child, LPARAM out)
{
    if (ClassOf(child) == "Edit" && IsWindowVisible(child)) {
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
    }
    return TRUE;
}

// The open-file dialog's file name field.
HWND FileNameField(HWND box)
{
    HWND found = nullptr;
    EnumChildWindows(box, FindEdit, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Types a name into the open-file dialog and presses Open: a folder is
// entered, a file chosen.
void TypeAndOpen(HWND box, const std::string& name)
{
    HWND field = FileNameField(box);
    ASSERT_TRUE(field) << "no file name field in " << ClassOf(box);
    SetWindowTextA(field, name.c_str());
    PostClick(box, IDOK);
}

// WinExec caught: the command line instead of a started program.
struct Launch {
    std::string command;
    UINT show;
};
// The spies are plain functions and cannot reach a fixture, so what they catch goes into globals,
// which SetUp empties before each test.
std::vector<Launch> g_launches;
UINT WINAPI SpyWinExec(LPCSTR command, UINT show)
{
    g_launches.push_back({command, show});
    // WinExec reports success with a value above 31; 31 or less would mean an error.
    return 33; // as a started program
}

std::vector<UINT> g_beeps;
BOOL WINAPI SpyMessageBeep(UINT type)
{
    g_beeps.push_back(type);
    return TRUE;
}

// A folder of text files that the open-file dialog is taken to: short, so
// that its paths fit the 80 characters of the task-name field.
class TextFolder {
public:
    TextFolder()
    {
        char name[64];
        // The process id keeps test programs running side by side in separate folders. Even with
        // ten digits the path has 17 characters, and with \LIST.TXT 26.
        wsprintfA(name, "C:\\KWSH%lu", GetCurrentProcessId());
        path = name;
        CreateDirectoryA(path.c_str(), nullptr);
        // V1.0 puts a dot in a folder's name, for the extension rule; MY TEXTS puts a blank in the
        // path, for the quoting of the editor's command line.
        CreateDirectoryA((path + "\\V1.0").c_str(), nullptr);
        CreateDirectoryA((path + "\\MY TEXTS").c_str(), nullptr);
        WriteWholeFile(path + "\\LIST.TXT", "PAY01\r\n");
    }
    ~TextFolder()
    {
        // RemoveDirectoryA takes only an empty folder, so the file and subfolders go before their
        // parent. A test that adds files or folders of its own must delete them first, or the
        // parent stays behind.
        RemoveFile(path + "\\LIST.TXT");
        RemoveDirectoryA((path + "\\V1.0").c_str());
        RemoveDirectoryA((path + "\\MY TEXTS").c_str());
        RemoveDirectoryA(path.c_str());
    }
    std::string path;
};

// Fixture for the dialog tests. Each test starts and ends without a state file, because a leftover
// would change the opening values and, for a record with blank versions, even the dialog chosen.
// Ask runs one dialog through a list of steps and leaves the outcome in buffer and request.
class SystemHistory : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        RemoveFile(kState);
        g_launches.clear();
        g_beeps.clear();
    }
    void TearDown() override
    {
        RemoveFile(kState);
        DialogTest::TearDown();
    }

    // Runs the dialog for the record; the request lands in `request`.
    int Ask(const HostInfoRecord& record, int flag, std::vector<ModalDriver::Step> steps)
    {
        // Filled with x up to a last null, so an untouched buffer reads back as
        // SYSTEM_HISTORY_REQUEST_SIZE + 7 letters x; the tests for Cancel and for lack of memory
        // compare against that.
        std::memset(buffer, 'x', sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
        int result = Run(steps, [&] { return GetSystemHistoryCommand(nullptr, buffer, &record, flag); });
        request = result ? std::string(buffer) : std::string();
        if (result) {
            EXPECT_EQ(static_cast<size_t>(result), request.size());
        }
        return result;
    }

    // Fills the dates and times as the user types them.
    static void Period(HWND d, const char* sd, const char* st, const char* ed, const char* et)
    {
        // Period is static so that step lambdas without captures can call it. The fields take the
        // text with its hyphens and colon, while the request carries the date without hyphens.
        Retype(d, IDC_SH_START_DATE, sd);
        Retype(d, IDC_SH_START_TIME, st);
        Retype(d, IDC_SH_END_DATE, ed);
        Retype(d, IDC_SH_END_TIME, et);
    }

    char buffer[SYSTEM_HISTORY_REQUEST_SIZE + 8];
    std::string request;
    ImportPatch exec_{"KERNEL32.dll", "WinExec", SpyWinExec};
    ImportPatch beep_{"USER32.dll", "MessageBeep", SpyMessageBeep};
};

// ----- Which dialog, and what it opens with ----------------------------------

TEST_P(SystemHistory, HostVersionPicksTheDialog)
{
    ASSERT_TRUE(exec_.ok() && beep_.ok());
    struct Case {
        const char* what;
        HostInfoRecord record;
        int savedCode; // -1: no state file
        bool version11;
    };
    // Versions 1.1 and 1.0 name their dialog themselves. For blanks the code in the state file
    // decides: 11 brings the 1.1 dialog, while 10, 12 or no file at all bring the 1.0 one. A
    // version of 2.0 gets the 1.0 dialog even with 11 saved, so the saved code does not count
    // there.
    const Case cases[] = {
        {"1.1", Version('1', '1'), -1, true},
        {"1.0", Version('1', '0'), -1, false},
        {"blanks, no state", Version(' ', ' '), -1, false},
        {"blanks, state of 1.1", Version(' ', ' '), 11, true},
        {"blanks, state of 1.0", Version(' ', ' '), 10, false},
        {"blanks, state of 12", Version(' ', ' '), 12, false},
        {"2.0", Version('2', '0'), 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveFile(kState);
        if (c.savedCode >= 0) {
            // A state file has exactly 220 bytes; here they are zero but for the code at offset
            // 216. It is stored low byte first, so one byte is enough for a code such as 11, and
            // the three zeros behind it complete the number.
            std::string state(220, '\0');
            state[216] = static_cast<char>(c.savedCode);
            WriteWholeFile(kState, state);
        }
        Ask(c.record, 0, {[&](HWND d) {
                              // Both controls exist in the 1.1 dialog but not in the 1.0 one, so
                              // comparing presence with the expectation tests either direction.
                              EXPECT_EQ(GetDlgItem(d, IDC_SH_TASK_FILE) != nullptr, c.version11);
                              EXPECT_EQ(GetDlgItem(d, IDC_SH_AVERAGE) != nullptr, c.version11);
                              char caption[64] = {};
                              GetWindowTextA(d, caption, sizeof caption);
                              EXPECT_STREQ(caption, pick("SYSTEM HISTORY BY TIME", "Histoire du syst\xE8me par heures"));
                              PostClick(d, IDCANCEL);
                          }});
    }
}

TEST_P(SystemHistory, OpensWithTodayAndNowAndPostsMakeCurrent)
{
    // Created before the dialog opens, so that its hooks already run when the dialog posts its
    // first command.
    MessageLog log({WM_COMMAND});
    HWND seen = nullptr;
    Ask(Version('1', '1'), 0, {[&](HWND d) {
                                  // The window is gone by the time the log is read; its handle is
                                  // kept just to pick out its lines.
                                  seen = d;
                                  EXPECT_TRUE(ShownRecently(ControlText(d, IDC_SH_START_DATE), true));
                                  EXPECT_EQ(ControlText(d, IDC_SH_START_TIME), "00:00");
                                  EXPECT_TRUE(ShownRecently(ControlText(d, IDC_SH_END_DATE), true));
                                  EXPECT_TRUE(ShownRecently(ControlText(d, IDC_SH_END_TIME), false));
                                  for (int id : {IDC_SH_APPLICATION, IDC_SH_TASK_FILE, IDC_SH_AVERAGE})
                                      EXPECT_EQ(ControlText(d, id), "") << id;
                                  EXPECT_FALSE(IsChecked(d, IDC_SH_LAST_RUN));
                                  EXPECT_EQ(SendDlgItemMessageA(d, IDC_SH_APPLICATION, EM_GETLIMITTEXT, 0, 0), 31);
                                  EXPECT_EQ(SendDlgItemMessageA(d, IDC_SH_TASK_FILE, EM_GETLIMITTEXT, 0, 0), 80);
                                  EXPECT_EQ(SendDlgItemMessageA(d, IDC_SH_AVERAGE, EM_GETLIMITTEXT, 0, 0), 2);
                                  PostClick(d, IDCANCEL);
                              }});
    // The first command posted to it, once initialisation is over.
    std::vector<std::string> posted;
    for (const std::string& line : log.lines(seen))
        if (line.rfind("posted", 0) == 0)
            posted.push_back(line);
    ASSERT_FALSE(posted.empty());
    // 761 is the Make Current button, and the 0 behind it is the notification code of a click.
    EXPECT_EQ(posted[0], "posted WM_COMMAND 761 0");
}

// ----- The request composed on OK ------------------------------------------------

TEST_P(SystemHistory, ComposesTheRequest)
{
    struct Case {
        const char* what;
        HostInfoRecord record;
        int flag;
        std::function<void(HWND)> fill;
        std::string request;
    };
    // The part shared by the expected requests, 31 characters: a blank, the start date in 8
    // digits, two blanks, the time, then the end date and time in the same form with nothing
    // between the two pairs.
    const std::string tail = " 20261206  08:0020261207  08:30";
    // GN is followed by the name in capitals, padded to 12 characters but not cut there: the name
    // of 31 stands whole. Behind the tail come Y or N for a nonzero or zero flag and two digits,
    // 01 for Last Run or else the average. A task-name file goes in front, between a byte of 1 and
    // a carriage return, with the name left blank. The literal for that byte stands apart, since
    // the D after it would otherwise be read as another hex digit.
    const Case cases[] = {
        {"payroll, version 1.0", Version('1', '0'), 0,
         [](HWND d) { Retype(d, IDC_SH_APPLICATION, "PAYROLL"); }, "GNPAYROLL     " + tail + "N00"},
        {"lower case, flag", Version('1', '0'), 7, [](HWND d) { Retype(d, IDC_SH_APPLICATION, "payroll"); },
         "GNPAYROLL     " + tail + "Y00"},
        {"last run", Version('1', '1'), 0,
         [](HWND d) {
             Retype(d, IDC_SH_APPLICATION, "PAYROLL");
             Click(d, IDC_SH_LAST_RUN);
         },
         "GNPAYROLL     " + tail + "N01"},
        {"average", Version('1', '1'), 1,
         [](HWND d) {
             Retype(d, IDC_SH_APPLICATION, "PAYROLL");
             Keys(d, IDC_SH_AVERAGE, "12");
         },
         "GNPAYROLL     " + tail + "Y12"},
        {"task-name file", Version('1', '1'), 0, [](HWND d) { Retype(d, IDC_SH_TASK_FILE, "d:\\tasks.txt"); },
         "\x01" "D:\\TASKS.TXT\rGN            " + tail + "N00"},
        {"name of 31", Version('1', '0'), 0,
         [](HWND d) { Keys(d, IDC_SH_APPLICATION, "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789"); },
         "GNABCDEFGHIJKLMNOPQRSTUVWXYZ12345" + tail + "N00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveFile(kState); // each case from a fresh dialog
        int result = Ask(c.record, c.flag, {[&](HWND d) {
                                                Period(d, "2026-12-06", "08:00", "2026-12-07", "08:30");
                                                c.fill(d);
                                            },
                                            [](HWND d) { PostClick(d, IDOK); }});
        EXPECT_EQ(result, static_cast<int>(c.request.size()));
        EXPECT_EQ(request, c.request);
    }
    // Checks the expected text itself: 2 for GN, 12 for the name, 31 for the tail and 3 for the
    // flag and digits make 48.
    EXPECT_EQ(std::string("GNPAYROLL     " + tail + "N00").size(), 48u);
}

TEST_P(SystemHistory, AverageFieldAndLastRun)
{
    // Out of range: the message, the dialog stays, nothing is saved.
    for (const char* average : {"1", "0"}) {
        SCOPED_TRACE(average);
        RemoveFile(kState);
        HWND seen = nullptr;
        // Three steps for three windows in turn: the dialog, the message box over it, and the
        // dialog again. That the third sees the same handle proves the refusal did not close and
        // reopen it.
        int result = Ask(Version('1', '1'), 0,
                         {[&](HWND d) {
                              seen = d;
                              Retype(d, IDC_SH_AVERAGE, average);
                              PostClick(d, IDOK);
                          },
                          [&](HWND box) {
                              EXPECT_NE(box, seen);
                              char caption[8] = {};
                              GetWindowTextA(box, caption, sizeof caption);
                              EXPECT_STREQ(caption, " ");
                              // Checked while the message is up, since the valid OK that follows
                              // does write the file.
                              EXPECT_FALSE(FileExists(kState));
                              PostClick(box, IDOK);
                          },
                          [&](HWND d) {
                              EXPECT_EQ(d, seen);
                              Retype(d, IDC_SH_AVERAGE, "99");
                              PostClick(d, IDOK);
                          }});
        EXPECT_GT(result, 0);
        EXPECT_EQ(request.substr(request.size() - 2), "99");
        EXPECT_EQ(std::count(messageBoxes.begin(), messageBoxes.end(), "An average must be between 2 and 99"), 1);
    }
    // A letter beeps and empties the field; a digit unchecks Last Run; Last
    // Run empties the average; an empty average sends 00.
    RemoveFile(kState);
    int result = Ask(Version('1', '1'), 0, {[](HWND d) {
                                              Keys(d, IDC_SH_AVERAGE, "x");
                                              EXPECT_EQ(ControlText(d, IDC_SH_AVERAGE), "");
                                              Click(d, IDC_SH_LAST_RUN);
                                              Keys(d, IDC_SH_AVERAGE, "5");
                                              EXPECT_FALSE(IsChecked(d, IDC_SH_LAST_RUN));
                                              Click(d, IDC_SH_LAST_RUN);
                                              EXPECT_EQ(ControlText(d, IDC_SH_AVERAGE), "");
                                              Click(d, IDC_SH_LAST_RUN); // unchecked again
                                          },
                                          [](HWND d) { PostClick(d, IDOK); }});
    EXPECT_GT(result, 0);
    EXPECT_EQ(request.substr(request.size() - 3), "N00");
    // One beep for the whole test: the letter x caused it, while the digit and the refused
    // averages in the loop above gave none.
    EXPECT_EQ(g_beeps, std::vector<UINT>{MB_OK});
}

TEST_P(SystemHistory, NameAndFileExcludeEachOther)
{
    // Typing one letter is enough to empty the other field, in both directions, so a name and a
    // file do not stand in the dialog together.
    Ask(Version('1', '1'), 0, {[](HWND d) {
                                  Retype(d, IDC_SH_TASK_FILE, "T.TXT");
                                  Keys(d, IDC_SH_APPLICATION, "P");
                                  EXPECT_EQ(ControlText(d, IDC_SH_TASK_FILE), "");
                                  Keys(d, IDC_SH_TASK_FILE, "F");
                                  EXPECT_EQ(ControlText(d, IDC_SH_APPLICATION), "");
                                  PostClick(d, IDCANCEL);
                              }});
}

// ----- The state file ---------------------------------------------------------------

TEST_P(SystemHistory, ReopensWithTheConfirmedEntries)
{
    Ask(Version('1', '1'), 1, {[](HWND d) {
                                  // The end lies before the start and is still accepted. It is
                                  // also far from today, so the reopened dialog cannot show it by
                                  // chance where today is expected.
                                  Period(d, "2026-12-06", "08:05", "2025-01-02", "23:59");
                                  Retype(d, IDC_SH_APPLICATION, "pay");
                                  Keys(d, IDC_SH_AVERAGE, "12");
                              },
                              [](HWND d) { PostClick(d, IDOK); }});
    const std::string state = ReadWholeFile(kState);
    ASSERT_EQ(state.size(), 220u);
    // Explicit lengths keep the null in the expected text. The name is saved in capitals from
    // offset 0, its 31 characters and null filling 32 bytes; the start date follows at 32 as 8
    // digits, the average stands at 96, and the code 11 at 216 as four bytes, low byte first.
    EXPECT_EQ(state.substr(0, 4), std::string("PAY\0", 4));
    EXPECT_EQ(state.substr(32, 9), std::string("20261206\0", 9));
    EXPECT_EQ(state.substr(96, 3), std::string("12\0", 3));
    EXPECT_EQ(state.substr(216, 4), std::string("\x0B\0\0\0", 4));
    // Reopened: the start, the name and the average come back; the end is
    // today and now again.
    Ask(Version('1', '1'), 0, {[](HWND d) {
                                  EXPECT_EQ(ControlText(d, IDC_SH_START_DATE), "2026-12-06");
                                  EXPECT_EQ(ControlText(d, IDC_SH_START_TIME), "08:05");
                                  EXPECT_TRUE(ShownRecently(ControlText(d, IDC_SH_END_DATE), true));
                                  EXPECT_TRUE(ShownRecently(ControlText(d, IDC_SH_END_TIME), false));
                                  EXPECT_EQ(ControlText(d, IDC_SH_APPLICATION), "PAY");
                                  EXPECT_EQ(ControlText(d, IDC_SH_AVERAGE), "12");
                                  Retype(d, IDC_SH_TASK_FILE, "T.TXT"); // empties the name
                                  Click(d, IDC_SH_LAST_RUN);
                                  PostClick(d, IDOK);
                              }});
    Ask(Version('1', '1'), 0, {[](HWND d) {
                                  EXPECT_EQ(ControlText(d, IDC_SH_APPLICATION), "");
                                  EXPECT_EQ(ControlText(d, IDC_SH_TASK_FILE), "T.TXT");
                                  EXPECT_TRUE(IsChecked(d, IDC_SH_LAST_RUN));
                                  EXPECT_EQ(ControlText(d, IDC_SH_AVERAGE), "");
                                  PostClick(d, IDCANCEL);
                              }});
}

TEST_P(SystemHistory, CancelLeavesBufferAndStateFile)
{
    std::string state(220, '\0');
    std::memcpy(&state[0], "KEEP", 4);
    state[216] = 10;
    WriteWholeFile(kState, state);
    EXPECT_EQ(Ask(Version('1', '0'), 0, {[](HWND d) {
                                            Retype(d, IDC_SH_APPLICATION, "OTHER");
                                            PostClick(d, IDCANCEL);
                                        }}),
              0);
    EXPECT_EQ(std::string(buffer), std::string(SYSTEM_HISTORY_REQUEST_SIZE + 7, 'x'));
    EXPECT_EQ(ReadWholeFile(kState), state);
}

TEST_P(SystemHistory, MalformedStateFiles)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string application, startDate;
    };
    std::string unterminated(220, 'A');
    std::string named(220, '\0');
    // Built by hand at the offsets the library reads: the name at 0, then the start date in
    // binary, with the year at 194 low byte first (0xEA + 7 * 256 = 234 + 1792 = 2026), the day at
    // 198 and the month at 199. The bytes left at zero end the name.
    std::memcpy(&named[0], "OLD", 3);
    named[194] = static_cast<char>(0xEA); // 2026
    named[195] = 0x07;
    named[198] = 6;
    named[199] = 12;
    // Only a file of exactly 220 bytes counts: one byte less or more and the dialog opens as if
    // there were none, with an empty name and today's date.
    const Case cases[] = {
        {"one byte short", named.substr(0, 219), "", Today()},
        {"one byte long", named + "x", "", Today()},
        {"exactly 220", named, "OLD", "2026-12-06"},
        // No terminator anywhere: the name stops at its field's 31 characters.
        {"no terminators", unterminated, std::string(31, 'A'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(kState, c.bytes);
        Ask(Version('1', '0'), 0, {[&](HWND d) {
                                      EXPECT_EQ(ControlText(d, IDC_SH_APPLICATION), c.application);
                                      // An empty expectation means the date is not checked: in the
                                      // last case the month byte is 65, the letter A, which gives
                                      // no date to expect.
                                      if (!c.startDate.empty()) {
                                          EXPECT_EQ(ControlText(d, IDC_SH_START_DATE), c.startDate);
                                      }
                                      PostClick(d, IDCANCEL);
                                  }});
    }
}

// ----- Keys, help and failures ----------------------------------------------------------

TEST_P(SystemHistory, EnterConfirmsAndHelpStaysOpen)
{
    MessageLog log({WM_COMMAND});
    HWND seen = nullptr;
    int result = Ask(Version('1', '0'), 0, {[&](HWND d) {
                                               seen = d;
                                               Click(d, IDC_SH_HELP);
                                               // Drops the Help click, so that what remains comes
                                               // from the Enter key.
                                               log.clear();
                                               // Sent straight to the dialog's window, past the
                                               // message loop and its keyboard handling; the 1 is
                                               // the repeat count. There is no click on OK, so the
                                               // dialog ends through this key or not at all.
                                               SendMessageA(d, WM_KEYDOWN, VK_RETURN, 1);
                                           }});
    EXPECT_GT(result, 0);
    EXPECT_EQ(log.lines(seen), std::vector<std::string>{"posted WM_COMMAND 1 0"});
    ASSERT_EQ(help.calls().size(), 1u);
    EXPECT_EQ(help.calls()[0].owner, seen);
    EXPECT_EQ(help.calls()[0].topic, 280u);
}

TEST_P(SystemHistory, OutOfMemoryAndNullPointers)
{
    HostInfoRecord record = Version('1', '0');
    // No working block: nothing opens.
    memory.FailAllocations(84, -1);
    EXPECT_EQ(Ask(record, 0, {[](HWND d) { PostClick(d, IDOK); }}), 0);
    memory.FailAllocations(0, 0);
    // The working block cannot be locked when the dialog opens: it ends at once.
    memory.FailLock(84, 3); // the copy, the flag, then the dialog's lock
    EXPECT_EQ(Ask(record, 0, {[](HWND d) { PostClick(d, IDOK); }}), 0);
    // Three means that both earlier locks passed and that nothing tried to lock the block after
    // the failure. It has to be read before FailLock sets size and count anew.
    EXPECT_EQ(memory.locksOf(84), 3);
    memory.FailLock(0, 0);
    // No result block on OK: 0, and the state file is not written.
    EXPECT_EQ(Ask(record, 0, {[&](HWND d) {
                                 // Set inside the step, so the dialog opens normally and just the
                                 // OK meets the lack of memory.
                                 memory.FailAllocations(256, -1);
                                 PostClick(d, IDOK);
                             }}),
              0);
    memory.FailAllocations(0, 0);
    EXPECT_FALSE(FileExists(kState));
    EXPECT_EQ(std::string(buffer), std::string(SYSTEM_HISTORY_REQUEST_SIZE + 7, 'x'));

    ModalDriver driver;
    // A Cancel stands ready: should a dialog open after all, it is closed and the test fails below
    // rather than waits.
    driver.then([](HWND d) { PostClick(d, IDCANCEL); });
    EXPECT_EQ(GetSystemHistoryCommand(nullptr, nullptr, &record, 0), 0);
    EXPECT_EQ(GetSystemHistoryCommand(nullptr, buffer, nullptr, 0), 0);
    EXPECT_TRUE(driver.windowClasses().empty());
}

// ----- Browse and Edit: the open-file dialog and the editor --------------------------------

TEST_P(SystemHistory, BrowseNavigatesChoosesAndCancels)
{
    TextFolder folder;
    const std::string here = CurrentDirectory();
    // The steps alternate between the history dialog and the open-file dialog. Entering a folder
    // leaves the latter open, so the next step meets it again and can choose the file by a name
    // without extension.
    Ask(Version('1', '1'), 0, {[](HWND d) { PostClick(d, IDC_SH_BROWSE); },
                              [&](HWND box) {
                                  char title[64] = {};
                                  GetWindowTextA(box, title, sizeof title);
                                  EXPECT_STREQ(title, "Text File");
                                  // The one filter, and the Help button shown.
                                  EXPECT_EQ(ControlText(box, cmb1), "Text(*.TXT)");
                                  EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, pshHelp)));
                                  TypeAndOpen(box, folder.path); // into the folder
                              },
                              [](HWND box) { TypeAndOpen(box, "LIST"); },
                              [&](HWND d) {
                                  EXPECT_EQ(ControlText(d, IDC_SH_TASK_FILE), folder.path + "\\LIST.TXT");
                                  // The open-file dialog can move the process's current directory
                                  // while the user browses, so it must have been put back by now.
                                  EXPECT_EQ(CurrentDirectory(), here);
                                  PostClick(d, IDC_SH_BROWSE);
                              },
                              [](HWND box) { PostClick(box, IDCANCEL); },
                              [&](HWND d) {
                                  EXPECT_EQ(ControlText(d, IDC_SH_TASK_FILE), folder.path + "\\LIST.TXT");
                                  PostClick(d, IDOK);
                              }});
    // 1 for the leading byte, then the folder, then 10 for \LIST.TXT with its carriage return.
    EXPECT_EQ(request.substr(0, 1 + folder.path.size() + 10), "\x01" + folder.path + "\\LIST.TXT\r");
    EXPECT_EQ(CurrentDirectory(), here);
    EXPECT_TRUE(FileExists(kState)) << "the state is written where the dialog opened";
}

TEST_P(SystemHistory, EditStartsTheSystemsEditorOnTheQuotedPath)
{
    TextFolder folder;
    WriteWholeFile("WRITE.EXE", "MZ planted"); // must not be the one named
    // Blanks in both the folder and the file name: without quotes the editor would get three words
    // instead of one path.
    WriteWholeFile(folder.path + "\\MY TEXTS\\MY LIST.TXT", "x");
    Ask(Version('1', '1'), 0, {[](HWND d) { PostClick(d, IDC_SH_EDIT); },
                              [&](HWND box) { TypeAndOpen(box, folder.path + "\\MY TEXTS\\MY LIST.TXT"); },
                              [](HWND d) { PostClick(d, IDC_SH_EDIT); },
                              [](HWND box) { PostClick(box, IDCANCEL); },
                              [](HWND d) { PostClick(d, IDCANCEL); }});
    // Deleted before the assertions, because a failed ASSERT leaves the function at once, and the
    // folder's destructor cannot remove MY TEXTS while a file is in it.
    RemoveFile(folder.path + "\\MY TEXTS\\MY LIST.TXT");
    RemoveFile("WRITE.EXE");
    ASSERT_EQ(g_launches.size(), 1u) << "a cancelled choice starts nothing";
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system);
    std::string editor = std::string(system) + "\\write.exe";
    if (!FileExists(editor)) {
        GetWindowsDirectoryA(system, sizeof system);
        editor = std::string(system) + "\\write.exe";
    }
    EXPECT_EQ(g_launches[0].command, "\"" + editor + "\" \"" + folder.path + "\\MY TEXTS\\MY LIST.TXT\"");
    EXPECT_EQ(g_launches[0].show, static_cast<UINT>(SW_SHOWNORMAL));
}

// In a current directory longer than any fixed buffer, Browse comes back to
// it and the state is written there, not where the user browsed.
TEST_P(SystemHistory, LongCurrentDirectoryKeepsTheState)
{
    TextFolder folder;
    const std::string here = CurrentDirectory();
    std::string deep = folder.path + "\\";
    std::vector<std::string> made;
    while (deep.size() < 150) {
        deep += "LONGFOLDERNAME\\";
        CreateDirectoryA(deep.c_str(), nullptr);
        made.push_back(deep);
    }
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    const std::string longDir = CurrentDirectory();
    int result = Ask(Version('1', '1'), 0, {[](HWND d) { PostClick(d, IDC_SH_BROWSE); },
                                           [&](HWND box) { TypeAndOpen(box, folder.path + "\\LIST.TXT"); },
                                           [](HWND d) { PostClick(d, IDOK); }});
    EXPECT_GT(result, 0);
    EXPECT_EQ(CurrentDirectory(), longDir);
    // Read by its bare name, so it is found only in the deep directory, which is current again.
    EXPECT_EQ(ReadWholeFile(kState).size(), 220u);
    EXPECT_FALSE(FileExists(folder.path + "\\" + kState));
    // The state file must go while its directory is current, and the process must leave that
    // directory before it can be removed.
    RemoveFile(kState);
    SetCurrentDirectoryA(here.c_str());
    // Deepest first: a folder that still holds another one cannot be removed.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        RemoveDirectoryA(it->c_str());
}

// GoogleTest applies an instantiation to the suite's TEST_P cases defined further down as well, so
// LongRequestWithoutTheHeap needs none of its own.
KWIL_BOTH_LANGUAGES(SystemHistory);

// ----- GetAFileName on its own ------------------------------------------------------------------

class FileName : public ::testing::Test {
protected:
    // Chooses `typed` in the dialog and returns GetAFileName's result.
    int Choose(const std::string& typed, char* out, int size, const char* extension = "TXT")
    {
        ModalDriver driver;
        driver.then([&](HWND box) { TypeAndOpen(box, typed); });
        // A spare step: it closes the dialog when the typed name was not accepted, so that the
        // call returns.
        driver.then([](HWND box) { PostClick(box, IDCANCEL); });
        return GetAFileName(nullptr, out, size, extension, "Text File", 0);
    }
    TextFolder folder;
};

TEST_F(FileName, ExtensionRuleAndBufferSize)
{
    struct Case {
        const char* what;
        std::string typed;
        int size;
        const char* extension;
        int result;
        std::string out;
    };
    const std::string p = folder.path;
    // Room for the full path and its null. For C:\KWSH1234 that is 11 + 9 + 1 = 21; with 20 the
    // path would fit but not its terminator, and the call must give 0 and leave the buffer alone.
    const int withExt = static_cast<int>((p + "\\LIST.TXT").size()) + 1;
    // A dot anywhere in the path suppresses the extension, even one in a folder's name, and so
    // does a null extension. Names without a file behind them, such as V1.0\LIST, are accepted as
    // well.
    const Case cases[] = {
        {"no dot: extension added", p + "\\LIST", 81, "TXT", 1, p + "\\LIST.TXT"},
        {"a dot in a folder name", p + "\\V1.0\\LIST", 81, "TXT", 1, p + "\\V1.0\\LIST"},
        {"own extension", p + "\\LIST.TXT", 81, "TXT", 1, p + "\\LIST.TXT"},
        {"no extension passed", p + "\\LIST", 81, nullptr, 1, p + "\\LIST"},
        {"exactly room for the extension", p + "\\LIST", withExt, "TXT", 1, p + "\\LIST.TXT"},
        {"one short of room for the extension", p + "\\LIST", withExt - 1, "TXT", 0, "untouched"},
        {"path of exactly size characters", p + "\\LIST.TXT", withExt - 1, "TXT", 0, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char out[128] = "untouched";
        EXPECT_EQ(Choose(c.typed, out, c.size, c.extension), c.result);
        EXPECT_EQ(std::string(out), c.out);
    }
    ModalDriver driver;
    driver.then([](HWND box) { PostClick(box, IDCANCEL); });
    char out[16] = "untouched";
    EXPECT_EQ(GetAFileName(nullptr, out, sizeof out, "TXT", "Text File", 0), 0);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(GetAFileName(nullptr, nullptr, 81, "TXT", "Text File", 0), 0);
    // One step served both calls: the first used it, so a count of 1 means that the second met no
    // dialog.
    EXPECT_EQ(driver.stepsRun(), 1) << "a null buffer opens nothing";
}

// From a current directory longer than any fixed buffer, browsing elsewhere
// still leaves the directory as it was.
TEST_F(FileName, LongCurrentDirectoryIsRestored)
{
    const std::string here = CurrentDirectory();
    std::string deep = folder.path + "\\";
    std::vector<std::string> made;
    while (deep.size() < 150) {
        deep += "LONGFOLDERNAME\\";
        CreateDirectoryA(deep.c_str(), nullptr);
        made.push_back(deep);
    }
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    const std::string longDir = CurrentDirectory();
    ASSERT_GT(longDir.size(), 99u);
    char out[128] = {};
    EXPECT_EQ(Choose(folder.path + "\\LIST.TXT", out, sizeof out), 1);
    EXPECT_EQ(CurrentDirectory(), longDir);
    SetCurrentDirectoryA(here.c_str());
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        RemoveDirectoryA(it->c_str());
}

// Takes the place of malloc, so it needs the same signature and calling convention; null is how
// malloc reports that memory is out.
void* __cdecl NoHeap(size_t) { return nullptr; }

// With the C runtime's heap exhausted (KWIL's malloc, which operator new
// uses) the current directory cannot be remembered: 0, nothing opens, the
// buffer and the directory stay; nothing is thrown out of the export.
TEST_F(FileName, WithoutTheHeapOpensNothing)
{
    const std::string here = CurrentDirectory();
    const std::string dir = folder.path + "\\MY TEXTS"; // longer than a short text
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    ModalDriver driver;
    driver.then([](HWND box) { PostClick(box, IDCANCEL); });
    char out[128] = "untouched";
    int result;
    {
        // The patch sits on KWIL.DLL's import alone, so the test's own strings and assertions
        // still get memory. The block ends it right after the call, before the results are
        // examined.
        ImportPatch heap("msvcrt.dll", "malloc", NoHeap);
        ASSERT_TRUE(heap.ok());
        result = GetAFileName(nullptr, out, sizeof out, "TXT", "Text File", 0);
    }
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(driver.stepsRun(), 0);
    EXPECT_EQ(CurrentDirectory(), dir);
    SetCurrentDirectoryA(here.c_str());
}

// OK with the C runtime's heap exhausted: a long request (a task-name file
// of 80 and every date and time typed at its width) is composed just as with
// the heap, and the dialog ends rather than hanging.
TEST_P(SystemHistory, LongRequestWithoutTheHeap)
{
    const std::string path = "d:\\" + std::string(77, 'p');
    const auto fill = [&](HWND d) {
        Period(d, "20261206123456", "08:00:00000000", "202612071234567", "08:30:00000000");
        Retype(d, IDC_SH_TASK_FILE, path.c_str());
    };
    // OK is sent rather than posted in both runs, so that it is handled before the step returns.
    // The second run depends on this: its patch is a local of the step, and a posted click would
    // be handled after malloc was back.
    ASSERT_GT(Ask(Version('1', '1'), 1, {fill, [](HWND d) { SendMessageA(d, WM_COMMAND, IDOK, 0); }}), 0);
    const std::string withHeap = request;
    // Otherwise the second dialog would open with the first one's entries.
    RemoveFile(kState);
    int result = Ask(Version('1', '1'), 1, {fill, [](HWND d) {
                                                ImportPatch heap("msvcrt.dll", "malloc", NoHeap);
                                                ASSERT_TRUE(heap.ok());
                                                SendMessageA(d, WM_COMMAND, IDOK, 0);
                                            }});
    EXPECT_EQ(result, static_cast<int>(withHeap.size()));
    EXPECT_EQ(request, withHeap);
    EXPECT_GT(request.size(), 100u) << "longer than a short text";
    EXPECT_EQ(request.compare(0, 4, "\x01" "D:\\"), 0);
}

// ----- The templates as stored in KWIL.DLL ----------------------------------------------------------

struct Control {
    int id;
    const char* kind;
    const wchar_t* text;
    int x, y, cx, cy;
};

// Compares a stored template with the expected one, item by item in stored order, which is also
// the order in which Tab moves through the controls. A control moved within the template therefore
// fails, even with its id and place unchanged.
void ExpectTemplate(const char* name, const std::vector<int>& frame, const std::vector<Control>& expected)
{
    const DialogTemplateInfo t = LoadTemplate(name);
    EXPECT_EQ(t.caption, L"SYSTEM HISTORY BY TIME");
    EXPECT_EQ(t.points, 8);
    EXPECT_EQ(t.font, L"MS Sans Serif");
    // The parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), frame);
    ASSERT_EQ(t.items.size(), expected.size());
    for (size_t i = 0; i < t.items.size(); ++i) {
        const TemplateItem& it = t.items[i];
        const Control& e = expected[i];
        SCOPED_TRACE(Narrow(e.text) + " " + std::to_string(e.id));
        EXPECT_EQ(it.id, e.id);
        EXPECT_EQ(Kind(it), e.kind);
        EXPECT_EQ(it.text, e.text);
        EXPECT_EQ((std::vector<int>{it.x, it.y, it.cx, it.cy}), (std::vector<int>{e.x, e.y, e.cx, e.cy}));
    }
}

TEST(SystemHistoryTemplates, EnglishVersion10)
{
    ExpectTemplate("GET_SYS_HISTORY_10", {28, 21, 165, 205},
                   {{1, "push", L"OK", 5, 176, 50, 14},
                    {2, "push", L"Cancel", 57, 176, 50, 14},
                    {9, "push", L"Help", 109, 176, 50, 14},
                    {-1, "group", L"Starting date and time:", 8, 48, 148, 53},
                    {-1, "rtext", L"Date:", 11, 60, 29, 8},
                    {-1, "rtext", L"Time:", 13, 76, 27, 8},
                    {751, "edit", L"", 44, 58, 84, 12},
                    {752, "edit", L"", 44, 76, 84, 12},
                    {102, "group", L"Ending date and time:", 8, 104, 148, 60},
                    {-1, "rtext", L"Date:", 16, 116, 24, 8},
                    {-1, "rtext", L"Time:", 12, 132, 28, 8},
                    {753, "edit", L"", 44, 116, 92, 12},
                    {754, "edit", L"", 44, 132, 92, 12},
                    {103, "group", L"Application name:", 8, 5, 148, 39},
                    {750, "edit", L"", 16, 20, 128, 12},
                    {761, "push", L"Make Current", 96, 148, 54, 14}});
}

TEST(SystemHistoryTemplates, EnglishVersion11)
{
    // Against the 1.0 template this one adds 757 to 760 and 762. Id 103 changes its meaning: there
    // it is the frame around the name, here the label of the start date. Code that serves both
    // dialogs must not rely on it.
    ExpectTemplate("GET_SYS_HISTORY_11", {44, 32, 341, 166},
                   {{1, "push", L"OK", 173, 138, 50, 14},
                    {2, "push", L"Cancel", 229, 138, 50, 14},
                    {9, "push", L"Help", 285, 138, 50, 14},
                    {-1, "group", L"Application name:", 5, 6, 160, 48},
                    {750, "edit", L"", 13, 18, 142, 12},
                    {-1, "group", L"Send text file containing task names:", 5, 58, 160, 48},
                    {757, "edit", L"", 13, 71, 142, 12},
                    {758, "push", L"Browse", 15, 90, 50, 10},
                    {762, "push", L"Edit", 73, 90, 50, 10},
                    {-1, "group", L"History type (optional):", 5, 111, 160, 48},
                    {760, "check", L"Last Run", 13, 122, 60, 12},
                    {101, "ltext", L"Average", 33, 140, 43, 8},
                    {759, "edit", L"", 9, 138, 20, 12},
                    {-1, "group", L"Starting date and time", 173, 6, 160, 48},
                    {103, "rtext", L"Date:", 181, 20, 29, 8},
                    {104, "rtext", L"Time:", 177, 35, 32, 8},
                    {751, "edit", L"", 213, 18, 80, 12},
                    {752, "edit", L"", 213, 34, 80, 12},
                    {-1, "group", L"Ending date and time:", 173, 58, 160, 64},
                    {105, "rtext", L"Date:", 179, 71, 31, 8},
                    {106, "rtext", L"Time:", 181, 86, 29, 8},
                    {753, "edit", L"", 213, 70, 80, 12},
                    {754, "edit", L"", 213, 86, 80, 12},
                    {761, "push", L"Make Current", 213, 102, 54, 12}});
}

TEST(SystemHistoryTemplates, FrenchIdsKindsAndTexts)
{
    struct Expected {
        const char* name;
        const wchar_t* makeCurrent;
        bool version11;
    };
    // The French templates are checked by id, class and text, not by position. The 1.0 one keeps
    // the English text on Make Current.
    for (const Expected& e : {Expected{"GET_SYS_HISTORY_10_F", L"Make Current", false},
                              Expected{"GET_SYS_HISTORY_11_F", L"Emploi la date d'aujourd'hui", true}}) {
        SCOPED_TRACE(e.name);
        const DialogTemplateInfo t = LoadTemplate(e.name);
        EXPECT_EQ(t.caption, L"Histoire du syst\u00e8me par heures");
        EXPECT_EQ(_wcsicmp(t.cls.c_str(), L"BorDlg"), 0);
        // `mask` is the text stored with the field. `own` holds the expected value of the two
        // style bits 0x3000, both set on the times and both clear on the dates; the low word of a
        // style is defined by the control's class.
        struct Field { int id; const wchar_t* mask; DWORD own; };
        for (const Field& f : {Field{751, L"####-##-##", 0}, Field{752, L"##:##", 0x3000},
                               Field{753, L"####-##-##", 0}, Field{754, L"##:##", 0x3000}}) {
            ASSERT_EQ(ItemsWithId(t, f.id).size(), 1u) << f.id;
            const TemplateItem it = ItemsWithId(t, f.id)[0];
            EXPECT_EQ(_wcsicmp(it.cls.c_str(), L"MaskEdit"), 0) << f.id;
            EXPECT_EQ(it.text, f.mask) << f.id;
            EXPECT_EQ(it.style & 0x3000, f.own) << f.id;
        }
        for (int id : {IDOK, IDCANCEL, IDC_SH_HELP}) {
            ASSERT_EQ(ItemsWithId(t, id).size(), 1u) << id;
            EXPECT_EQ(_wcsicmp(ItemsWithId(t, id)[0].cls.c_str(), L"BorBtn"), 0);
        }
        ASSERT_EQ(ItemsWithId(t, 761).size(), 1u);
        EXPECT_EQ(ItemsWithId(t, 761)[0].text, e.makeCurrent);
        ASSERT_EQ(ItemsWithId(t, 750).size(), 1u);
        EXPECT_EQ(Kind(ItemsWithId(t, 750)[0]), "edit");
        std::vector<const wchar_t*> labels = {L"Nom de l'application:", L"Date et heure de d\u00e9part:",
                                              L"Date et heure de fin:"};
        if (e.version11) {
            labels.insert(labels.end(), {L"Envoyer le fichier de texte avec les noms des t\u00e2ches:",
                                         L"Sorte d'histoire", L"Moyenne:"});
            EXPECT_EQ(ItemsWithId(t, 758)[0].text, L"Rechercher");
            EXPECT_EQ(ItemsWithId(t, 762)[0].text, L"Editer");
            EXPECT_EQ(_wcsicmp(ItemsWithId(t, 760)[0].cls.c_str(), L"BorCheck"), 0);
            EXPECT_EQ(ItemsWithId(t, 760)[0].text, L"Dernier Fois");
            EXPECT_EQ(Kind(ItemsWithId(t, 757)[0]), "edit");
            EXPECT_EQ(Kind(ItemsWithId(t, 759)[0]), "edit");
        } else {
            for (int id : {757, 758, 759, 760, 762})
                EXPECT_TRUE(ItemsWithId(t, id).empty()) << id;
        }
        for (const wchar_t* label : labels) {
            int found = 0;
            // #130 is the predefined static class, 0x82 in a template. Counting to exactly 1 finds
            // a missing label as well as a doubled one.
            for (const TemplateItem& it : t.items)
                if (it.text == label && it.cls == L"#130")
                    ++found;
            EXPECT_EQ(found, 1) << Narrow(label);
        }
        int dates = 0, times = 0;
        for (const TemplateItem& it : t.items) {
            dates += it.text == L"Date:" && it.cls == L"#130";
            times += it.text == L"Heure:" && it.cls == L"#130";
        }
        EXPECT_EQ(dates, 2);
        EXPECT_EQ(times, 2);
    }
}

} // namespace

namespace {

// A French dialog whose masked-edit class the client has not registered
// cannot be created: 0, and neither the buffer nor the state file is written.
TEST(SystemHistoryExport, DialogThatCannotOpen)
{
    ASSERT_EQ(RegisterHostClasses(), 1);
    // The class belongs to the module that registered it, so HOSTENV.DLL's handle is needed to
    // remove it. Creating a dialog fails when the class of one of its controls is unknown.
    ASSERT_TRUE(UnregisterClassA("MaskEdit", GetModuleHandleA("HOSTENV.DLL")));
    RemoveFile(kState);
    HostInfoRecord record = Version('1', '1');
    char buffer[SYSTEM_HISTORY_REQUEST_SIZE] = "untouched";
    ModalDriver driver;
    driver.then([](HWND d) { PostClick(d, IDOK); });
    for (int language : {2, 3}) {
        SetLanguage(language);
        EXPECT_EQ(GetSystemHistoryCommand(nullptr, buffer, &record, 0), 0) << language;
    }
    // Language and window classes belong to the whole process, so both are put back for the tests
    // that run after this one.
    SetLanguage(1);
    EXPECT_EQ(driver.stepsRun(), 0);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_FALSE(FileExists(kState));
    EXPECT_EQ(RegisterHostClasses(), 1);
}

} // namespace
