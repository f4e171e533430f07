// The presentation helpers held to the library's standard: the caller's
// buffers and records at the very end of a page with an inaccessible page
// behind them, sized exactly as kwil.h gives them (a byte read or written
// past one stops the program), the records they only read on read-only
// pages, and the edit blocks with every allocation failing in turn.
#include <gtest/gtest.h>

#include <windows.h>
#include <dde.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "allocation_faults.h"
#include "guard_page.h"
#include "kwil.h"

namespace {

// A node at a page end, its host record from `text` (the rest zero).
class GuardedList {
public:
    // Copies at most the size of the node's record, so a longer string is cut and a shorter one
    // leaves the tail as the node was set up. The list then points at the node, which makes a list
    // of one record.
    explicit GuardedList(unsigned char recordClass, const std::string& record)
    {
        node_->recordClass = recordClass;
        std::memcpy(node_->record, record.data(), std::min<std::size_t>(record.size(), sizeof node_->record));
        list_->first = node_.get();
    }
    // The pointer stays owned by this object and is good only while the object lives, so a test
    // keeps the GuardedList in scope for as long as it uses the list.
    RecordList* get() const { return list_.get(); }

private:
    // Node and list are separate guarded objects, so an overrun of either one is caught on its own
    // rather than landing in the other.
    Guarded<RecordNode> node_{"node"};
    Guarded<RecordList> list_{"list"};
};

// Builds an 80-byte record with the name at offset 5 and the kind byte at offset 62. The replace
// swaps equal lengths, so the record stays 80 bytes as long as the name has at most 75 characters.
// A name of more than 57 characters would have one of its bytes overwritten by the kind.
std::string HostRecord(const std::string& name, char kind = ' ')
{
    std::string r(80, '\0');
    r.replace(5, name.size(), name);
    r[62] = kind;
    return r;
}

// ----- History titles --------------------------------------------------------

// Each title into exactly KWIL_HISTORY_TITLE_SIZE bytes, the longest among
// them; no title leaves the buffer as it was.
TEST(PresentGuardBytes, HistoryTitleBuffer)
{
    struct Case {
        unsigned char recordClass;
        std::string record;
        // A null here does not by itself mean that no title is expected: for classes 194 and 191
        // the loop below works out the cut title instead. Only a null with another class, such as
        // 193, expects nothing.
        const char* title; // null: none
    };
    // The first two names are longer than the title takes: 30 characters are cut to 25 for class
    // 194, and 17 to 16 for class 191. Class 192 with kind '2' gives a fixed title without the
    // name X. In the PAYROLL case the two blanks and the byte 0x85 after the name must not reach
    // the title.
    const Case cases[] = {
        {194, HostRecord(std::string(30, 'R')), nullptr},
        {191, HostRecord(std::string(17, 'S')), nullptr},
        {192, HostRecord("X", '2'), "LAST RUN SYSTEM HISTORY"},
        {191, HostRecord("PAYROLL  \x85"), "HISTORY FOR PAYROLL"},
        {193, HostRecord("OTHER"), nullptr},
    };
    for (const Case& c : cases) {
        GuardedList list(c.recordClass, c.record);
        // The fill of 0xCC is what lets untouched() tell a buffer that was never written from one
        // that received even a single terminator.
        GuardedBlock title(KWIL_HISTORY_TITLE_SIZE, 0xCC, "history title");
        const int n = GetHistoryTitle(list.get(), title.chars());
        std::string want;
        if (c.title)
            want = c.title;
        else if (c.recordClass == 194)
            want = "HISTORY FOR " + std::string(25, 'R');
        else if (c.recordClass == 191)
            want = "HISTORY FOR " + std::string(16, 'S');
        // With no title the buffer holds no terminated string, so the case ends here, before the
        // comparison below would read it as one.
        if (want.empty()) {
            EXPECT_EQ(n, 0) << int(c.recordClass);
            EXPECT_TRUE(title.untouched()) << int(c.recordClass);
            continue;
        }
        // The returned length leaves out the terminator: "HISTORY FOR PAYROLL" gives 19, though 20
        // bytes are written.
        EXPECT_EQ(n, static_cast<int>(want.size())) << want;
        EXPECT_EQ(std::string(title.chars()), want);
    }
    // The longest title fills the buffer to its last byte.
    EXPECT_EQ(std::string("HISTORY FOR ").size() + 25 + 1, static_cast<std::size_t>(KWIL_HISTORY_TITLE_SIZE));
}

// ----- Fonts -----------------------------------------------------------------

TEST(PresentGuardBytes, FontRecords)
{
    // Both builders share one signature and must give the same font, so one loop holds them to the
    // same checks.
    for (auto build : {DefineFont, BuildStatusWindowFont}) {
        Guarded<LOGFONTA> font("font");
        // A nonzero fill makes sure the face name's terminator, the height and the width come from
        // the builder and not from memory that happened to be zero.
        std::memset(font.get(), 0x77, sizeof(LOGFONTA));
        char* face = build(font.get());
        // The result points into the caller's own record, so it lives only as long as that record
        // does.
        EXPECT_EQ(face, font->lfFaceName);
        EXPECT_STREQ(font->lfFaceName, "Terminal");
        EXPECT_EQ(font->lfHeight, 10);
        EXPECT_EQ(font->lfWidth, 6);
    }
}

// ----- DDE ---------------------------------------------------------------------

HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// Every name filling its 32 bytes without a terminator (the last one ends
// the record), the setup on a read-only page; the conversation at a page end.
TEST(PresentGuardBytes, DdeRecords)
{
    // DDEML takes a zero here as a request for a new instance; any other value would mean an
    // existing one to be initialized again.
    DWORD instance = 0;
    ASSERT_EQ(DdeInitializeA(&instance, NoCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    Guarded<DdeSetup> setup("DDE setup");
    for (int i = 0; i < 7; ++i)
        std::memset(setup->names[i], 'A' + i, sizeof setup->names[i]);
    DWORD old = 0;
    // Protection works on whole pages, so the names have to be filled in before this call. From
    // here until the page is made writable again, a write to the setup stops the program.
    ASSERT_TRUE(VirtualProtect(setup.get(), sizeof(DdeSetup), PAGE_READONLY, &old));
    Guarded<DdeConversation> conversation("DDE conversation");
    // String handles belong to a DDEML instance, so the conversation must carry it before the
    // atoms are built.
    conversation->ddeInstance = instance;
    BuildAtoms(conversation.get(), setup.get());
    const HSZ names[7] = {conversation->name1, conversation->name2, conversation->name3, conversation->name4,
                          conversation->name5, conversation->name6, conversation->name7};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(names[i], nullptr) << i + 1;
        // The buffer is larger than a name, so a name read past its 32 bytes would show up as a
        // longer string instead of being cut to the expected length.
        char text[64] = {};
        DdeQueryStringA(instance, names[i], text, sizeof text, CP_WINANSI);
        EXPECT_EQ(std::string(text), std::string(32, static_cast<char>('A' + i))) << i + 1;
    }
    KillAtoms(conversation.get());
    // KillAtoms clears the handles but keeps the instance, which is still needed for the
    // DdeUninitialize at the end.
    EXPECT_EQ(conversation->name1, nullptr);
    EXPECT_EQ(conversation->name7, nullptr);
    EXPECT_EQ(conversation->ddeInstance, instance);
    VirtualProtect(setup.get(), sizeof(DdeSetup), PAGE_READWRITE, &old);
    DdeUninitialize(instance);
}

// The command of GLExecute ends at a page end with its terminator.
TEST(PresentGuardBytes, ExecuteCommand)
{
    // STATIC is a system class, so the windows need no registration. Both belong to this thread,
    // which lets the test read the server's posted messages from its own queue.
    HWND server = CreateWindowA("STATIC", "server", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND client = CreateWindowA("STATIC", "client", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(server && client);
    GuardedText command("[ML*           YNN1T]");
    ASSERT_TRUE(GLExecute(client, server, command.get()));
    MSG msg;
    HGLOBAL block = nullptr;
    // The filter takes only execute messages for the server and leaves other messages queued. No
    // message loop runs, so the test plays the receiving side itself.
    while (PeekMessageA(&msg, server, WM_DDE_EXECUTE, WM_DDE_EXECUTE, PM_REMOVE)) {
        UINT_PTR low = 0, high = 0;
        UnpackDDElParam(WM_DDE_EXECUTE, msg.lParam, &low, &high);
        block = reinterpret_cast<HGLOBAL>(high);
    }
    ASSERT_TRUE(block);
    // Not an exact match, because GlobalAlloc may round the size up.
    EXPECT_EQ(GlobalSize(block) >= std::strlen(command.get()) + 1, true);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), command.get());
    GlobalUnlock(block);
    // Nothing else handles the posted command, so the block that came with it is freed here.
    GlobalFree(block);
    DestroyWindow(client);
    DestroyWindow(server);
}

// ----- Edit blocks -------------------------------------------------------------

// A name exactly as long as the block takes, without a terminator; the
// caller's task record read only.
TEST(PresentGuardBytes, EditBlockNamesAndRecord)
{
    struct Case {
        int nameMax;
        // The lambdas below capture nothing, so they convert to plain function pointers, and both
        // builders can be called in one form; the event builder simply ignores the record.
        HGLOBAL (*build)(const char* name, const char* record);
        int size;
    };
    const Case cases[] = {
        {25, [](const char* name, const char*) { return BuildEditEventData(nullptr, name); }, EDIT_EVENT_DATA_SIZE},
        {16, [](const char* name, const char* record) { return BuildEditTaskData(nullptr, record, name); },
         EDIT_TASK_DATA_SIZE},
    };
    GuardedBlock record(80, 0x42, "task record");
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(record.data(), 80, PAGE_READONLY, &old));
    for (const Case& c : cases) {
        // The block is filled to its last byte with 'N', so a builder looking for a terminator
        // beyond nameMax would run into the inaccessible page.
        GuardedBlock name(static_cast<std::size_t>(c.nameMax), 'N', "name");
        HGLOBAL block = c.build(name.chars(), record.chars());
        ASSERT_TRUE(block);
        EXPECT_EQ(GlobalSize(block), static_cast<SIZE_T>(c.size));
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        // The name starts at offset 4 in both blocks. The terminator must come from the builder,
        // as the source has none: at offset 29 for the 25-character event name, at 20 for the
        // 16-character task name.
        EXPECT_EQ(std::string(bytes + 4, c.nameMax), std::string(c.nameMax, 'N'));
        EXPECT_EQ(bytes[4 + c.nameMax], '\0');
        GlobalUnlock(block);
        GlobalFree(block);
    }
    // With a list the task's record is read: exactly 80 bytes of it.
    GuardedList list(1, std::string(80, 'L'));
    HGLOBAL block = BuildEditTaskData(list.get(), record.chars(), nullptr);
    ASSERT_TRUE(block);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(bytes + EDIT_TASK_RECORD, 80), std::string(80, 0x42));
    // The list's record goes to the start of the block, while the task record, filled with 0x42 or
    // 'B', sits at EDIT_TASK_RECORD. The two different fills show that neither was copied in place
    // of the other.
    EXPECT_EQ(std::string(bytes, 80), std::string(80, 'L'));
    GlobalUnlock(block);
    GlobalFree(block);
    VirtualProtect(record.data(), 80, PAGE_READWRITE, &old);
}

// Every allocation of the edit blocks failing in turn: null, or the block
// of the run with every allocation granted; no block left behind.
TEST(PresentAllocationSweep, EditBlocks)
{
    AllocationFaults faults;
    ASSERT_TRUE(faults.installed());
    RecordNode first = {}, second = {};
    // Two chained nodes with different fills make the list paths walk past the first record.
    first.next = &second;
    std::memset(first.record, 'A', 80);
    std::memset(second.record, 'B', 80);
    RecordList list = {};
    list.first = &first;
    const char record[80] = "TASK RECORD";
    struct Path {
        const char* name;
        HGLOBAL (*build)(RecordList* list, const char* record);
    };
    const Path paths[] = {
        {"BuildEditEventData list", [](RecordList* l, const char*) { return BuildEditEventData(l, "X"); }},
        {"BuildEditEventData name", [](RecordList*, const char*) { return BuildEditEventData(nullptr, "EVENT"); }},
        {"BuildEditTaskData list", [](RecordList* l, const char* r) { return BuildEditTaskData(l, r, "X"); }},
        {"BuildEditTaskData name", [](RecordList*, const char* r) { return BuildEditTaskData(nullptr, r, "TASK"); }},
    };
    for (const Path& p : paths) {
        const RecordNode firstBefore = first;
        // Zero refuses nothing. This run gives both the number of allocations to sweep and the
        // bytes that any later successful run must match.
        faults.FailNumber(0);
        HGLOBAL full = p.build(&list, record);
        ASSERT_TRUE(full) << p.name;
        const int allocations = faults.counted();
        const std::string want(static_cast<const char*>(GlobalLock(full)), GlobalSize(full));
        GlobalUnlock(full);
        GlobalFree(full);
        int refused = 0, completed = 0, leaks = 0;
        // Goes one past the counted number: with 3 allocations, runs 1 to 3 each lose one, and run
        // 4 loses none and ends the sweep.
        for (int n = 1; n <= allocations + 1; ++n) {
            const std::size_t live = faults.liveBlocks();
            faults.FailNumber(n);
            HGLOBAL block = p.build(&list, record);
            const bool hit = faults.failedOne();
            // Faults are switched off before any check, since the strings and messages of the
            // checks allocate too and must not be refused.
            faults.FailNumber(0);
            if (!hit) {
                // No allocation was refused in this run, so its block is only released and not
                // counted as completed.
                if (block)
                    GlobalFree(block);
                break;
            }
            // A builder may get by without the refused allocation, but then its block must equal
            // the full one in size and content; a partly filled block counts as a failure.
            if (block) {
                ++completed;
                EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), GlobalSize(block)), want);
                GlobalUnlock(block);
                GlobalFree(block); // the caller's, freed here and not through the library's import
                continue;
            }
            ++refused;
            if (faults.liveBlocks() != live) {
                ++leaks;
                ADD_FAILURE() << p.name << ", allocation " << n << " failing: a block left";
            }
        }
        // The caller's first node, its link included, must come through all the runs unchanged.
        EXPECT_EQ(std::memcmp(&first, &firstBefore, sizeof first), 0) << p.name;
        std::printf("sweep %-24s %3d allocations, %3d refused, %3d completed, %d leaks\n", p.name, allocations, refused,
                    completed, leaks);
        // Flushed for each path, so the figures already printed survive if a later path stops the
        // program.
        std::fflush(stdout);
    }
}

} // namespace

namespace {

// The helpers that take no memory of their own: every allocation they make
// (none expected) failing in turn, each run with the full result; the
// figures printed.
TEST(PresentAllocationSweep, TitlesFontsAtomsAndRawWindow)
{
    AllocationFaults faults;
    ASSERT_TRUE(faults.installed());
    DWORD instance = 0;
    ASSERT_EQ(DdeInitializeA(&instance, NoCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    // Static storage starts zeroed, so the bytes after each short name are zero as well.
    static DdeSetup setup;
    for (int i = 0; i < 7; ++i)
        std::snprintf(setup.names[i], sizeof setup.names[i], "NAME%d", i + 1);
    RecordNode node = {};
    node.recordClass = 194;
    std::memcpy(node.record + 5, "PAYROLL", 7);
    RecordList list = {};
    list.first = &node;
    HWND owner = CreateWindowA("STATIC", "owner", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    struct Path {
        const char* name;
        // A std::function rather than a plain pointer, because most of these lambdas capture the
        // fixtures above by reference.
        std::function<bool()> run; // true: the full result
    };
    const Path paths[] = {
        {"GetHistoryTitle", [&] {
             char title[KWIL_HISTORY_TITLE_SIZE];
             // 19 is the 12 characters of "HISTORY FOR " plus the 7 of PAYROLL.
             return GetHistoryTitle(&list, title) == 19 && std::strcmp(title, "HISTORY FOR PAYROLL") == 0;
         }},
        {"BuildStatusWindowFont", [] {
             LOGFONTA f;
             return BuildStatusWindowFont(&f) && std::strcmp(f.lfFaceName, "Terminal") == 0;
         }},
        {"BuildAtoms and KillAtoms", [&] {
             // A fresh conversation for each run, with its handles released before the run ends,
             // keeps the count of live blocks comparable from run to run.
             DdeConversation c = {};
             c.ddeInstance = instance;
             BuildAtoms(&c, &setup);
             const bool all = c.name1 && c.name2 && c.name3 && c.name4 && c.name5 && c.name6 && c.name7;
             KillAtoms(&c);
             return all && !c.name1 && !c.name7;
         }},
        {"ShowRMData", [&] {
             const BOOL shown = ShowRMData(&list, owner, font, "Raw records");
             // The box is found by class and title among the top-level windows. It must be
             // destroyed in each run, or the next run could find the old box and pass without
             // having made its own.
             HWND box = FindWindowA("LISTBOX", "Raw records");
             if (box)
                 DestroyWindow(box);
             return shown && box;
         }},
    };
    for (const Path& p : paths) {
        faults.FailNumber(0);
        ASSERT_TRUE(p.run()) << p.name;
        const int allocations = faults.counted();
        int failed = 0;
        // With no allocations counted, the loop makes a single run with n = 1, sees no fault hit
        // and stops with failed at 0.
        for (int n = 1; n <= allocations + 1; ++n) {
            const std::size_t live = faults.liveBlocks();
            faults.FailNumber(n);
            const bool full = p.run();
            const bool hit = faults.failedOne();
            faults.FailNumber(0);
            if (!hit)
                break;
            ++failed;
            // Unlike the edit blocks, a refusal is not an accepted outcome here: the run must
            // still give its full result and leave the number of live blocks as it was.
            EXPECT_TRUE(full) << p.name << ", allocation " << n;
            EXPECT_EQ(faults.liveBlocks(), live) << p.name << ", allocation " << n;
        }
        std::printf("sweep %-24s %3d allocations, %3d failed in turn\n", p.name, allocations, failed);
        std::fflush(stdout);
    }
    DestroyWindow(owner);
    DdeUninitialize(instance);
}

} // namespace

namespace {

// GLExecute with its one allocation failing: 0, nothing posted, no block
// left; granted, the command posted in its block.
TEST(PresentAllocationSweep, ExecuteCommand)
{
    AllocationFaults faults;
    ASSERT_TRUE(faults.installed());
    HWND server = CreateWindowA("STATIC", "server", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND client = CreateWindowA("STATIC", "client", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(server && client);
    // Empties the server's queue of execute messages and returns how many there were. Each command
    // block is freed on the way, so one run's messages neither count in the next nor stay
    // allocated.
    auto posted = [&] {
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, server, WM_DDE_EXECUTE, WM_DDE_EXECUTE, PM_REMOVE)) {
            UINT_PTR low = 0, high = 0;
            UnpackDDElParam(WM_DDE_EXECUTE, msg.lParam, &low, &high);
            // The packed parameter and the command block are released separately, and only after
            // the handle has been unpacked.
            FreeDDElParam(WM_DDE_EXECUTE, msg.lParam);
            GlobalFree(reinterpret_cast<HGLOBAL>(high));
            ++n;
        }
        return n;
    };
    faults.FailNumber(0);
    ASSERT_TRUE(GLExecute(client, server, "[CMD]"));
    // Read before posted() runs, so that only the work of GLExecute itself is counted.
    const int allocations = faults.counted();
    EXPECT_EQ(posted(), 1);
    int refused = 0;
    for (int n = 1; n <= allocations + 1; ++n) {
        const std::size_t live = faults.liveBlocks();
        faults.FailNumber(n);
        const BOOL result = GLExecute(client, server, "[CMD]");
        const bool hit = faults.failedOne();
        faults.FailNumber(0);
        if (!hit) {
            // This run was granted everything and may have posted its command, so the queue is
            // emptied before the windows go.
            posted();
            break;
        }
        ++refused;
        EXPECT_FALSE(result) << n;
        // A refused call must not leave a message behind, as the server would then receive a
        // command that the caller was told had failed.
        EXPECT_EQ(posted(), 0) << n;
        EXPECT_EQ(faults.liveBlocks(), live) << n;
    }
    std::printf("sweep %-24s %3d allocations, %3d refused, 0 leaks\n", "GLExecute", allocations, refused);
    std::fflush(stdout);
    DestroyWindow(client);
    DestroyWindow(server);
}

} // namespace
