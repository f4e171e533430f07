/*
 * Runs each dialog test around a modal call: SetUp checks the import patches and sets the
 * language, Run queues the steps and then blocks in the call while they play. Intercepted help
 * calls land in one file-wide list, since a bare function pointer in an import slot carries no
 * object; each new HelpSpy empties it. The free functions at the end imitate mouse and keyboard.
 */
#include "dialog_fixture.h"

#include "hostenv.h"
#include "kwil.h"

namespace {
std::vector<HelpCall> g_help;

int WINAPI SpyMyHelp(HWND owner, DWORD topic)
{
    g_help.push_back({owner, topic});
    return 1;
}
} // namespace

HelpSpy::HelpSpy() : patch_("CORDEX.DLL", "MyHelp", SpyMyHelp) { g_help.clear(); }
HelpSpy::~HelpSpy() { g_help.clear(); }
const std::vector<HelpCall>& HelpSpy::calls() const { return g_help; }

void UseLanguage(int language)
{
    if (language == 2) {
        // A failed assertion returns at once, so French is set only after the classes are
        // registered.
        ASSERT_EQ(RegisterHostClasses(), 1);
    }
    SetLanguage(language);
}

void DialogTest::SetUp()
{
    ASSERT_TRUE(memory.installed() && help.installed()) << "KWIL.DLL imports not found";
    UseLanguage(GetParam());
}

void DialogTest::TearDown() { SetLanguage(1); }

int DialogTest::Run(const std::vector<ModalDriver::Step>& steps, const std::function<int()>& open)
{
    int result;
    {
        ModalDriver driver;
        for (const auto& step : steps)
            driver.then(step);
        // Should the dialog (or a box it opened) still be open after the
        // steps, close it rather than hang.
        for (int i = 0; i < 3; ++i)
            driver.then([](HWND window) { PostClick(window, IDCANCEL); });
        result = open();
        messageBoxes = driver.messageTexts();
    }
    EXPECT_TRUE(memory.live().empty()) << memory.live().size() << " global blocks left allocated";
    return result;
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 1 ? "English" : "French";
}

void Click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void Keys(HWND dialog, int id, const char* text)
{
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    // Where char is signed, an accented letter such as 0xE9 would reach the control as 0xFFFFFFE9
    // without the cast.
    for (const char* c = text; *c; ++c)
        SendMessageA(field, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void Retype(HWND dialog, int id, const char* text)
{
    SetFocus(GetDlgItem(dialog, id));
    TypeText(dialog, id, text);
}

void PostKey(HWND window, UINT key)
{
    // Posted, not sent, so that the key passes through the message loop, where dialog keys such as
    // Tab are handled.
    PostMessageA(window, WM_KEYDOWN, key, 1);
}
