// The conversation's string handles checked through the DDE management
// library, and the DDE execute against a real DDE server window.
#include <gtest/gtest.h>

#include <windows.h>

#include <dde.h>
#include <ddeml.h>

#include <cstring>
#include <string>
#include <vector>

#include "guarded_bytes.h"
#include "kwil.h"

namespace {

HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

HSZ DdeConversation::* const kField[7] = {
    &DdeConversation::name1, &DdeConversation::name2, &DdeConversation::name3, &DdeConversation::name4,
    &DdeConversation::name5, &DdeConversation::name6, &DdeConversation::name7,
};

class DdeAtoms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DdeInitializeA(&instance_, NoCallback, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
        std::memset(&setup_, 'C', sizeof setup_);
        for (int i = 0; i < 7; ++i) {
            std::memset(setup_.names[i], 0x5A, sizeof setup_.names[i]);  // bytes behind the terminator
            std::string name = Name(i);
            std::memcpy(setup_.names[i], name.c_str(), name.size() + 1);
        }
        std::memset(&conversation_, 0xAB, sizeof conversation_);
        conversation_.ddeInstance = instance_;
        untouched_ = conversation_;
    }
    void TearDown() override { DdeUninitialize(instance_); }

    static std::string Name(int i) { return "KwilDdeTestName" + std::to_string(i + 1); }
    // The text of a handle, "" when it is no string handle (any more).
    std::string Query(HSZ handle) const
    {
        char text[256] = "";
        if (!DdeQueryStringA(instance_, handle, text, sizeof text, CP_WINANSI))
            return "";
        return text;
    }
    // The client's own fields and the instance are left alone.
    void ExpectClientFieldsKept() const
    {
        EXPECT_EQ(std::memcmp(conversation_.client1, untouched_.client1, sizeof untouched_.client1), 0);
        EXPECT_EQ(conversation_.client2, untouched_.client2);
        EXPECT_EQ(conversation_.ddeInstance, untouched_.ddeInstance);
    }

    DWORD instance_ = 0;
    DdeSetup setup_;
    DdeConversation conversation_;
    DdeConversation untouched_;
};

TEST_F(DdeAtoms, EachNameInItsField)
{
    BuildAtoms(&conversation_, &setup_);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(conversation_.*kField[i]) << i;
        EXPECT_EQ(Query(conversation_.*kField[i]), Name(i)) << "name " << i + 1;
    }
    ExpectClientFieldsKept();
    KillAtoms(&conversation_);
}

TEST_F(DdeAtoms, ANameThatFillsItsFieldEndsWithIt)
{
    // The setup record ends at an unreadable page: name 7 has no terminator.
    GuardedBytes bytes(sizeof(DdeSetup));
    DdeSetup* setup = reinterpret_cast<DdeSetup*>(bytes.data());
    std::memcpy(setup, &setup_, sizeof setup_);
    std::memset(setup->names[6], 'Z', 32);
    std::memset(setup->names[5], 'Y', 32);  // runs into name 7 when read as text
    BuildAtoms(&conversation_, setup);
    EXPECT_EQ(Query(conversation_.name7), std::string(32, 'Z'));
    EXPECT_EQ(Query(conversation_.name6), std::string(32, 'Y'));
    EXPECT_EQ(Query(conversation_.name5), Name(4));
    KillAtoms(&conversation_);
}

TEST_F(DdeAtoms, AHandleThatCannotBeCreatedIsZero)
{
    conversation_.ddeInstance = 0;  // no such instance
    BuildAtoms(&conversation_, &setup_);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(conversation_.*kField[i]) << i;
    EXPECT_EQ(conversation_.ddeInstance, 0u);
}

TEST_F(DdeAtoms, NullRecordsAreLeftAlone)
{
    BuildAtoms(nullptr, &setup_);
    BuildAtoms(&conversation_, nullptr);
    KillAtoms(nullptr);
    EXPECT_EQ(std::memcmp(&conversation_, &untouched_, sizeof untouched_), 0);
}

TEST_F(DdeAtoms, KillFreesTheHandlesAndZeroesEveryField)
{
    BuildAtoms(&conversation_, &setup_);
    DdeConversation built = conversation_;
    KillAtoms(&conversation_);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(conversation_.*kField[i]) << i;
        EXPECT_EQ(Query(built.*kField[i]), "") << "name " << i + 1 << " still has its handle";
    }
    ExpectClientFieldsKept();
}

TEST_F(DdeAtoms, ASecondKillFreesNothing)
{
    BuildAtoms(&conversation_, &setup_);
    DdeConversation built = conversation_;
    for (HSZ DdeConversation::* f : kField)  // one reference of our own on each
        ASSERT_TRUE(DdeKeepStringHandle(instance_, built.*f));
    KillAtoms(&conversation_);
    KillAtoms(&conversation_);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(conversation_.*kField[i]);
        EXPECT_EQ(Query(built.*kField[i]), Name(i)) << "our reference was freed";
        DdeFreeStringHandle(instance_, built.*kField[i]);
        EXPECT_EQ(Query(built.*kField[i]), "");
    }
}

TEST_F(DdeAtoms, ZeroFieldsAreSkipped)
{
    BuildAtoms(&conversation_, &setup_);
    DdeConversation built = conversation_;
    ASSERT_TRUE(DdeKeepStringHandle(instance_, built.name3));
    // A field already zero (as after a failed creation) frees nothing of name 3
    // even though its handle lives on elsewhere.
    conversation_.name3 = nullptr;
    KillAtoms(&conversation_);
    DdeFreeStringHandle(instance_, built.name3);
    EXPECT_EQ(Query(built.name3), Name(2)) << "freed through a zero field";
    DdeFreeStringHandle(instance_, built.name3);
    EXPECT_EQ(Query(built.name3), "");
}

// -- The execute --------------------------------------------------------------

// A DDE server window: takes each WM_DDE_EXECUTE, reads the block and
// acknowledges it. A client window frees the block when the
// acknowledgement brings it back.
struct Received {
    HWND client = nullptr;
    HGLOBAL block = nullptr;
    SIZE_T size = 0;
    std::string text;
};
std::vector<Received> g_received;
std::vector<HGLOBAL> g_acknowledged;

LRESULT CALLBACK ServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DDE_EXECUTE) {
        Received r;
        r.client = reinterpret_cast<HWND>(wParam);
        r.block = reinterpret_cast<HGLOBAL>(lParam);
        r.size = GlobalSize(r.block);
        if (const char* p = static_cast<const char*>(GlobalLock(r.block))) {
            r.text.assign(p, r.size);
            GlobalUnlock(r.block);
        }
        g_received.push_back(r);
        PostMessageA(r.client, WM_DDE_ACK, reinterpret_cast<WPARAM>(window),
                     PackDDElParam(WM_DDE_ACK, 0x8000, reinterpret_cast<UINT_PTR>(r.block)));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DDE_ACK) {
        UINT_PTR status = 0, block = 0;
        UnpackDDElParam(WM_DDE_ACK, lParam, &status, &block);
        FreeDDElParam(WM_DDE_ACK, lParam);
        g_acknowledged.push_back(reinterpret_cast<HGLOBAL>(block));
        // The block that was posted comes back unlocked, shared for DDE and
        // movable (its handle is not its address).
        const HGLOBAL posted = reinterpret_cast<HGLOBAL>(block);
        EXPECT_EQ(GlobalFlags(posted) & GMEM_LOCKCOUNT, 0u);
        EXPECT_EQ(GlobalFlags(posted) & GMEM_DDESHARE, static_cast<UINT>(GMEM_DDESHARE));
        if (void* p = GlobalLock(posted)) {
            EXPECT_NE(p, static_cast<void*>(posted)) << "a fixed block";
            GlobalUnlock(posted);
        }
        EXPECT_EQ(GlobalFree(reinterpret_cast<HGLOBAL>(block)), nullptr) << "the block could not be freed";
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* cls, WNDPROC proc)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    return CreateWindowA(cls, cls, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

void Pump()
{
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(5);
    }
}

// Busy blocks of the process heap whose size could hold n bytes of data and
// a global block's bookkeeping: how global memory of that size shows.
int HeapBlocksFor(SIZE_T n)
{
    HANDLE heap = GetProcessHeap();
    int count = 0;
    PROCESS_HEAP_ENTRY e = {};
    HeapLock(heap);
    while (HeapWalk(heap, &e))
        if ((e.wFlags & PROCESS_HEAP_ENTRY_BUSY) && e.cbData >= n && e.cbData <= n + 32)
            ++count;
    HeapUnlock(heap);
    return count;
}

class Execute : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        g_acknowledged.clear();
        server_ = MakeWindow("KwilTestDdeServer", ServerProc);
        client_ = MakeWindow("KwilTestDdeClient", ClientProc);
        ASSERT_TRUE(server_ && client_);
    }
    void TearDown() override
    {
        DestroyWindow(server_);
        DestroyWindow(client_);
    }
    HWND server_ = nullptr;
    HWND client_ = nullptr;
};

TEST_F(Execute, TheServerReceivesTheCommandAndItsTerminator)
{
    const std::string commands[] = {
        "ML*           YNN1T                                                              ",
        "",
        "X",
    };
    for (const std::string& command : commands) {
        g_received.clear();
        g_acknowledged.clear();
        EXPECT_TRUE(GLExecute(client_, server_, command.c_str()));
        Pump();
        ASSERT_EQ(g_received.size(), 1u) << command;
        EXPECT_EQ(g_received[0].client, client_);
        EXPECT_EQ(g_received[0].size, command.size() + 1);
        EXPECT_EQ(g_received[0].text, command + std::string(1, '\0'));
        EXPECT_EQ(GlobalFlags(g_received[0].block) & GMEM_LOCKCOUNT, 0u);
        // The acknowledgement brings back the block that was posted (the
        // client frees it; the server may have read a copy of it).
        ASSERT_EQ(g_acknowledged.size(), 1u);
    }
}

TEST_F(Execute, AFailedPostLeavesNoBlock)
{
    // A command of a size nothing else here has, so its block can be counted.
    const std::string command(1237, 'K');
    const int before = HeapBlocksFor(command.size() + 1);
    // First the control: a posted block does show. (Once received, this
    // platform may leave the server a copy of its own: count from there.)
    ASSERT_TRUE(GLExecute(client_, server_, command.c_str()));
    EXPECT_EQ(HeapBlocksFor(command.size() + 1), before + 1);
    Pump();
    ASSERT_EQ(g_received.size(), 1u);
    ASSERT_EQ(g_acknowledged.size(), 1u);
    const int settled = HeapBlocksFor(command.size() + 1);

    HWND gone = MakeWindow("KwilTestDdeGone", DefWindowProcA);
    DestroyWindow(gone);
    EXPECT_FALSE(GLExecute(client_, gone, command.c_str()));
    EXPECT_FALSE(GLExecute(client_, reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xDEAD0)), command.c_str()));
    EXPECT_EQ(HeapBlocksFor(command.size() + 1), settled);
}

TEST_F(Execute, NoServerOrNoCommandPostsNothing)
{
    const std::string command(1237, 'N');
    const int before = HeapBlocksFor(command.size() + 1);
    // A null window would post to this thread's own queue, where no
    // conversation is.
    EXPECT_FALSE(GLExecute(client_, nullptr, command.c_str()));
    EXPECT_FALSE(GLExecute(client_, server_, nullptr));
    EXPECT_EQ(HeapBlocksFor(command.size() + 1), before);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_DDE_EXECUTE, WM_DDE_EXECUTE, PM_REMOVE));
    Pump();
    EXPECT_TRUE(g_received.empty());
}

}  // namespace
