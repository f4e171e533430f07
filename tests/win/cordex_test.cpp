// CORDEX.DLL as KWIL.DLL and the client call it: message boxes read from
// inside their modal loop, files in the test's working directory, the help
// window found by its class.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cordex.h"
#include "kwil.h"
#include "modal_driver.h"

namespace {

struct Box {
    int answer = 0;
    std::string text, caption;
    bool yes = false, no = false, ok = false, topmost = false;
};

// Runs a call that shows one message box; the box is read, then closed with
// `press`.
Box RunBox(const std::function<int()>& call, int press = IDOK)
{
    Box box;
    ModalDriver driver;
    driver.then([&](HWND window) {
        char caption[128] = {};
        GetWindowTextA(window, caption, sizeof caption);
        box.caption = caption;
        box.yes = GetDlgItem(window, IDYES) != nullptr;
        box.no = GetDlgItem(window, IDNO) != nullptr;
        box.ok = GetDlgItem(window, IDOK) != nullptr;
        box.topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), 0);
    });
    box.answer = call();
    EXPECT_EQ(driver.stepsRun(), 1);
    if (!driver.messageTexts().empty())
        box.text = driver.messageTexts().back();
    return box;
}

class Cordex : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage(KWIL_ENGLISH); }
};

OFSTRUCT Failed(WORD code)
{
    OFSTRUCT of = {};
    of.cBytes = sizeof of;
    of.nErrCode = code;
    lstrcpyA(of.szPathName, "C:\\DATA\\FROMRECORD.EL");
    return of;
}

} // namespace

TEST_F(Cordex, OpenFileErrorNamesFileAndReasonInTheLanguage)
{
    struct Case {
        int language;
        WORD code;
        DWORD templateId;
        const char* text;
    } cases[] = {
        {1, 2, 606, "CANNOT OPEN X.EL FOR READING REASON: File not found"},
        {1, 5, 605, "CANNOT OPEN X.EL FOR WRITING REASON: Access denied"},
        {1, 14, 606, "CANNOT OPEN X.EL FOR READING REASON: Unknown"},   // a code without an entry
        {1, 0, 606, "CANNOT OPEN X.EL FOR READING REASON: Unknown"},
        {1, 88, 606, "CANNOT OPEN X.EL FOR READING REASON: Net write fault"},
        {1, 9000, 606, "CANNOT OPEN X.EL FOR READING REASON: Unknown"}, // would reach the French range
        {1, 2, 300, "CANNOT OPEN X.EL FOR READING REASON: File not found"}, // not a file-error template
        {2, 2, 606, "IMPOSSIBLE D'OUVRIR X.EL EN LECTURE RAISON : Fichier introuvable"},
        {2, 14, 605, "IMPOSSIBLE D'OUVRIR X.EL EN \xC9" "CRITURE RAISON : Inconnue"},
        {3, 2, 606, "CANNOT OPEN X.EL FOR READING REASON: File not found"}, // KWIL serves no text: CORDEX's own
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        OFSTRUCT of = Failed(c.code);
        Box box = RunBox([&] { return ShowOpenFileError(nullptr, &of, c.templateId, "X.EL", 0x1030); });
        EXPECT_EQ(box.text, c.text) << "language " << c.language << " code " << c.code;
        EXPECT_EQ(box.caption, "VISUAL ORVA");
        EXPECT_EQ(box.answer, IDOK);
        EXPECT_TRUE(box.topmost); // system-modal
    }
}

TEST_F(Cordex, OpenFileErrorWithoutNameOrRecordOrWithAHugeName)
{
    OFSTRUCT of = Failed(3);
    Box named = RunBox([&] { return ShowOpenFileError(nullptr, &of, 606, nullptr, MB_OK); });
    EXPECT_EQ(named.text, "CANNOT OPEN C:\\DATA\\FROMRECORD.EL FOR READING REASON: Path not found");
    Box bare = RunBox([&] { return ShowOpenFileError(nullptr, nullptr, 605, "Y.EL", MB_OK); });
    EXPECT_EQ(bare.text, "CANNOT OPEN Y.EL FOR WRITING REASON: Unknown");
    // A record whose path fills its field without a terminator, right
    // before memory that cannot be read.
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    char* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * si.dwPageSize, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_TRUE(pages);
    DWORD was;
    VirtualProtect(pages + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &was);
    OFSTRUCT* edge = reinterpret_cast<OFSTRUCT*>(pages + si.dwPageSize - sizeof(OFSTRUCT));
    *edge = Failed(2);
    memset(edge->szPathName, 'P', sizeof edge->szPathName);
    Box unterminated = RunBox([&] { return ShowOpenFileError(nullptr, edge, 606, nullptr, MB_OK); });
    EXPECT_EQ(unterminated.text, "CANNOT OPEN " + std::string(128, 'P') + " FOR READING REASON: File not found");
    VirtualFree(pages, 0, MEM_RELEASE);

    std::string huge(3000, 'N');
    Box cut = RunBox([&] { return ShowOpenFileError(nullptr, &of, 606, huge.c_str(), MB_OK); });
    EXPECT_EQ(cut.text.rfind("CANNOT OPEN NNNN", 0), 0u);
    EXPECT_LE(cut.text.size(), 1024u);
}

TEST_F(Cordex, MessageBoxesShowTextWithFaceAndCaption)
{
    Box plain = RunBox([] { return MyMessageBox(nullptr, "Plain text", 0); });
    EXPECT_EQ(plain.text, "Plain text");
    EXPECT_EQ(plain.caption, "VISUAL ORVA");
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.answer, IDOK);

    Box question = RunBox([] { return PopMessageFace(nullptr, "Sure?", CORDEX_FACE_QUESTION, 0); }, IDNO);
    EXPECT_EQ(question.text, "Sure?");
    EXPECT_TRUE(question.yes && question.no);
    EXPECT_EQ(question.answer, IDNO);

    // extra names the caption's catalog entry; without text, the product's.
    Box captioned = RunBox([] { return PopMessageFace(nullptr, "Queued", CORDEX_FACE_INFORMATION, 4010); });
    EXPECT_EQ(captioned.caption, "Transmit Q");
    Box fallback = RunBox([] { return PopMessageFace(nullptr, "Other", 77, 1426); });
    EXPECT_EQ(fallback.caption, "VISUAL ORVA");
    EXPECT_TRUE(fallback.ok && !fallback.yes);

    SetLanguage(KWIL_FRENCH);
    Box french = RunBox([] { return PopMessageFace(nullptr, "Arr\xEAt", CORDEX_FACE_STOP, 0); });
    EXPECT_EQ(french.text, "Arr\xEAt");
    EXPECT_EQ(french.caption, "VISUAL ORVA");
}

TEST_F(Cordex, UniqueFileNameSkipsEveryStemInUse)
{
    // The working directory is the test's own.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("EL*", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA(found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    char stem[32];
    memset(stem, 'Z', sizeof stem);
    EXPECT_EQ(GetUniqueFileName("EL", stem), 8);
    EXPECT_STREQ(stem, "EL000001");
    EXPECT_EQ(stem[9], 'Z');

    // Taken stems: by an EL file, by a file of another extension, by a longer
    // name, by a name in lower case; a name shorter than a stem takes none.
    for (const char* name : {"EL000001.EL", "EL000002.TMP", "EL0000030", "el000004.x", "EL00000"}) {
        HANDLE f = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }
    EXPECT_EQ(GetUniqueFileName("EL", stem), 8);
    EXPECT_STREQ(stem, "EL000005");

    EXPECT_EQ(GetUniqueFileName("LONGPREFIX", stem), 11);
    EXPECT_STREQ(stem, "LONGPREFIX1");
    // A prefix that no file name can start with gives no stem, rather than
    // one that cannot be created.
    for (const char* prefix : {"E*", "E?", "A|B", "SUB\\EL", "SUB/EL", "C:EL", "A<B", "A\"B", "A\tB"}) {
        lstrcpyA(stem, "X");
        EXPECT_EQ(GetUniqueFileName(prefix, stem), 0) << prefix;
        EXPECT_STREQ(stem, "") << prefix;
    }
    EXPECT_EQ(GetUniqueFileName("EL", nullptr), 0);
}

TEST_F(Cordex, UniqueFileNameWidensOnlyWhenEveryStemOfAWidthIsTaken)
{
    // Prefix of 10: one digit first, then two. Each case: the files present
    // (all created afresh) and the stem expected.
    const struct { std::vector<const char*> files; const char* stem; } cases[] = {
        {{"WIDEPREFIX1", "WIDEPREFIX2", "WIDEPREFIX4"}, "WIDEPREFIX3"},
        {{"WIDEPREFIX2"}, "WIDEPREFIX1"},
        {{"WIDEPREFIX1", "WIDEPREFIX2", "WIDEPREFIX3", "WIDEPREFIX4", "WIDEPREFIX5", "WIDEPREFIX6",
          "WIDEPREFIX7", "WIDEPREFIX8", "WIDEPREFIX9"}, "WIDEPREFIX01"},
        {{"WIDEPREFIX1", "WIDEPREFIX2", "WIDEPREFIX3", "WIDEPREFIX4", "WIDEPREFIX5", "WIDEPREFIX6",
          "WIDEPREFIX7", "WIDEPREFIX8", "WIDEPREFIX9", "WIDEPREFIX01.EL", "widePREFIX02"}, "WIDEPREFIX03"},
        {{"WIDEPREFIX0", "WIDEPREFIXA1"}, "WIDEPREFIX1"}, // 0 and a letter take no counter from 1
    };
    for (const auto& c : cases) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA("WIDEPREFIX*", &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA(found.cFileName);
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
        for (const char* name : c.files) {
            HANDLE f = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE) << name;
            CloseHandle(f);
        }
        char stem[32] = {};
        EXPECT_EQ(GetUniqueFileName("WIDEPREFIX", stem), static_cast<int>(strlen(c.stem))) << c.stem;
        EXPECT_STREQ(stem, c.stem);
    }
}

namespace {
HWND HelpWindow() { return FindWindowW(L"CordexHelp", nullptr); }

std::wstring HelpTitle()
{
    wchar_t text[128] = {};
    GetWindowTextW(HelpWindow(), text, 128);
    return text;
}

std::wstring HelpBody()
{
    wchar_t text[2048] = {};
    GetDlgItemTextW(HelpWindow(), 100, text, 2048);
    return text;
}

// Waits (pumping this thread) until the help window is gone.
bool HelpGone()
{
    for (int i = 0; i < 200 && HelpWindow(); ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
    return HelpWindow() == nullptr;
}
} // namespace

TEST_F(Cordex, HelpShowsTopicAndReturnsAtOnce)
{
    HWND owner = CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    ModalDriver driver; // the caller's own windows only
    EXPECT_EQ(MyHelp(owner, 700), 1);
    HWND help = HelpWindow();
    ASSERT_TRUE(help);
    EXPECT_TRUE(IsWindowVisible(help));
    EXPECT_EQ(HelpTitle(), L"Help - Request Monitor");
    EXPECT_EQ(HelpBody().rfind(L"Says what the host's monitor is to report.", 0), 0u);
    for (const std::string& cls : driver.windowClasses())
        EXPECT_NE(cls, "CordexHelp");

    // A new topic replaces the text of the same window.
    EXPECT_EQ(MyHelp(owner, 280), 1);
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(HelpTitle(), L"Help - System history");

    SetLanguage(KWIL_FRENCH);
    EXPECT_EQ(MyHelp(owner, 210), 1);
    EXPECT_EQ(HelpTitle(), L"Aide - Configuration du Moniteur");
    EXPECT_NE(HelpBody().find(L"Règle l'aspect du moniteur."), std::wstring::npos);
    EXPECT_EQ(MyHelp(owner, 999), 1);
    EXPECT_EQ(HelpBody(), L"Pas d'aide pour le sujet 999");
    SetLanguage(KWIL_ENGLISH);
    EXPECT_EQ(MyHelp(owner, 5), 1);
    EXPECT_EQ(HelpBody(), L"No help for topic 5");
    EXPECT_EQ(HelpTitle(), L"Help - Visual ORVA");
    // A creation message without its record, sent to the live window, fails
    // and leaves it as it is.
    EXPECT_EQ(SendMessageW(HelpWindow(), WM_CREATE, 0, 0), -1);
    EXPECT_EQ(HelpBody(), L"No help for topic 5");

    // Every dialog's topic has a text of its own in both languages.
    for (int language : {KWIL_ENGLISH, KWIL_FRENCH}) {
        SetLanguage(language);
        for (DWORD topic : {700, 100, 280, 110, 210, 200, 270}) {
            EXPECT_EQ(MyHelp(owner, topic), 1);
            EXPECT_GT(HelpBody().size(), 100u) << topic;
            EXPECT_EQ(HelpBody().find(language == KWIL_FRENCH ? L"Pas d'aide" : L"No help"), std::wstring::npos);
        }
    }

    SetLanguage(KWIL_ENGLISH);

    // The help window goes with its owner.
    DestroyWindow(owner);
    EXPECT_TRUE(HelpGone());
    // And a later call opens a new one.
    EXPECT_EQ(MyHelp(nullptr, 110), 1);
    EXPECT_EQ(HelpTitle(), L"Help - Command builder");
    PostMessageW(HelpWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(HelpGone());
}

namespace {
enum { kIdle, kArmed, kHolding, kReleased };
volatile LONG g_hold = kIdle;

// Runs on the help thread: keeps it busy with the next topic it is given,
// longer than a caller waits.
LRESULT CALLBACK HoldTopic(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_APP + 1 && g_hold == kArmed) {
        g_hold = kHolding;
        Sleep(2500); // beyond any wait a caller should make
        g_hold = kReleased;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK CountHelp(HWND window, LPARAM count)
{
    if (ClassOf(window) == "CordexHelp")
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int HelpWindowCount()
{
    int n = 0;
    EnumWindows(CountHelp, reinterpret_cast<LPARAM>(&n));
    return n;
}

// Scribbles over the stack that a returned call used.
void __attribute__((noinline)) UseStack()
{
    char junk[4096];
    memset(junk, 0xCC, sizeof junk);
    __asm__ volatile("" : : "r"(junk) : "memory");
}
} // namespace

TEST_F(Cordex, BusyHelpWindowStillGetsTheTopicAndStaysTheOnlyOne)
{
    EXPECT_EQ(MyHelp(nullptr, 700), 1);
    HWND help = HelpWindow();
    ASSERT_TRUE(help);
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, HoldTopic, nullptr, GetWindowThreadProcessId(help, nullptr));
    ASSERT_TRUE(hook);
    g_hold = kArmed;
    DWORD before = GetTickCount();
    MyHelp(nullptr, 280);
    EXPECT_LT(GetTickCount() - before, 1000u); // the caller does not wait it out
    UseStack();
    for (int i = 0; i < 200 && g_hold != kReleased; ++i)
        Sleep(20);
    Sleep(100); // the hook lets the topic through to the window's procedure
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(HelpWindowCount(), 1);
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(HelpTitle(), L"Help - System history");
    PostMessageW(HelpWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(HelpGone());
    EXPECT_EQ(HelpWindowCount(), 0);
    while (HWND other = HelpWindow())
        SendMessageW(other, WM_CLOSE, 0, 0);
}
