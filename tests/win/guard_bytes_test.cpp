// Every caller buffer and record the exports read or write, placed at the
// very end of a page with an inaccessible page behind it and sized exactly
// as the contract says: a byte read or written past it stops the program.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guard_page.h"
#include "hostenv.h"
#include "kwil.h"
#include "modal_driver.h"
#include "resources/dialogs/monitor_ids.h"
#include "scratch_files.h"

namespace {

// The language set with SetLanguage outlives a test, so TearDown puts English back even when a
// failed ASSERT leaves the test body early. Tests that compare English text later in the same
// program depend on that.
struct EnglishAfter : ::testing::Test {
    void TearDown() override { SetLanguage(KWIL_ENGLISH); }
};

// ----- Catalog -------------------------------------------------------------

std::string Load(int id)
{
    // The buffer starts zeroed, so an id for which nothing is written comes back as an empty
    // string instead of stack garbage. Texts longer than 255 characters would come back cut.
    char buf[256] = {};
    MyLoadString(id, buf, sizeof buf);
    return buf;
}

// Every size from 1 to past the default, and the sizes that mean the
// default (a 79-byte buffer): at most size - 1 characters, terminated, and
// nothing written behind the buffer. Entries longer than the default and
// shorter ones, in both languages.
TEST_F(EnglishAfter, MyLoadStringAtEverySmallSize)
{
    for (int language : {KWIL_ENGLISH, KWIL_FRENCH}) {
        SetLanguage(language);
        for (int id : {300, 352, 524, 2306, 4037}) {
            const std::string full = Load(id);
            ASSERT_FALSE(full.empty()) << id;
            for (int size = -1; size <= 130; ++size) {
                // The block gets exactly the bytes the call may use: sizes -1 and 0 give 79, size
                // 1 gives a single byte that can hold only the terminator.
                const int room = size <= 0 ? 79 : size;
                // The 0xCC fill contains no zero byte, so a missing terminator can't be hidden by
                // the block's initial content.
                GuardedBlock buf(static_cast<std::size_t>(room), 0xCC, "string buffer");
                const int n = MyLoadString(id, buf.chars(), size);
                // A text of 100 characters gives 78 for size 0 (79 - 1), 9 for size 10, and the
                // full 100 for size 101 and above.
                const int want = std::min<int>(static_cast<int>(full.size()), room - 1);
                EXPECT_EQ(n, want) << language << " " << id << " size " << size;
                EXPECT_EQ(std::string(buf.chars()), full.substr(0, static_cast<std::size_t>(want)));
            }
        }
    }
}

// The templates with exactly one placeholder, formatted into a buffer of
// exactly the formatted length plus its terminator, a text argument ending
// at a page end too.
struct OnePlaceholder {
    int id;
    // True for %s, where the argument is a pointer to text; false for the number conversions,
    // where it is the value itself.
    bool text;
};
// Scans ids 1 to 9999 in whatever language is set at the time. The caller reuses the result for
// both languages, which relies on an id taking the same kind of argument in each.
std::vector<OnePlaceholder> OnePlaceholderTemplates()
{
    std::vector<OnePlaceholder> out;
    for (int id = 1; id < 10000; ++id) {
        const std::string t = Load(id);
        std::size_t at = t.find('%');
        // Skips texts without a percent sign, texts with a second one (which also drops a doubled
        // "%%"), and texts that end in the sign, so t[at + 1] below is a real character.
        if (at == std::string::npos || t.find('%', at + 1) != std::string::npos || at + 1 >= t.size())
            continue;
        const char kind = t[at + 1];
        // Only a conversion letter directly behind the sign counts, so forms such as "%5d" or
        // "%ld" are left out.
        if (kind == 's' || kind == 'd' || kind == 'u' || kind == 'X' || kind == 'x')
            out.push_back({id, kind == 's'});
    }
    return out;
}

TEST_F(EnglishAfter, GetTemplateMessageWritesOnlyTheFormattedText)
{
    const std::vector<OnePlaceholder> templates = OnePlaceholderTemplates();
    // Guards against an empty pass: with no templates found, the loop below would check nothing
    // and still succeed.
    ASSERT_GT(templates.size(), 20u);
    GuardedText argument("JOBNAME.EL");
    for (int language : {KWIL_ENGLISH, KWIL_FRENCH}) {
        SetLanguage(language);
        for (const OnePlaceholder& t : templates) {
            // The pointer travels in a DWORD, which holds it whole only in a 32-bit build. The
            // number 4711 must never reach a %s template, where it would be read as an address.
            const DWORD arg = t.text ? reinterpret_cast<DWORD>(argument.get()) : 4711;
            // The first call formats into a roomy buffer to learn the length, the second into a
            // block of just that length plus one. "JOBNAME.EL via DDE" has 18 characters, so its
            // block has 19 bytes.
            char wide[512] = {};
            ASSERT_EQ(GetTemplateMessage(nullptr, t.id, arg, wide), 1) << t.id;
            GuardedBlock buf(std::strlen(wide) + 1, 0xCC, "message buffer");
            EXPECT_EQ(GetTemplateMessage(nullptr, t.id, arg, buf.chars()), 1) << t.id;
            EXPECT_STREQ(buf.chars(), wide) << t.id;
        }
    }
}

TEST(Catalog, ShowTemplateMessageReadsTheArgumentToItsEnd)
{
    GuardedText argument("PAYROLL");
    ModalDriver driver;
    // Both answers are queued before the first box opens, because each ShowTemplateMessage call
    // returns only when its box is closed. IDOK is posted rather than sent, so the step itself
    // returns before the box goes away.
    for (int i = 0; i < 2; ++i)
        driver.then([](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(ShowTemplateMessage(nullptr, 380, reinterpret_cast<DWORD>(argument.get()), 0, 0), 1);
    EXPECT_EQ(ShowTemplateMessage(nullptr, 410, reinterpret_cast<DWORD>(argument.get()), 1, 0), 1);
    ASSERT_EQ(driver.messageTexts().size(), 2u);
    EXPECT_EQ(driver.messageTexts()[0], "PAYROLL via DDE");
    EXPECT_EQ(driver.messageTexts()[1], "Message for TASK-> PAYROLL");
}

// ----- Record chains ---------------------------------------------------------

// A list header and its nodes, each at the end of a page of its own.
class GuardedChain {
public:
    // Appends a node and links it in. The returned pointer stays owned by the chain and is valid
    // as long as the chain lives.
    RecordNode* add(char kind)
    {
        nodes_.push_back(std::make_unique<Guarded<RecordNode>>("node"));
        RecordNode* n = nodes_.back()->get();
        n->kind = kind;
        // Links the previous last node to the new one: with two nodes now stored, index 2 - 2 = 0
        // gets its next pointer. The first node has no predecessor to update.
        if (nodes_.size() > 1)
            (*nodes_[nodes_.size() - 2])->next = n;
        // Matters on the first add; later calls store the same front node again. A chain without
        // nodes never gets here, so its header is left as constructed.
        list_->first = nodes_.front()->get();
        return n;
    }
    RecordList* list() const { return list_.get(); }
    RecordNode* node(std::size_t i) const { return nodes_[i]->get(); }
    std::size_t size() const { return nodes_.size(); }
    // Entries of a list kind, blank-padded, in position order.
    void fill(char kind, int entrySize, int perNode, const std::vector<std::string>& entries)
    {
        // Rounds up, so a partly filled last node is still created: 8 entries at 6 per node give
        // (8 + 5) / 6 = 2 nodes, and no entries give none.
        const std::size_t nodes = (entries.size() + perNode - 1) / perNode;
        for (std::size_t k = 0; k < nodes; ++k)
            add(kind);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Entries start behind a 4-byte prefix. Entry 7 of 12 bytes at 6 per node lands in
            // node 1 at 4 + 1 * 12 = 16. The index counts from node 0, so the chain must be empty
            // when fill is called.
            char* e = node(i / perNode)->record + 4 + (i % perNode) * entrySize;
            std::memset(e, ' ', entrySize);
            // Copies no terminator; the blanks set before remain behind a short entry. An entry
            // longer than entrySize would run into its neighbour.
            std::memcpy(e, entries[i].data(), entries[i].size());
        }
    }

private:
    Guarded<RecordList> list_{"list header"};
    // Held by pointer because the nodes and the header store raw addresses of nodes: when the
    // vector grows, only the pointers move and the nodes stay where they are.
    std::vector<std::unique_ptr<Guarded<RecordNode>>> nodes_;
};

// A real window handle for the map calls. The window is never shown, and the destructor destroys
// it.
class MapWindow {
public:
    MapWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KwilGuardMap";
        RegisterClassA(&wc);
        window_ = CreateWindowA("KwilGuardMap", "map", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    }
    ~MapWindow() { DestroyWindow(window_); }
    HWND handle() const { return window_; }

private:
    HWND window_;
};

// Writes the name behind the 4-byte record prefix without a terminator, so bytes after a short
// name keep their earlier value.
void SetName(RecordNode* n, const char* name) { std::memcpy(n->record + 4, name, std::strlen(name)); }

TEST(Map, LayoutStepsAndExtentStayInsideTheirRecords)
{
    MapWindow window;
    GuardedChain chain;
    for (int i = 0; i < 5; ++i)
        chain.add('g');
    chain.add('d')->recordClass = 1;
    // Twelve 'h' nodes follow the five 'g' and the one 'd', 18 in all. The names mix different
    // leading characters, repeat one of them and include two that begin with plain letters.
    const char* names[] = {".B", "(xB", "(xB", "(xS", "*N", "(xN", "(xA", ".F", "(xF", "ZZ", "QQ", "(xB"};
    for (const char* name : names)
        SetName(chain.add('h'), name);
    RecordList* list = chain.list();
    list->mapWindow = window.handle();
    list->boxWidth = 80;
    list->boxHeight = 30;
    list->mapFlags = KWIL_MAP_WRAP;

    EXPECT_EQ(STDGraphicMap(list, nullptr), 1);
    const LONG extent = GetMapDimentions(chain.node(0));
    EXPECT_GT(extent, 0);
    // For the last node no other box follows, so the result can be worked out from its own: width
    // times 65536 plus height, where only a negative top adds to the height. A box of 0, -10, 80,
    // 20 gives 80 * 65536 + 20 + 10 = 5242910.
    EXPECT_EQ(GetMapDimentions(chain.node(chain.size() - 1)),
              (chain.node(chain.size() - 1)->box[2] - chain.node(chain.size() - 1)->box[0]) * 65536 +
                  chain.node(chain.size() - 1)->box[3] - std::min<LONG>(0, chain.node(chain.size() - 1)->box[1]));

    Guarded<RECT> central("central box");
    Guarded<POINT> offset("offset");
    offset->x = 3;
    offset->y = -4;
    EXPECT_EQ(DrawCentral(list, central.get(), offset.get(), 0, 0), 1);
    DrawPredisessors(list, central.get(), 0, 0, 1, offset.get());
    // Six LONGs, 24 bytes, zeroed before the call; the loop further down asks DrawSuccessor for
    // the same six group numbers.
    GuardedBlock counts(6 * sizeof(LONG), 0, "successor counts");
    GetSuccessorCount(list, reinterpret_cast<LONG*>(counts.data()), 0);
    EXPECT_EQ(reinterpret_cast<LONG*>(counts.data())[0], 4); // the head before them counts once, then three members
    Guarded<POINT> at("position");
    for (LONG group = 0; group < 6; ++group)
        DrawSuccessor(2, group, list, at.get(), 0, 0, 0, 0);
    // A separate 80-byte record outside the chain, with the name at offset 4 as in the nodes.
    GuardedBlock record(80, 0, "host record");
    std::memcpy(record.data() + 4, "(xF", 3);
    EXPECT_EQ(SystemRecType(record.chars()), 4);
}

// ----- Lists -----------------------------------------------------------------

TEST(Lists, CollectSortCountAndExchangeStayInsideTheirRecords)
{
    GuardedChain chain;
    // Eight entries at six per node leave the second node with only two, so the calls below also
    // meet a partly used node.
    chain.fill('j', 12, 6, {"DELTA", "ALPHA", "KILO", "BRAVO", "ECHO", "ZULU", "MIKE", "CHARLIE"});
    RecordList* list = chain.list();
    // Must come before CombSortList and CopySortDataToFile: neither is given the list, so they
    // work on what this call collected.
    EXPECT_EQ(BuildPointerArray(list), 8);
    EXPECT_EQ(list->entrySize, 12);
    EXPECT_EQ(list->entriesPerNode, 6);
    // For 8 entries the expected result is 7, one less than the count.
    EXPECT_EQ(CombSortList(12, 8), 7);
    EXPECT_EQ(CountTL01Nodes(list), 8);

    GuardedText sorted("GUARD.SRT");
    ASSERT_EQ(CopySortDataToFile(sorted.get(), 0, 12), 1);
    // The smallest entry comes first in the file, padded to its full width: ALPHA and seven blanks
    // make 12 bytes.
    EXPECT_EQ(ReadWholeFile("GUARD.SRT").substr(0, 12), "ALPHA       ");
    RemoveFile("GUARD.SRT");

    GuardedChain names;
    for (const char* name : {"ZETA", ".SYS", "alpha"}) {
        RecordNode* n = names.add('x');
        std::memcpy(n->record, "HREC", 4); // the record prefix takes part in the comparison
        SetName(n, name);
    }
    names.node(0)->tag = 1;
    SortByRecordName(names.node(0), 3, 'h');
    // The period sorts before letters, and "alpha" before "ZETA" although 'Z' (0x5A) is below 'a'
    // (0x61) in plain byte order, so the comparison doesn't go by raw codes.
    EXPECT_EQ(std::string(names.node(0)->record + 4, 4), ".SYS");
    EXPECT_EQ(std::string(names.node(1)->record + 4, 5), "alpha");
    InsertRecord(names.node(0), names.node(2));
    EXPECT_EQ(names.node(0)->tag, 1u);
}

TEST(Lists, CatElWritesTheHeaderInsideItsRecord)
{
    GuardedChain chain;
    chain.fill('k', 16, 4, {"ONE", "TWO", "THREE", "FOUR", "FIVE"});
    RecordList* list = chain.list();
    // The first call leaves a base name and a count of 1 in the header; the second, on the same
    // header, raises the count to 2. The name is needed at the end to find and remove the file.
    ASSERT_EQ(CatEL(nullptr, list), 1);
    ASSERT_NE(list->elBaseName[0], '\0');
    EXPECT_EQ(list->elListCount, 1);
    EXPECT_EQ(CatEL(nullptr, list), 1);
    EXPECT_EQ(list->elListCount, 2);
    RemoveFile(std::string(list->elBaseName) + ".EL");
}

TEST(Lists, MergeAndSrFileReadTheirNamesToTheEnd)
{
    // Each entry is three letters and nine blanks, 12 bytes. The two files are each in order
    // already, and the merge must put BBB from the second between AAA and CCC from the first: 3 *
    // 12 = 36 bytes.
    WriteWholeFile("SORT0", std::string("AAA") + std::string(9, ' ') + "CCC" + std::string(9, ' '));
    WriteWholeFile("SORT1", std::string("BBB") + std::string(9, ' '));
    GuardedChain chain;
    chain.add('j');
    EXPECT_EQ(MergeSortFiles(nullptr, chain.node(0), 1, 6, 12), 1);
    EXPECT_EQ(std::string(chain.node(0)->record + 4, 36), "AAA         BBB         CCC         ");

    std::string records;
    for (int i = 0; i < 3; ++i) {
        std::string r(80, ' ');
        // Both replacements are as long as what they replace, so the record keeps its 80 bytes and
        // the next one starts at the right offset.
        r.replace(4, 4, "01 1");
        r.replace(40, 4, "02 2");
        records += r;
    }
    WriteWholeFile("GUARD.IN", records);
    GuardedText input("GUARD.IN"), output("GUARD.SR");
    EXPECT_EQ(BuildSRFile(nullptr, input.get(), output.get()), 1);
    EXPECT_EQ(ReadWholeFile("GUARD.SR").size(), 12u + 6 * 35);
    RemoveFile("GUARD.IN");
    RemoveFile("GUARD.SR");
}

// ----- The monitor dialog's result -------------------------------------------

class MonitorResult : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The host classes are registered before a French dialog is opened. If that fails, the
        // fatal ASSERT in SetUp keeps the test body from running.
        if (GetParam() == KWIL_FRENCH) {
            ASSERT_EQ(RegisterHostClasses(), 1);
        }
        SetLanguage(GetParam());
    }
    void TearDown() override { SetLanguage(KWIL_ENGLISH); }
};

TEST_P(MonitorResult, ConfirmedRequestFillsExactlyItsRecord)
{
    const std::string start = "ML*           YNN1T     " + std::string(32, ' ') + std::string(25, ' ');
    // The memcpy below takes 81 bytes from this string, so its length is checked first: 24 + 32 +
    // 25 = 81.
    ASSERT_EQ(start.size(), 81u);
    GuardedBlock record(81, 0, "monitor request");
    std::memcpy(record.data(), start.data(), 81);
    ModalDriver driver;
    driver.then([](HWND dialog) {
        SendMessageA(GetDlgItem(dialog, IDC_MON_APPLICATION), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>("PAYROLLPAYROLL"));
        // The change notice is sent explicitly, so the dialog handles the new text before OK is
        // pressed, whatever the control reported by itself.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_MON_APPLICATION, EN_CHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_MON_APPLICATION)));
        PostClick(dialog, IDOK);
    });
    driver.then([](HWND dialog) { PostClick(dialog, IDCANCEL); });
    EXPECT_EQ(GetMonitorCommand(nullptr, record.chars()), 1);
    // Behind "ML" there is room for 12 characters, so the 14 of PAYROLLPAYROLL are cut to
    // PAYROLLPAYRO. The '1' at index 17 of the start record must survive.
    EXPECT_EQ(std::string(record.chars(), 14), "MLPAYROLLPAYRO");
    EXPECT_EQ(record.chars()[17], '1');
}

INSTANTIATE_TEST_SUITE_P(Languages, MonitorResult, ::testing::Values(KWIL_ENGLISH, KWIL_FRENCH));

// ----- The settings and request dialogs' records ----------------------------

// Opens a dialog, confirms it with OK (and closes whatever box that opens, then
// the dialog), and returns the launcher's result.
int ConfirmWithOk(const std::function<int()>& open)
{
    ModalDriver driver;
    driver.then([](HWND dialog) { PostClick(dialog, IDOK); });
    for (int i = 0; i < 3; ++i)
        driver.then([](HWND window) {
            // Both clicks are posted because the kind of window is unknown: a box with only an OK
            // button has no Cancel to press.
            PostClick(window, IDCANCEL);
            PostClick(window, IDOK);
        });
    // Blocks until the dialog is closed, so the steps have to be queued before, and the driver has
    // to live until the call returns.
    return open();
}

TEST_P(MonitorResult, SettingsAndRequestRecordsAreReadAndWrittenInsideThem)
{
    Guarded<MonitorSettings> monitor("monitor settings");
    monitor->displayMode = 400;
    monitor->updateInterval = 30;
    monitor->font.lfHeight = -13;
    std::strcpy(monitor->font.lfFaceName, "Tahoma");
    // Copies the 11 characters without a terminator; the file name is one that the test removes
    // again below.
    std::memcpy(monitor->monitorFilterFile, "MONITOR.FLT", 11);
    EXPECT_EQ(ConfirmWithOk([&] { return SetupMonitor(nullptr, monitor.get()); }), 1);

    Guarded<FilterSettings> filters("filter settings");
    std::memcpy(filters->taskFilterFile, "TASKS.FLT", 9);
    // SetupFilters gets both records, so the monitor settings are checked a second time together
    // with the filters.
    EXPECT_NE(ConfirmWithOk([&] { return SetupFilters(nullptr, monitor.get(), filters.get()); }), 0);
    RemoveFile("MONITOR.FLT");
    RemoveFile("TASKS.FLT");

    Guarded<HistoryChartSettings> chart("history chart settings");
    chart->chartContent = 0x01;
    chart->maxDivisions = 10;
    // The sort fields hold the ids of check boxes in the dialog, here 100 for the column and 109
    // for the order.
    chart->sortColumn = 100;
    chart->sortOrder = 109;
    EXPECT_EQ(ConfirmWithOk([&] { return ChangeHistoryChart(nullptr, chart.get()); }), 1);
    EXPECT_EQ(chart->code, 1u);

    // The host record with every text field full and unterminated where the
    // record allows it.
    Guarded<HostInfoRecord> host("host record");
    host->executive = '1';
    std::memset(host->dateFormat, '9', sizeof host->dateFormat);
    host->versionMajor = '4';
    host->versionMinor = '2';
    std::memset(host->ddeTopic, 'D', sizeof host->ddeTopic - 1);
    // Filled to its last byte, so a reader must stop at the size of the field; one that looks for
    // a terminator would run on into other data.
    std::memset(host->monitorFilterFile, 'M', sizeof host->monitorFilterFile);
    std::memset(host->taskFilterFile, 'T', sizeof host->taskFilterFile - 1);
    EXPECT_EQ(ConfirmWithOk([&] { return DisplayHostInfo(nullptr, host.get()); }), 1);
    GuardedBlock history(SYSTEM_HISTORY_REQUEST_SIZE, 0xCC, "system history request");
    // The result is ignored here and for KOJAid below: what counts is that each call stays inside
    // a block of exactly the declared size.
    ConfirmWithOk([&] { return GetSystemHistoryCommand(nullptr, history.chars(), host.get(), 0); });
    RemoveFile("SHISTORY.OLD");
    GuardedBlock command(KOJ_COMMAND_SIZE, 0xCC, "command");
    ConfirmWithOk([&] { return KOJAid(nullptr, command.chars(), 0); });
}

// ----- Edit field and button ---------------------------------------------------

TEST(EditField, TextGoesIntoBuffersOfEverySize)
{
    HWND field = CreateWindowA(KWILEDIT_CLASS, "", WS_POPUP, 0, 0, 200, 24, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(field, nullptr);
    const std::string full(KWILEDIT_MAX_TEXT, 'Q');
    for (std::size_t length : {std::size_t{0}, std::size_t{5}, full.size()}) {
        GuardedText text(full.substr(0, length).c_str());
        ASSERT_EQ(SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.get())), static_cast<LRESULT>(length));
        // Runs past the exact fit. For 5 characters the sizes are 1 to 7: size 5 returns 4
        // characters, size 6 is the first to hold all 5 and the terminator, size 7 has a byte to
        // spare.
        for (std::size_t size = 1; size <= length + 2; ++size) {
            GuardedBlock buf(size, 0xCC, "text buffer");
            const LRESULT n = SendMessageA(field, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buf.chars()));
            EXPECT_EQ(static_cast<std::size_t>(n), std::min(length, size - 1)) << length << " into " << size;
            EXPECT_EQ(std::string(buf.chars()), full.substr(0, static_cast<std::size_t>(n)));
        }
        // A block of no bytes begins at the inaccessible page, so writing even a lone terminator
        // would fault.
        GuardedBlock none(0, 0, "empty text buffer");
        EXPECT_EQ(SendMessageA(field, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(none.chars())), 0);
    }
    // A text one character too long is refused; read no further than its end.
    GuardedText tooLong(std::string(KWILEDIT_MAX_TEXT + 1, 'W').c_str());
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(tooLong.get()));
    DestroyWindow(field);
}

TEST(Button, CreationRecordAndNamesAreReadToTheirEnd)
{
    // Holds the pictures named in the record. It is loaded before the button exists and freed only
    // after the button is destroyed, because the record hands its handle to the button.
    HMODULE pictures = LoadLibraryA("BTNBMPS.DLL");
    ASSERT_NE(pictures, nullptr);
    WNDCLASSA bc = {};
    bc.lpfnWndProc = MyButtonProc;
    bc.cbWndExtra = 12;
    bc.hInstance = GetModuleHandleA(nullptr);
    bc.lpszClassName = "GuardButton";
    RegisterClassA(&bc);
    Guarded<ButtonInfo> info("button record");
    info->instance = pictures;
    info->command = 7;
    info->state = BBS_UP;
    std::memcpy(info->upBitmap, "BTN_UP", 6);
    std::memcpy(info->downBitmap, "BTN_DOWN", 8);
    std::memset(info->disabledBitmap, 'X', sizeof info->disabledBitmap); // unterminated: cut to 15
    // Windows passes the last argument on to the window procedure in the CREATESTRUCT of the
    // creation messages, which is how MyButtonProc gets the record.
    HWND button = CreateWindowA("GuardButton", "", WS_POPUP, 0, 0, 64, 40, nullptr, nullptr,
                                GetModuleHandleA(nullptr), info.get());
    ASSERT_NE(button, nullptr);
    // An ordinary name, an empty one, one of 20 characters that exceeds the field, and one of
    // exactly 15, the longest that fits with its terminator.
    for (const char* name : {"BTN_GREY", "", "A_NAME_OF_TWENTY_CHS", "FIFTEEN_CHARS_X"}) {
        GuardedText text(name);
        EXPECT_EQ(SendMessageA(button, BBM_CONFIGURE, BBC_DISABLEDBITMAP, reinterpret_cast<LPARAM>(text.get())), 1);
    }
    UpdateWindow(button);
    DestroyWindow(button);
    FreeLibrary(pictures);
}

} // namespace
