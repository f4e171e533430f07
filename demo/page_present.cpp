// Presentation helpers: a history list titled by GetHistoryTitle, the
// edit-request blocks of an event and a task in hex, the host text font of
// DefineFont (and BuildStatusWindowFont's, which is the same), and the raw
// host records of a list in the library's raw-record window. The text's
// colour is picked with MyGetAColor, and the text saved to a file named
// with GetAFileName.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "demo.h"
#include "kwil.h"
#include "modal_driver.h"

namespace {

// Shows a window whose read-only edit holds a report on the library's title, edit-block and font
// helpers, with buttons for raw records, text colour and saving. OpenPage creates the window, and
// WM_CREATE builds a Page, stores it in the window's user data and fills the report through
// PageText. PageProc passes later messages to handlers that work on that Page until WM_DESTROY
// frees it. The sample records are rebuilt into linked lists by MakeList whenever a helper needs
// one. Tour drives the same window through its button commands and writes out what it shows.
const char kClass[] = "KwilDemoPresent";
enum : int { IdText = 10, IdRaw = 11, IdColour = 12, IdSave = 13 };

// A chain of up to four host records.
struct SampleList {
    // The header and the next pointers address nodes inside the same object, so a copied
    // SampleList would still point into the original.
    RecordList header;
    RecordNode nodes[4];
};

// Pads short text with blanks and cuts it at 80 bytes, so sample strings need no exact length. No
// terminator is written.
void SetRecord(RecordNode& node, const std::string& text)
{
    std::memset(node.record, ' ', 80);
    std::memcpy(node.record, text.data(), text.size() < 80 ? text.size() : 80);
}

// A list of `count` history records of a record class; record i is text[i].
void MakeList(SampleList& list, unsigned char recordClass, const std::string* text, int count)
{
    // Clearing the whole struct lets one SampleList be reused for several lists. The count is not
    // checked and must stay within the four nodes; 0 gives a header whose first pointer is null.
    std::memset(&list, 0, sizeof list);
    for (int i = 0; i < count; ++i) {
        list.nodes[i].recordClass = recordClass;
        list.nodes[i].kind = 'x';
        SetRecord(list.nodes[i], text[i]);
        list.nodes[i].next = i + 1 < count ? &list.nodes[i + 1] : nullptr;
    }
    list.header.first = count ? &list.nodes[0] : nullptr;
}

// Host records: the prefix, the name from byte 5, run figures, and at byte 62
// the history kind of a system history.
std::string HistoryRecord(const char* prefix, const char* name, const char* figures, char kind)
{
    // The replacements keep the length at 80 because each covers as many characters as it inserts,
    // which for the prefix means exactly four. The name has bytes 5 to 29: the 25 characters of
    // the invoice name just fit, and a longer one would be overwritten by the figures at byte 30.
    std::string r(80, ' ');
    r.replace(0, 4, prefix);
    r.replace(5, std::strlen(name), name);
    r.replace(30, std::strlen(figures), figures);
    r[62] = kind;
    return r;
}

const std::string kPayroll[] = {
    HistoryRecord("H191", "PAYROLL", "2026-12-21 02:00 00:42", '7'),
    HistoryRecord("H191", "PAYROLL", "2026-12-22 02:00 00:39", '7'),
    HistoryRecord("H191", "PAYROLL", "2026-12-23 02:00 00:51", '7'),
};
const std::string kLastRun[] = {HistoryRecord("H192", "", "2026-12-23 all tasks  1432", '2')};
const std::string kInvoices[] = {
    HistoryRecord("H194", "INVOICE.BATCH.NIGHTLY.RUN", "2026-12-23 23:10 01:05", ' '),
    HistoryRecord("H194", "INVOICE.BATCH.NIGHTLY.RUN", "2026-12-24 23:10 00:58", ' '),
};
const std::string kEvent[] = {
    "E001EVENT.PAYROLL.DONE    2026-12-24 02:51 DONE                               ",
    "E002NOTIFY.ACCOUNTING     2026-12-24 02:52 SENT                               ",
};

// Prints rows of 16 bytes and folds runs of zero rows into one line. For 320 bytes with data in
// the first two rows, the 17 zero rows from 0020 on become "(272 zero bytes)" and row 0130
// follows.
std::string Hex(const unsigned char* p, int size)
{
    std::string out;
    int zeroRun = 0;
    for (int at = 0; at < size; at += 16) {
        int n = size - at < 16 ? size - at : 16;
        bool zero = true;
        for (int i = 0; i < n; ++i)
            zero = zero && p[at + i] == 0;
        // The last row fails the second test and is printed even when it is zero. That also makes
        // sure a pending run is reported before the loop ends.
        if (zero && at + 16 < size) {
            ++zeroRun;
            continue;
        }
        if (zeroRun) {
            out += "        (" + std::to_string(zeroRun * 16) + " zero bytes)\r\n";
            zeroRun = 0;
        }
        char line[100];
        int k = std::snprintf(line, sizeof line, "  %04X ", at);
        for (int i = 0; i < 16; ++i)
            k += std::snprintf(line + k, sizeof line - k, i < n ? "%02X " : "   ", p[at + i]);
        out += line;
        // Bytes outside printable ASCII become dots, so control characters can't break up the text
        // in the edit control.
        for (int i = 0; i < n; ++i)
            out += p[at + i] >= 0x20 && p[at + i] < 0x7F ? static_cast<char>(p[at + i]) : '.';
        out += "\r\n";
    }
    return out;
}

// Takes over the block: the handle is freed here and must not be used after the call. If locking
// fails the text is empty, but the block is still freed.
std::string BlockHex(HGLOBAL block)
{
    if (!block)
        return "  (no block)\r\n";
    // GlobalSize may report more than was requested when the block was allocated, so the dump can
    // run past the data's own length.
    SIZE_T size = GlobalSize(block);
    std::string out;
    if (auto* p = static_cast<const unsigned char*>(GlobalLock(block))) {
        out = Hex(p, static_cast<int>(size));
        GlobalUnlock(block);
    }
    GlobalFree(block);  // the caller's to free
    return out;
}

// The page's text: the titles, the two blocks, the font.
std::string PageText(const LOGFONTA& font, bool fontsAgree)
{
    SampleList list;
    std::string out = "The PAYROLL history, as the host sent it:\r\n";
    for (const std::string& r : kPayroll)
        out += "  " + r.substr(4, 40) + "\r\n";
    out += "\r\nHistory titles (GetHistoryTitle):\r\n";
    struct { const std::string* records; int count; unsigned char cls; } lists[] = {
        {kPayroll, 3, 191}, {kLastRun, 1, 192}, {kInvoices, 2, 194}};
    for (const auto& l : lists) {
        MakeList(list, l.cls, l.records, l.count);
        char title[KWIL_HISTORY_TITLE_SIZE] = "";
        int n = GetHistoryTitle(&list.header, title);
        out += "  class " + std::to_string(l.cls) + ": \"" + title + "\" (" + std::to_string(n) + ")\r\n";
    }
    // A count of 0 leaves the list without a first node. The preset text in the buffer shows
    // whether GetHistoryTitle writes to it in that case.
    MakeList(list, 191, kPayroll, 0);
    char none[KWIL_HISTORY_TITLE_SIZE] = "(untouched)";
    out += "  no first node: " + std::to_string(GetHistoryTitle(&list.header, none)) + ", " + none + "\r\n\r\n";

    // Refills the list used for the titles, so those have to be finished before this point.
    MakeList(list, 0, kEvent, 2);
    out += "BuildEditEventData, a list of two event records (802 at 320):\r\n" +
           BlockHex(BuildEditEventData(&list.header, nullptr));
    out += "\r\nBuildEditTaskData, from the name \"PAYROLL\" (801 at 640):\r\n" +
           BlockHex(BuildEditTaskData(nullptr, nullptr, "PAYROLL"));
    out += "\r\nDefineFont: \"" + std::string(font.lfFaceName) + "\" " + std::to_string(font.lfHeight) + " x " +
           std::to_string(font.lfWidth) + ", pitch and family 0x30; BuildStatusWindowFont the same: " +
           (fontsAgree ? "yes" : "NO") + "\r\n";
    return out;
}

// The page window: the text in the host font, and a button for the
// raw-record window.
struct Page {
    // Created in OnCreate and deleted in OnDestroy; the edit control and the raw-record window use
    // it in between.
    HFONT font = nullptr;
    std::string text;
    COLORREF colour = RGB(0, 0, 0);
    // Stays empty until a save has opened its file; Tour writes it out afterwards.
    std::string saved;  // where the text was saved
};

// Gives null before WM_CREATE has stored the page and again after WM_DESTROY has cleared it.
Page* PageOf(HWND window) { return reinterpret_cast<Page*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

LRESULT OnCreate(HWND window, const CREATESTRUCTA* cs)
{
    auto* page = new Page;
    // Stored before the child controls exist, so that messages they cause in the parent already
    // find the page.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
    LOGFONTA font, status;
    // Both structures are cleared first because memcmp below also compares the bytes behind the
    // end of the face name.
    std::memset(&font, 0, sizeof font);
    std::memset(&status, 0, sizeof status);
    DefineFont(&font);
    BuildStatusWindowFont(&status);
    page->font = CreateFontIndirectA(&font);
    page->text = PageText(font, std::memcmp(&font, &status, sizeof font) == 0);
    // Created with no size; the WM_SIZE that follows WM_CREATE lays out the text and the buttons.
    HWND text = CreateWindowA("EDIT", page->text.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | ES_MULTILINE | ES_READONLY, 8, 8, 0, 0,
                              window, reinterpret_cast<HMENU>(IdText), cs->hInstance, nullptr);
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(page->font), FALSE);
    const struct { const char* text; int id; } buttons[] = {
        {"Raw host records...", IdRaw}, {"Text colour...", IdColour}, {"Save as...", IdSave}};
    for (const auto& b : buttons)
        CreateWindowA("BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8, 0, 160, 26, window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), cs->hInstance, nullptr);
    return 0;
}

LRESULT OnSize(HWND window, int width, int height)
{
    // With a client height of 500 the text spans 8 to 458 and the buttons 466 to 492, which keeps
    // gaps of 8 pixels.
    MoveWindow(GetDlgItem(window, IdText), 8, 8, width - 16, height - 50, TRUE);
    // The position comes from the id, giving x = 8, 178 and 348, so the three button ids must stay
    // consecutive and in this order.
    for (int id : {IdRaw, IdColour, IdSave})
        MoveWindow(GetDlgItem(window, id), 8 + (id - IdRaw) * 170, height - 34, 160, 26, TRUE);
    return 0;
}

// The raw records of the payroll history in the library's window, owned
// by the page, so it goes before the page's font does.
SampleList g_raw;
BOOL ShowRaw(HWND window, Page* page)
{
    // The list is kept in static storage and so stays valid after this function returns, while the
    // window is still open.
    MakeList(g_raw, 191, kPayroll, 3);
    return ShowRMData(&g_raw.header, window, page->font, "Raw host records: PAYROLL history");
}

void OnRaw(HWND window, Page* page)
{
    DemoSetStatus(ShowRaw(window, page) ? "Raw-record window shown" : "Raw-record window not shown");
}

void OnColour(HWND window, Page* page)
{
    int chosen = 0;
    // The returned colour is stored in either case; chosen only selects the status text.
    page->colour = MyGetAColor(window, page->colour, &chosen);
    // Repainting makes the edit control ask for its colours again, and OnCtlColor then hands out
    // the new one.
    InvalidateRect(GetDlgItem(window, IdText), nullptr, TRUE);
    DemoSetStatus(chosen ? "Text colour chosen" : "Text colour kept");
}

void OnSave(HWND window, Page* page)
{
    char path[MAX_PATH] = "";
    if (!GetAFileName(window, path, sizeof path, "TXT", "Save the presentation text", 0))
        return;
    // Binary mode, because the text already has \r\n line ends and text mode would turn them into
    // \r\r\n.
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(page->text.data(), 1, page->text.size(), f);
        std::fclose(f);
        page->saved = path;
        DemoSetStatus(std::string("Saved as ") + path);
    }
}

// Looks at the control id alone. Notifications from the edit control match no case, and Tour can
// trigger a button with a bare WM_COMMAND.
LRESULT OnCommand(HWND window, Page* page, int id)
{
    switch (id) {
    case IdRaw: OnRaw(window, page); break;
    case IdColour: OnColour(window, page); break;
    case IdSave: OnSave(window, page); break;
    }
    return 0;
}

LRESULT OnCtlColor(Page* page, HDC dc)
{
    SetTextColor(dc, page->colour);
    // The background behind the characters has to match the returned brush, or the text would
    // stand in boxes of another colour. The brush belongs to the system and is not deleted.
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

LRESULT OnDestroy(HWND window, Page* page)
{
    // Cleared before the page is deleted, so messages that still arrive, such as WM_NCDESTROY, go
    // to the default procedure.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DeleteObject(page->font);
    delete page;
    return 0;
}

LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    Page* page = PageOf(window);
    if (!page)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: return OnSize(window, LOWORD(lParam), HIWORD(lParam));
    case WM_COMMAND: return OnCommand(window, page, LOWORD(wParam));
    // A read-only edit control asks with this message, not with WM_CTLCOLOREDIT.
    case WM_CTLCOLORSTATIC: return OnCtlColor(page, reinterpret_cast<HDC>(wParam));
    case WM_DESTROY: return OnDestroy(window, page);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window is titled like the client titles its history lists.
HWND OpenPage(HWND owner)
{
    if (!DemoWindowClass(kClass, PageProc))
        return nullptr;
    SampleList list;
    MakeList(list, 191, kPayroll, 3);
    // The preset is the window title if GetHistoryTitle leaves the buffer alone.
    char title[KWIL_HISTORY_TITLE_SIZE] = "History";
    GetHistoryTitle(&list.header, title);
    return CreateWindowA(kClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 60, 720, 560, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void Open(HWND mainWindow)
{
    OpenPage(mainWindow);
}

BOOL CALLBACK FindRaw(HWND window, LPARAM out)
{
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    // The raw-record window is looked for as a visible list box among the thread's top-level
    // windows; returning FALSE ends the search at the first match.
    if (lstrcmpiA(cls, "LISTBOX") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

// What the list box made of the height it was given: it keeps whole lines.
std::string RawWindowFigures(HWND page, HWND raw)
{
    TEXTMETRICA tm = {};
    HDC dc = GetDC(page);
    // The page font is selected so that the metrics describe it and not the DC's default font. The
    // old font goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, PageOf(page)->font);
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(page, dc);
    RECT r, client;
    GetWindowRect(raw, &r);
    GetClientRect(raw, &client);
    LRESULT item = SendMessageA(raw, LB_GETITEMHEIGHT, 0, 0);
    char text[300];
    // With a 16-pixel font and a 20-pixel caption the height asked is 20 + 8 * 16 = 148. A client
    // height of 112 would then count as 112 / 16 = 7 whole lines. An item height of 0 gives 0
    // instead of a division by zero.
    std::snprintf(text, sizeof text,
                  "font %ldx%ld; window %ld,%ld %ldx%ld; height asked %d (caption %d + 8 lines); client height %ld, "
                  "line height %ld: %ld whole lines\n",
                  tm.tmAveCharWidth, tm.tmHeight, r.left, r.top, r.right - r.left, r.bottom - r.top,
                  GetSystemMetrics(SM_CYCAPTION) + 8 * static_cast<int>(tm.tmHeight), GetSystemMetrics(SM_CYCAPTION),
                  client.bottom, static_cast<long>(item), item ? client.bottom / static_cast<long>(item) : 0L);
    return text;
}

void Tour(DemoTour& tour)
{
    const char* suffix = tour.language() == 2 ? "_fr" : "_en";
    HWND window = OpenPage(tour.mainWindow());
    if (!window)
        return;
    tour.pump(200);
    tour.write(std::string("present") + suffix + ".txt", PageOf(window)->text);
    // A dark blue picked in the colour chooser (its red, green and blue
    // fields), then the text saved under a typed name.
    DemoDriveModal({[](HWND d) {
                        TypeText(d, 706, "0");
                        TypeText(d, 707, "0");
                        TypeText(d, 708, "160");
                    },
                    [](HWND d) { PostClick(d, IDOK); }},
                   [&] { SendMessageA(window, WM_COMMAND, IdColour, 0); });
    // The name goes into the file name field (edt1; cmb13 in the Explorer style).
    DemoDriveModal({[&](HWND d) {
                        // The second character of the suffix tells the languages apart: "_fr" or
                        // "_en".
                        const char* name = suffix[1] == 'f' ? "present_fr" : "present_en";
                        SetDlgItemTextA(d, 0x480, name);
                        SetDlgItemTextA(d, 0x47C, name);
                    },
                    [](HWND d) { PostClick(d, IDOK); }},
                   [&] { SendMessageA(window, WM_COMMAND, IdSave, 0); });
    // Read after the dialog has closed, when OnSave has returned; without a save the file holds
    // just a line end.
    tour.write(std::string("present_saved") + suffix + ".txt", PageOf(window)->saved + "\n");
    tour.capture(window, std::string("history_list") + suffix);
    SendMessageA(window, WM_COMMAND, IdRaw, 0);
    HWND raw = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindRaw, reinterpret_cast<LPARAM>(&raw));
    if (raw) {
        tour.pump(200);
        tour.capture(raw, std::string("raw_records") + suffix);
        tour.write(std::string("raw_records") + suffix + ".txt", RawWindowFigures(window, raw));
        // Goes before the page window, whose font it was given.
        DestroyWindow(raw);
    }
    DestroyWindow(window);
}

const DemoPage kPresentPage = {"&Presentation helpers...", Open, Tour};
DEMO_PAGE(kPresentPage);

}  // namespace
