// Merge of sort files and the SR file: merges two sample sort files into a
// list chain and builds an SR file from sample host records, in a scratch
// folder of the current directory, and shows what each produced.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo.h"
#include "kwil.h"

namespace {

// Feeds small hand-made files through MergeSortFiles and BuildSRFile and turns the outcome into a
// text report for a read-only edit window. RunSamples enters a scratch folder, runs the samples,
// which use relative file names, and returns to the previous directory. Opened from the demo, the
// page runs the merge and the SR file. The tour adds a merge with a missing file, whose message
// box is closed by a step handed to DemoDriveModal.
const char kScratch[] = "kwil_merge_demo";
const int kEntry = 12;   // 'j' list entries
// Six entries behind the 4-byte prefix take 4 + 6 * 12 = 76 bytes, which fits an 80-byte host
// record.
const int kPerNode = 6;

// CREATE_ALWAYS empties a file left by an earlier run, so old bytes can't trail the new ones. A
// file that can't be opened is skipped without any sign to the caller.
void WriteBytes(const char* name, const std::string& bytes)
{
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A missing file and an empty one both give an empty string, which SrSample's size check then
// handles.
std::string ReadBytes(const char* name)
{
    std::string out;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(file, buf, sizeof buf, &got, nullptr) && got)
        out.append(buf, got);
    CloseHandle(file);
    return out;
}

// Two sorted sort files; "PAYROLL  A01" is in both.
const char* const kSort0[] = {"ACCOUNTS A01", "INVOICES B02", "PAYROLL  A01", "STOCK    C07"};
const char* const kSort1[] = {"BACKUP   N01", "PAYROLL  A01", "REPORTS  D03"};

// Packs the entries back to back without separators, so 4 entries give 48 bytes. It takes 12 bytes
// from each pointer without looking at the length, so sample strings have to be padded with
// blanks.
std::string Entries(const char* const* entries, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out.append(entries[i], kEntry);
    return out;
}

std::string MergeSample(HWND owner)
{
    WriteBytes("SORT0", Entries(kSort0, 4));
    WriteBytes("SORT1", Entries(kSort1, 3));
    // Two nodes hold 12 entries, enough for the 4 + 3 = 7 written even if the shared one is kept
    // twice. The vector must not grow later, since the next pointers address its elements.
    std::vector<RecordNode> chain(2);
    for (size_t i = 0; i < chain.size(); ++i) {
        std::memset(&chain[i], 0, sizeof chain[i]);
        chain[i].kind = 'j';
        std::memcpy(chain[i].record, "TL01", 4);
        chain[i].next = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
    }
    // The 1 is the number of the last file, not a count: MissingFileSample passes 2 for SORT0 to
    // SORT2.
    int result = MergeSortFiles(owner, &chain[0], 1, kPerNode, kEntry);
    std::string text = "MergeSortFiles(SORT0, SORT1) = " + std::to_string(result) + "\r\n";
    int n = 0;
    for (const RecordNode* node = &chain[0]; node; node = node->next) {
        for (int i = 0; i < kPerNode; ++i) {
            const char* entry = node->record + 4 + i * kEntry;
            // The nodes were zeroed before the merge, so a zero first byte is taken as the first
            // unused slot, and the jump leaves both loops.
            if (!entry[0])
                goto done;
            // An entry that fills its 12 bytes has no terminator, so the length needs this bound.
            text += "  entry " + std::to_string(++n) + ": " + std::string(entry, strnlen(entry, kEntry)) + "\r\n";
        }
    }
done:
    text += std::string("  SORT0 ") + (GetFileAttributesA("SORT0") == INVALID_FILE_ATTRIBUTES ? "deleted" : "kept") +
            ", SORT1 " + (GetFileAttributesA("SORT1") == INVALID_FILE_ATTRIBUTES ? "deleted" : "kept") + "\r\n";
    return text;
}

// Builds one record from a 4-byte prefix, two items of 2 + 2 + 32 bytes and 4 blanks: 4 + 36 + 36
// + 4 = 80. Width pads short arguments and precision cuts long ones, so the offsets hold for other
// texts too.
std::string HostRecord(const char* type1, const char* number1, const char* text1,
                       const char* type2, const char* number2, const char* text2)
{
    char record[81];
    std::snprintf(record, sizeof record, "SR01%2.2s%2.2s%-32.32s%2.2s%2.2s%-32.32s    ", type1, number1, text1, type2,
                  number2, text2);
    return std::string(record, 80);
}

std::string SrSample(HWND owner)
{
    WriteBytes("HOSTRECS.$", HostRecord("01", "01", "CALENDAR WORKDAYS", "01", "02", "CALENDAR HOLIDAYS") +
                                 HostRecord("02", "01", "CYCLE DAILY", "02", "02", "CYCLE MONTH END") +
                                 HostRecord("02", "03", "CYCLE WEEKLY", "  ", "  ", "") +
                                 HostRecord(" 3", "01", "PERSON OPERATOR", "3 ", "02", "PERSON PLANNER"));
    int result = BuildSRFile(owner, "HOSTRECS.$", "DEMO.SR");
    std::string sr = ReadBytes("DEMO.SR");
    std::string text = "BuildSRFile(HOSTRECS.$, DEMO.SR) = " + std::to_string(result) + ", " +
                       std::to_string(sr.size()) + " bytes\r\n";
    if (sr.size() >= 12) {
        DWORD slots[SR_INDEX_SLOTS];
        std::memcpy(slots, sr.data(), sizeof slots);
        text += "  index: " + std::to_string(slots[0]) + ", " + std::to_string(slots[1]) + ", " +
                std::to_string(slots[2]) + "\r\n";
        // Items follow the 12 index bytes, so the first is listed as @12. A trailing piece smaller
        // than an SRItem is not read.
        for (size_t at = 12; at + sizeof(SRItem) <= sr.size(); at += sizeof(SRItem)) {
            const SRItem* item = reinterpret_cast<const SRItem*>(sr.data() + at);
            text += "  @" + std::to_string(at) + " type " + std::to_string(item->type) + " number " +
                    std::to_string(item->number) + ": " + std::string(item->text, 32) + "\r\n";
        }
    }
    text += std::string("  HOSTRECS.$ ") +
            (GetFileAttributesA("HOSTRECS.$") == INVALID_FILE_ATTRIBUTES ? "deleted (matches *.$)" : "kept") + "\r\n";
    return text;
}

// A merge whose third file is missing: reported through the service library.
std::string MissingFileSample(HWND owner)
{
    WriteBytes("SORT0", Entries(kSort0, 4));
    WriteBytes("SORT1", Entries(kSort1, 3));
    // A leftover SORT2 would turn this into an ordinary merge.
    DeleteFileA("SORT2");
    RecordNode node;
    std::memset(&node, 0, sizeof node);
    node.kind = 'j';
    int result = MergeSortFiles(owner, &node, 2, kPerNode, kEntry);
    std::string text = "MergeSortFiles(SORT0..SORT2) without SORT2 = " + std::to_string(result) + "; SORT0 " +
                       (GetFileAttributesA("SORT0") == INVALID_FILE_ATTRIBUTES ? "deleted" : "kept") + "\r\n";
    // Comes after the attribute check, so the report shows what the merge did and not this
    // cleanup.
    DeleteFileA("SORT0");
    DeleteFileA("SORT1");
    return text;
}

// Runs the samples inside the scratch folder, so that the "*.$" sweep of
// BuildSRFile touches nothing else.
std::string RunSamples(HWND owner, bool withMissingFile)
{
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    CreateDirectoryA(kScratch, nullptr);
    // This return needs no restore because the directory has not changed. Later exits would: the
    // current directory belongs to the whole process.
    if (!SetCurrentDirectoryA(kScratch))
        return "cannot enter the scratch folder\r\n";
    std::string text = MergeSample(owner) + "\r\n" + SrSample(owner);
    if (withMissingFile)
        text += "\r\n" + MissingFileSample(owner);
    SetCurrentDirectoryA(previous);
    return text;
}

// The thread's message box, if one is open (the newest top-level window
// may be one of Wine's hidden helpers instead).
BOOL CALLBACK FindBox(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND OpenBox()
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

LRESULT CALLBACK ResultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first WM_SIZE arrives before the edit control exists; MoveWindow then fails without
    // effect, and ShowResult sizes the control itself.
    if (message == WM_SIZE) {
        MoveWindow(GetDlgItem(window, 10), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND ShowResult(HWND owner, const std::string& text)
{
    DemoWindowClass("KwilDemoMerge", ResultProc);
    HWND window = CreateWindowA("KwilDemoMerge", "Merge of sort files and SR file",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 70, 50, 560, 420, owner, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    RECT client;
    GetClientRect(window, &client);
    HWND edit = CreateWindowA("EDIT", text.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0,
                              client.right, client.bottom, window, reinterpret_cast<HMENU>(10),
                              GetModuleHandleA(nullptr), nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), TRUE);
    return window;
}

void OpenMerge(HWND owner)
{
    ShowResult(owner, RunSamples(owner, false));
    DemoSetStatus("Sort files merged, SR file built");
}

void TourMerge(DemoTour& tour)
{
    std::string suffix = tour.language() == KWIL_FRENCH ? "_fr" : "_en";
    std::string text;
    // The failure report of the missing file is the service library's box,
    // in the current language; capture it when it shows.
    DemoDriveModal({[&](HWND) {
                       if (HWND box = OpenBox()) {
                           tour.capture(box, "merge_missing_file" + suffix);
                           // Posted rather than sent, so the step returns before the box starts to
                           // close.
                           PostMessageA(box, WM_COMMAND, IDOK, 0);
                       }
                   }},
                   [&] { text = RunSamples(tour.mainWindow(), true); });
    tour.write("merge_and_sr" + suffix + ".txt", text);
    HWND window = ShowResult(tour.mainWindow(), text);
    tour.pump(200);
    tour.capture(window, "merge_and_sr" + suffix);
    DestroyWindow(window);
}

const DemoPage mergePage = {"&Merge sort files and SR file", OpenMerge, TourMerge};
DEMO_PAGE(mergePage);

} // namespace
