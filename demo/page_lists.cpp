// List tool: a sample task list ('k' list, 16-byte entries) written as a
// sorted SORT file and appended as sorted snapshots to its EL file; shows
// the bytes each step produced. The list's nodes can also be exchanged,
// sorted by their record names and its entries counted. Its files live in a folder of their own
// under the temporary directory, which is the current directory meanwhile.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "demo.h"
#include "kwil.h"

namespace {

// Keeps a small linked list in static memory, hands it to the service library and shows as text
// what came back. The buttons in ToolProc and the steps of TourLists call the same functions,
// which return their report as a string for Show or for a file. They all work on g_sample, so a
// change by one step is seen by the next until OpenTool resets the list. File steps hold a
// PageDirectory while they run, because the file names are relative to the current directory.
enum : int { IdSort = 10, IdAppend = 11, IdChange = 12, IdOutput = 13, IdList = 14, IdExchange = 15, IdByName = 16,
             IdCount = 17 };

const int kEntrySize = 16;
const int kPerNode = 4;
const char* const kSortFile = "TASKLIST.SRT";

// The sample list: three nodes, a blank entry in the first, the end marker
// (a zero byte) in the last.
struct SampleList {
    RecordList header;
    RecordNode nodes[3];
} g_sample;
int g_changes = 0;

// A record is a 4-byte prefix followed by four entries: index 6 is node 1, entry 2, at offset 4 +
// 2 * 16 = 36. The text is padded with spaces or cut to 16 bytes and gets no terminating zero. The
// index must be 0 to 11.
void PutEntry(int index, const char* text)
{
    char* at = g_sample.nodes[index / kPerNode].record + 4 + (index % kPerNode) * kEntrySize;
    std::memset(at, ' ', kEntrySize);
    std::memcpy(at, text, std::strlen(text) < size_t(kEntrySize) ? std::strlen(text) : size_t(kEntrySize));
}

// Starts over with the nodes linked in array order. Clearing everything first also empties the EL
// base name and snapshot count in the header, and leaves zeros in the unused entries.
void ResetSample()
{
    std::memset(&g_sample, 0, sizeof g_sample);
    for (int i = 0; i < 3; ++i) {
        g_sample.nodes[i].kind = 'k';
        std::memcpy(g_sample.nodes[i].record, "0001", 4);
        g_sample.nodes[i].next = i < 2 ? &g_sample.nodes[i + 1] : nullptr;
    }
    g_sample.header.first = &g_sample.nodes[0];
    g_sample.header.entrySize = kEntrySize; // the client knows a 'k' list's geometry
    g_sample.header.entriesPerNode = kPerNode;
    // Nine texts fill two nodes and the first entry of the third. The tenth entry keeps its zero
    // byte and so ends the list.
    const char* entries[] = {"PAYROLL01", "BACKUP", " ", "INVOICE", "ARCHIVE", "payroll02", "BATCH7", "CLEANUP", "ZEBRA"};
    for (int i = 0; i < 9; ++i)
        PutEntry(i, entries[i]);
    g_changes = 0;
}

// Follows the links from the header and stops at the first entry that begins with a zero byte,
// even if more nodes follow.
std::string ListText()
{
    std::string out;
    for (RecordNode* n = g_sample.header.first; n; n = n->next)
        for (int i = 0; i < kPerNode; ++i) {
            const char* e = n->record + 4 + i * kEntrySize;
            // Zero has to be tested before the blank test, which it would pass as well.
            if (e[0] == 0)
                return out + "(end of list)";
            // The cast keeps bytes from 0x80 up from turning negative and being taken for blank.
            out += static_cast<unsigned char>(e[0]) <= 0x20 ? std::string("(blank)") : std::string(e, kEntrySize);
            out += "\r\n";
        }
    return out;
}

// The page's files go into %TEMP%\kwil_lists_demo, current meanwhile.
class PageDirectory {
public:
    PageDirectory()
    {
        // The current directory belongs to the whole process, so the old one is remembered and the
        // destructor puts it back on every way out of the scope.
        GetCurrentDirectoryA(sizeof previous_, previous_);
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof temp, temp);
        // GetTempPathA ends its result with a backslash, so the name can follow directly.
        std::string dir = std::string(temp) + "kwil_lists_demo";
        // Fails without harm when the folder is there from an earlier run.
        CreateDirectoryA(dir.c_str(), nullptr);
        SetCurrentDirectoryA(dir.c_str());
    }
    ~PageDirectory() { SetCurrentDirectoryA(previous_); }

private:
    char previous_[MAX_PATH] = {};
};

std::string ReadFileBytes(const std::string& name)
{
    std::string out;
    // Binary mode keeps \r\n as two bytes, so sizes and offsets are those of the file. A file that
    // cannot be opened gives an empty string.
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, got);
        std::fclose(f);
    }
    return out;
}

// Writes rows of an offset, 16 hex values and the printable characters, with a dot for the others.
std::string HexDump(const std::string& bytes)
{
    std::string out;
    char line[100];
    for (size_t at = 0; at < bytes.size(); at += 16) {
        int n = std::snprintf(line, sizeof line, "%04X ", static_cast<unsigned>(at));
        std::string ascii;
        for (size_t k = 0; k < 16; ++k) {
            if (at + k < bytes.size()) {
                unsigned char c = static_cast<unsigned char>(bytes[at + k]);
                n += std::snprintf(line + n, sizeof line - n, " %02X", c);
                ascii += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
            } else {
                // Missing bytes of the last row take the same three columns as a value, so its
                // characters line up. A file of 20 bytes has 12 such gaps in row 0010.
                n += std::snprintf(line + n, sizeof line - n, "   ");
            }
        }
        out += std::string(line) + "  " + ascii + "\r\n";
    }
    return out;
}

// Puts together a little-endian number: bytes 78 00 00 00 give 120. The caller makes sure that
// four bytes are there.
std::uint32_t Le32(const std::string& b, size_t at)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    // The top byte is made unsigned before the shift, since 0x80 or more would not fit in a signed
    // int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string WriteSortFile()
{
    PageDirectory here;
    // The order matters: the sort and the copy are not given the list, so they depend on what this
    // call has collected. With no entries the sort is left out.
    int n = BuildPointerArray(&g_sample.header);
    if (n > 0)
        CombSortList(g_sample.header.entrySize, n);
    int written = CopySortDataToFile(kSortFile, 0, g_sample.header.entrySize);
    std::string bytes = ReadFileBytes(kSortFile);
    char head[200];
    std::snprintf(head, sizeof head,
                  "BuildPointerArray: %d entries (entry size %ld, %ld per node)\r\n"
                  "CopySortDataToFile(\"%s\"): %d, %u bytes\r\n\r\n",
                  n, static_cast<long>(g_sample.header.entrySize), static_cast<long>(g_sample.header.entriesPerNode),
                  kSortFile, written, static_cast<unsigned>(bytes.size()));
    return head + HexDump(bytes);
}

// Reads the EL file named in the header, so it needs the page's directory to be current, as
// AppendSnapshot arranges.
std::string DescribeElFile()
{
    std::string path = std::string(g_sample.header.elBaseName) + ".EL";
    std::string bytes = ReadFileBytes(path);
    char line[160];
    std::snprintf(line, sizeof line, "%s: %u bytes, %ld snapshot(s)\r\n", path.c_str(),
                  static_cast<unsigned>(bytes.size()), static_cast<long>(g_sample.header.elListCount));
    std::string out = line;
    // The index is 30 slots of 4 bytes, 120 in all; a shorter file cannot hold it.
    if (bytes.size() < 120)
        return out + "(no index)\r\n";
    int count = g_sample.header.elListCount;
    for (int i = 0; i < count && i < 30; ++i) {
        std::uint32_t begin = Le32(bytes, i * 4);
        // A snapshot ends where the next one begins, and the last one at the end of the file.
        std::uint32_t end = (i + 1 < count && i + 1 < 30) ? Le32(bytes, (i + 1) * 4) : static_cast<std::uint32_t>(bytes.size());
        std::snprintf(line, sizeof line, "index slot %d: %u (snapshot of %u bytes)\r\n", i, begin, end - begin);
        out += line;
        // Entries stand 17 bytes apart, 16 of text and one separator that is skipped. From 120 to
        // 256 that makes eight entries, the last at 239. The second test stops at the file's end
        // even if a slot points beyond it.
        for (std::uint32_t at = begin; at + kEntrySize <= end && at + kEntrySize <= bytes.size(); at += kEntrySize + 1)
            out += "    " + bytes.substr(at, kEntrySize) + "\r\n";
    }
    return out + "\r\n" + HexDump(bytes);
}

// Adds the list to its EL file and reports the result. Base name and count are read from the
// header after the call, and an empty name means there is no file to describe.
std::string AppendSnapshot(HWND owner)
{
    PageDirectory here;
    int result = CatEL(owner, &g_sample.header);
    char head[200];
    std::snprintf(head, sizeof head, "CatEL: %d; EL base name \"%s\", EL list count %ld\r\n", result,
                  g_sample.header.elBaseName, static_cast<long>(g_sample.header.elListCount));
    if (g_sample.header.elBaseName[0] == 0)
        return std::string(head) + "(the service library gave no file name, so there is no EL file)\r\n";
    return head + DescribeElFile();
}

void ChangeList()
{
    ++g_changes;
    // Odd changes write AUDIT and even ones blank it again. The position is fixed at the third
    // entry of the first node, whatever the nodes hold by then.
    PutEntry(2, g_changes % 2 ? "AUDIT" : " "); // fill or clear the blank entry
}

// Each node's record name: the record's first 25 bytes, which the sort by
// record name compares (the prefix and the start of the node's entries).
std::string NodesText()
{
    std::string out;
    int position = 1;
    for (const RecordNode* n = g_sample.header.first; n; n = n->next, ++position) {
        std::string name(n->record, 25);
        for (char& c : name)
            c = c == 0 ? '.' : c;
        out += "node " + std::to_string(position) + ": \"" + name + "\"\r\n";
    }
    return out;
}

std::string ExchangeNodes(int a, int b)
{
    // Taken before the exchange, which changes the records in place. The indexes count from 0, the
    // report from 1.
    std::string before = NodesText();
    InsertRecord(&g_sample.nodes[a], &g_sample.nodes[b]);
    return "InsertRecord(node " + std::to_string(a + 1) + ", node " + std::to_string(b + 1) +
           "): the nodes keep their links, their contents change places.\r\nBefore:\r\n" + before +
           "After:\r\n" + NodesText();
}

// The prefix is 0001 in all three nodes, so the first entry decides: ARCHIVE, then PAYROLL01, then
// ZEBRA.
std::string SortNodesByName()
{
    std::string before = NodesText();
    SortByRecordName(g_sample.header.first, 3, 0);
    return "SortByRecordName(first node, 3, 0): nodes in ascending order of their record names.\r\nBefore:\r\n" +
           before + "After:\r\n" + NodesText();
}

std::string CountEntries()
{
    // Counted in a statement of its own because the call may also write an end marker into the
    // list.
    int count = CountTL01Nodes(&g_sample.header);
    return "CountTL01Nodes: " + std::to_string(count) + " entries (" + std::to_string(g_sample.header.entriesPerNode) +
           " per node, " + std::to_string(g_sample.header.entrySize) +
           " bytes each); the first empty entry of the last node now ends the list.\r\n";
}

// The one open tool window, or null; WM_DESTROY clears it so that OpenTool never destroys a stale
// handle.
HWND g_tool = nullptr;

// The list is read afresh with each result, so the left pane shows what the step made of it.
void Show(HWND window, const std::string& text)
{
    SetDlgItemTextA(window, IdOutput, text.c_str());
    SetDlgItemTextA(window, IdList, ListText().c_str());
}

LRESULT CALLBACK ToolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        HFONT fixed = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
        auto make = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, HFONT f) {
            HWND c = CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
            SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(f), 0);
        };
        make("STATIC", "Sample list (kind 'k', 16-byte entries), in list order:", 0, 10, 8, 300, 16, -1, font);
        make("EDIT", "", WS_BORDER | ES_MULTILINE | ES_READONLY, 10, 26, 170, 170, IdList, fixed);
        make("BUTTON", "Write SORT file", BS_PUSHBUTTON, 10, 204, 170, 24, IdSort, font);
        make("BUTTON", "Append to EL file", BS_PUSHBUTTON, 10, 232, 170, 24, IdAppend, font);
        make("BUTTON", "Change the list", BS_PUSHBUTTON, 10, 260, 170, 24, IdChange, font);
        make("BUTTON", "Exchange nodes 1 and 3", BS_PUSHBUTTON, 10, 298, 170, 24, IdExchange, font);
        make("BUTTON", "Sort nodes by name", BS_PUSHBUTTON, 10, 326, 170, 24, IdByName, font);
        make("BUTTON", "Count entries", BS_PUSHBUTTON, 10, 354, 170, 24, IdCount, font);
        // The horizontal scroll bar also turns off word wrap, which keeps the rows of the hex dump
        // whole.
        make("EDIT", "", WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL, 190, 26, 560, 400, IdOutput, fixed);
        return 0;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IdSort: Show(window, WriteSortFile()); DemoSetStatus("SORT file written"); break;
        case IdAppend: Show(window, AppendSnapshot(window)); DemoSetStatus("Snapshot appended"); break;
        case IdChange: ChangeList(); Show(window, "The list changed (third entry)."); break;
        // These are array indexes, nodes 1 and 3 on the button. A second press changes them back.
        case IdExchange: Show(window, ExchangeNodes(0, 2)); DemoSetStatus("Nodes exchanged"); break;
        case IdByName: Show(window, SortNodesByName()); DemoSetStatus("Nodes sorted by record name"); break;
        case IdCount: Show(window, CountEntries()); DemoSetStatus("Entries counted"); break;
        }
        return 0;
    case WM_DESTROY:
        g_tool = nullptr;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Closes an earlier tool window, then resets the list and removes old files before the new window
// shows anything. List and files must start together, because the reset header counts no
// snapshots.
HWND OpenTool(HWND owner)
{
    DemoWindowClass("KwilDemoLists", ToolProc);
    if (g_tool)
        DestroyWindow(g_tool);
    ResetSample();
    {
        // A fresh list gets a fresh EL file: clear what earlier runs left.
        PageDirectory here;
        WIN32_FIND_DATAA found;
        for (const char* pattern : {"*.EL", "*.SRT"}) {
            HANDLE h = FindFirstFileA(pattern, &found);
            if (h == INVALID_HANDLE_VALUE)
                continue;
            do
                DeleteFileA(found.cFileName);
            while (FindNextFileA(h, &found));
            FindClose(h);
        }
    }
    g_tool = CreateWindowA("KwilDemoLists", "List tool: SORT and EL files", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                           40, 40, 770, 470, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    Show(g_tool, "Write a SORT file or append a snapshot to the list's EL file.");
    return g_tool;
}

void OpenLists(HWND owner) { OpenTool(owner); }

// Runs the buttons' steps in a fixed order, since each one starts from the list the previous one
// left.
void TourLists(DemoTour& tour)
{
    if (tour.language() != KWIL_ENGLISH)
        return; // the tool has no texts of its own
    HWND window = OpenTool(tour.mainWindow());
    // Run before the report is put together, so the sort's calls are finished when ListText reads
    // the list.
    std::string sortText = WriteSortFile();
    tour.write("lists_sort_file.txt", "List in list order:\r\n" + ListText() + "\r\n\r\n" + sortText);

    // Two snapshots: the list as it is, then with its blank entry filled.
    // A failure box of the service library is captured and closed.
    std::string first, second;
    DemoDriveModal({[&](HWND box) { tour.capture(box, "lists_el_error"); PostMessageA(box, WM_COMMAND, IDOK, 0); }},
                   [&] { first = AppendSnapshot(window); });
    ChangeList();
    DemoDriveModal({[&](HWND box) { tour.capture(box, "lists_el_error"); PostMessageA(box, WM_COMMAND, IDOK, 0); }},
                   [&] { second = AppendSnapshot(window); });
    tour.write("lists_el_file.txt", "First snapshot:\r\n" + first + "\r\nThe list changed:\r\n" + ListText() +
                                        "\r\n\r\nSecond snapshot:\r\n" + second);
    Show(window, second);
    tour.capture(window, "lists_tool");

    // The nodes by record name: one exchange by hand, then the sort, which
    // brings the short last node back to the end; the entries counted before and after.
    // (One statement a step: the operands of + run in no fixed order.)
    std::string sorted = "List in list order:\r\n" + ListText() + "\r\n\r\n";
    sorted += CountEntries() + "\r\n";
    // After this the first node holds ZEBRA and then the end marker, so ListText would stop after
    // one entry. The list is therefore printed only after the sort.
    sorted += ExchangeNodes(0, 2) + "\r\n";
    sorted += SortNodesByName() + "\r\n";
    sorted += "List in list order:\r\n" + ListText() + "\r\n\r\n";
    sorted += CountEntries();
    tour.write("lists_record_sort.txt", sorted);
    Show(window, sorted);
    tour.capture(window, "lists_record_sort");
    DestroyWindow(window);
}

const DemoPage listsPage = {"&List tool (SORT and EL files)...", OpenLists, TourLists};
DEMO_PAGE(listsPage);

} // namespace
