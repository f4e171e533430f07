// The string handles of the client's emulator conversation and the DDE
// execute that hands a command to the emulator.
#include <cstring>

#include "kwil.h"

#include <dde.h>

namespace kwil::present::win {
namespace {

// Where the handle of name i + 1 lives in the conversation record.
HSZ DdeConversation::* const kHandleOfName[7] = {
    &DdeConversation::name1, &DdeConversation::name2, &DdeConversation::name3, &DdeConversation::name4,
    &DdeConversation::name5, &DdeConversation::name6, &DdeConversation::name7,
};

constexpr std::size_t kNameField = sizeof(DdeSetup::names[0]);

}  // namespace
}  // namespace kwil::present::win

using namespace kwil::present::win;

extern "C" void WINAPI BuildAtoms(DdeConversation* conversation, const DdeSetup* setup)
{
    if (!conversation || !setup)
        return;
    for (int i = 0; i < 7; ++i) {
        // A name that fills its field without a terminator ends with it.
        char name[kNameField + 1];
        std::memcpy(name, setup->names[i], kNameField);
        name[kNameField] = '\0';
        conversation->*kHandleOfName[i] = DdeCreateStringHandleA(conversation->ddeInstance, name, 0);
    }
}

extern "C" void WINAPI KillAtoms(DdeConversation* conversation)
{
    if (!conversation)
        return;
    for (HSZ DdeConversation::* field : kHandleOfName) {
        if (conversation->*field)
            DdeFreeStringHandle(conversation->ddeInstance, conversation->*field);
    }
    for (HSZ DdeConversation::* field : kHandleOfName)
        conversation->*field = nullptr;
}

extern "C" BOOL WINAPI GLExecute(HWND client, HWND server, const char* command)
{
    // No server window would post to the caller's own queue: no conversation.
    if (!command || !server)
        return FALSE;
    const int length = lstrlenA(command);
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(length) + 1);
    if (!block)
        return FALSE;
    void* text = GlobalLock(block);
    if (!text) {
        GlobalFree(block);
        return FALSE;
    }
    std::memcpy(text, command, static_cast<std::size_t>(length) + 1);
    // Unlocked before it goes: from the post on, the block is the server's to
    // read and, by the protocol, the client's to free on the acknowledgement.
    GlobalUnlock(block);
    BOOL posted = PostMessageA(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client), reinterpret_cast<LPARAM>(block));
    if (!posted) {
        GlobalFree(block);
        return FALSE;
    }
    return posted;
}
