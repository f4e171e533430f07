// The settings dialogs and the two tool windows: the monitor's colours, font
// and update pause (a colour chosen through the platform's chooser), the
// monitor and task filter lists on their files with the changed flags, the
// history chart defaults before and after OK, and the transmit-queue and
// update windows of classes that the demo registers as the client does,
// opened at a saved place and from one off the screen.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "demo.h"
#include "kwil.h"

namespace {

// ----- The client's records -------------------------------------------------

MonitorSettings g_monitor;
// These records are shared by the Open and Tour functions and must be filled by InitRecords before
// use. The Open functions let the dialogs edit them directly; the tours hand over copies.
FilterSettings g_filters;
HistoryChartSettings g_chart;
// Passed by pointer to the window functions, so a place changed through that pointer is still
// there at the next opening.
PlacementRect g_txPlace = {660, 60, 300, 220};
PlacementRect g_updatePlace = {660, 300, 340, 200};

// Fills the records on the first call only. Later calls return at once, so settings saved in a
// dialog survive when another page is opened.
void InitRecords()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Zeroing first gives every field not set below a known value, for example autoCenter, the
    // font quality and the changed flag, all of which are printed later.
    std::memset(&g_monitor, 0, sizeof g_monitor);
    g_monitor.displayMode = 400;
    g_monitor.updateInterval = 15;
    g_monitor.includeTitles = 1;
    const COLORREF backgrounds[4] = {RGB(192, 192, 192), RGB(255, 255, 160), RGB(0, 128, 0), RGB(0, 0, 128)};
    const COLORREF texts[6] = {RGB(0, 0, 0), RGB(128, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(160, 255, 160), RGB(255, 120, 120)};
    // The sizes come from the local arrays, four and six colours, so the record's arrays must hold
    // at least that many.
    std::memcpy(g_monitor.background, backgrounds, sizeof backgrounds);
    std::memcpy(g_monitor.text, texts, sizeof texts);
    // A negative height asks for a character height of 12 units; a positive one would mean the
    // cell height, which includes internal leading.
    g_monitor.font.lfHeight = -12;
    g_monitor.font.lfWeight = FW_NORMAL;
    std::strcpy(g_monitor.font.lfFaceName, "Tahoma");
    std::strcpy(g_monitor.monitorFilterFile, "MONITOR.FLT");
    std::memset(&g_filters, 0, sizeof g_filters);
    g_filters.useForTaskLists = 1;
    std::strcpy(g_filters.taskFilterFile, "TASK.FLT");
    std::memset(&g_chart, 0, sizeof g_chart);
    g_chart.code = 1;
    // The bits combine to 0x03 here and to 0xC5 in listColumnsA below, which is how ChartText
    // prints them.
    g_chart.chartContent = 0x02 | 0x01;
    g_chart.maxDivisions = 10;
    g_chart.sortColumn = 101;
    g_chart.sortOrder = 110;
    g_chart.listColumnsA = 0x40 | 0x01 | 0x04 | 0x80;
    g_chart.listColumnsB = 0x01;
}

// A COLORREF keeps red in its lowest byte, so the digits read blue, green, red: RGB(128, 0, 0)
// gives 000080 and RGB(0, 0, 128) gives 800000.
std::string Hex(COLORREF c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
    return text;
}

// Reads the colours and settings from g_monitor, not from a parameter, so a caller that wants
// another record printed must put it there first.
std::string MonitorText(int result)
{
    std::string s = "result " + std::to_string(result) + "\n";
    s += "display mode " + std::to_string(g_monitor.displayMode) + ", interval " +
         std::to_string(g_monitor.updateInterval) + ", titles " + std::to_string(g_monitor.includeTitles) +
         ", auto center " + std::to_string(g_monitor.autoCenter) + "\n";
    s += "backgrounds";
    for (COLORREF c : g_monitor.background)
        s += " " + Hex(c);
    s += "\ntexts";
    for (COLORREF c : g_monitor.text)
        s += " " + Hex(c);
    s += "\nfont " + std::string(g_monitor.font.lfFaceName) + " height " + std::to_string(g_monitor.font.lfHeight) +
         " quality " + std::to_string(g_monitor.font.lfQuality) + "\n";
    return s;
}

// Shows a filter file as bracketed 18-byte records, reading at most 256 bytes. A file of 54 bytes
// gives three brackets; a shorter last piece is shown at its own length.
std::string FileText(const char* name)
{
    std::string s;
    // Binary mode keeps the bytes as stored; translated line ends could shift the 18-byte
    // boundaries.
    FILE* f = std::fopen(name, "rb");
    if (!f)
        return "(no file)";
    char buf[256];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    for (size_t i = 0; i < n; i += 18)
        s += "[" + std::string(buf + i, n - i < 18 ? n - i : 18) + "]";
    return s.empty() ? "(empty)" : s;
}

// Takes flags and file names from the two global records and reads the files at the moment of the
// call, so it must run after the dialog has finished and with the edited records in place.
std::string FilterText(int result)
{
    return "result " + std::to_string(result) + "\nmonitor filters changed " +
           std::to_string(g_monitor.monitorFiltersChanged) + ": " + FileText(g_monitor.monitorFilterFile) +
           "\ntask filters changed " + std::to_string(g_filters.taskFiltersChanged) + ": " +
           FileText(g_filters.taskFilterFile) + "\nuse for task lists " + std::to_string(g_filters.useForTaskLists) +
           ", event lists " + std::to_string(g_filters.useForEventLists) + ", system histories " +
           std::to_string(g_filters.useForSystemHistories) + "\n";
}

// Works on the record it is given, so TourChart can print its copy before and after the dialog
// without touching g_chart.
std::string ChartText(const HistoryChartSettings& c)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "flag %lu code %lu content 0x%02lX divisions %ld sort %lu order %lu values %lu columns A 0x%02X "
                  "B 0x%02X\n",
                  static_cast<unsigned long>(c.flag), static_cast<unsigned long>(c.code),
                  static_cast<unsigned long>(c.chartContent), static_cast<long>(c.maxDivisions),
                  static_cast<unsigned long>(c.sortColumn), static_cast<unsigned long>(c.sortOrder),
                  static_cast<unsigned long>(c.showValues), c.listColumnsA, c.listColumnsB);
    return text;
}

// ----- What the tour does in the dialogs ---------------------------------------

void Click(HWND d, int id) { SendMessageA(GetDlgItem(d, id), BM_CLICK, 0, 0); }
// Queued, whereas Click waits until the control has handled the press. Use this one for commands
// that close the dialog or open another, so the running step can return first.
void PostCommand(HWND d, int id) { PostMessageA(d, WM_COMMAND, id, reinterpret_cast<LPARAM>(GetDlgItem(d, id))); }
void Repaint(HWND d) { RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW); }

void ComboKeys(HWND d, int combo, const char* text)
{
    // A combo box keeps its text in a child edit control, so the keystrokes have to go to that
    // child and not to the combo itself.
    HWND edit = FindWindowExA(GetDlgItem(d, combo), nullptr, "Edit", nullptr);
    SetFocus(edit);
    for (const char* c = text; *c; ++c)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

// Writes 18-byte records: two prefix characters, then the name padded with blanks. AUDIT becomes
// 01AUDIT and eleven blanks. A name must have at most 16 characters, because the copy below does
// not check its length.
void WriteFilterFile(const char* name, const char* const* names, int count)
{
    FILE* f = std::fopen(name, "wb");
    if (!f)
        return;
    for (int i = 0; i < count; ++i) {
        char record[18];
        std::memset(record, ' ', sizeof record);
        record[0] = '0';
        record[1] = '1';
        std::memcpy(record + 2, names[i], std::strlen(names[i]));
        std::fwrite(record, 1, sizeof record, f);
    }
    std::fclose(f);
}

// ----- Monitor setup ------------------------------------------------------------

void OpenMonitor(HWND main)
{
    InitRecords();
    DemoSetStatus(SetupMonitor(main, &g_monitor) ? "Monitor setup saved" : "Monitor setup cancelled");
}

void TourMonitor(DemoTour& tour)
{
    InitRecords();
    const std::string lang = tour.language() == 2 ? "_fr" : "_en";
    // The dialog edits this copy, so g_monitor stays as it was for the next language and for the
    // user.
    MonitorSettings record = g_monitor;
    int result = 0;
    DemoDriveModal(
        {
            [&](HWND d) {
                Repaint(d);
                tour.capture(d, "setup_monitor" + lang);
                // Posted because the colour chooser is modal: a sent command would not return
                // until the chooser closed, and this step would hold up the next.
                PostCommand(d, 504); // a new background for the terminations
            },
            [&](HWND chooser) {
                Click(chooser, 719); // "Define Custom Colors": the colour's fields show
                // Red 128, green 0 and blue 128, a colour that Hex writes as 800080.
                SetDlgItemTextA(chooser, 706, "128");
                SetDlgItemTextA(chooser, 707, "0");
                SetDlgItemTextA(chooser, 708, "128");
                Repaint(chooser);
                tour.capture(chooser, "setup_monitor_colour" + lang);
                PostCommand(chooser, IDOK);
            },
            [&](HWND d) {
                // Emptied first so the digits do not join the old interval, then typed as
                // keystrokes so that the field's own handling of each character runs.
                SetDlgItemTextA(d, 402, "");
                SetFocus(GetDlgItem(d, 402));
                for (const char* c = "7x5"; *c; ++c) // the letter does not stay; 75 shows 60
                    SendMessageA(GetDlgItem(d, 402), WM_CHAR, static_cast<unsigned char>(*c), 1);
                Click(d, 401);
                Repaint(d);
                tour.capture(d, "setup_monitor_chosen" + lang);
                PostCommand(d, IDOK);
            },
        },
        [&] { result = SetupMonitor(tour.mainWindow(), &record); });
    // MonitorText reads the global, so the edited copy is swapped in just for the writing and the
    // saved record is put back afterwards.
    MonitorSettings kept = g_monitor;
    g_monitor = record;
    tour.write("setup_monitor" + lang + ".txt", MonitorText(result));
    g_monitor = kept; // the other language starts from the same record
}

// ----- Filter setup -------------------------------------------------------------

void OpenFilters(HWND main)
{
    InitRecords();
    DemoSetStatus(SetupFilters(main, &g_monitor, &g_filters) ? "Filters saved" : "Filters cancelled");
}

void TourFilters(DemoTour& tour)
{
    InitRecords();
    const std::string lang = tour.language() == 2 ? "_fr" : "_en";
    const char* const monitorNames[] = {"PAYROLL", "BACKUP", "NIGHTLY"};
    const char* const taskNames[] = {"BILLING", "AUDIT"};
    // Both files are rewritten on every tour, so names added or deleted in one language do not
    // carry over to the other.
    WriteFilterFile(g_monitor.monitorFilterFile, monitorNames, 3);
    WriteFilterFile(g_filters.taskFilterFile, taskNames, 2);
    MonitorSettings monitor = g_monitor;
    FilterSettings filters = g_filters;
    // Cleared in the copies, so a flag found set afterwards was set by this run of the dialog.
    monitor.monitorFiltersChanged = 0;
    filters.taskFiltersChanged = 0;
    // Read before the dialog runs, to stand beside the contents that FilterText reads afterwards.
    std::string before = "before: monitor " + FileText(monitor.monitorFilterFile) + "\n        task    " +
                         FileText(filters.taskFilterFile) + "\n";
    int result = 0;
    DemoDriveModal(
        {
            [&](HWND d) {
                Repaint(d);
                tour.capture(d, "filters_setup" + lang);
                ComboKeys(d, 400, "weekly");
                PostCommand(d, IDOK); // adds WEEKLY, the dialog stays open
            },
            [&](HWND d) {
                // A double click on BACKUP deletes it.
                SendDlgItemMessageA(d, 400, CB_SETCURSEL, 0, 0);
                // CB_SETCURSEL sends no notification, so the double click is reported by hand.
                // Entry 0 is BACKUP only while the list is sorted: the file itself begins with
                // PAYROLL.
                SendMessageA(d, WM_COMMAND, MAKEWPARAM(400, CBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(d, 400)));
                // A name pasted with a blank in it: the blank ends it.
                HWND edit = FindWindowExA(GetDlgItem(d, 401), nullptr, "Edit", nullptr);
                SetFocus(edit);
                // Inserts the whole string at once, as a paste does, without a WM_CHAR for each
                // letter, so it takes a different path from ComboKeys.
                SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("payroll run"));
                Click(d, 406);
                Repaint(d);
                tour.capture(d, "filters_setup_edited" + lang);
                PostCommand(d, IDOK); // adds PAYROLL to the task filters
            },
            [&](HWND d) {
                Repaint(d);
                tour.capture(d, "filters_setup_added" + lang);
                PostCommand(d, IDOK); // both fields empty: saved
            },
        },
        [&] { result = SetupFilters(tour.mainWindow(), &monitor, &filters); });
    // Both globals are swapped for the edited copies because FilterText reads them, then restored
    // so the next tour starts from the same records.
    MonitorSettings keptM = g_monitor;
    FilterSettings keptF = g_filters;
    g_monitor = monitor;
    g_filters = filters;
    tour.write("filters_setup" + lang + ".txt", before + FilterText(result));
    g_monitor = keptM;
    g_filters = keptF;
}

// ----- History chart ------------------------------------------------------------

void OpenChart(HWND main)
{
    InitRecords();
    DemoSetStatus(ChangeHistoryChart(main, &g_chart) ? "History chart defaults saved" : "History chart cancelled");
}

void TourChart(DemoTour& tour)
{
    InitRecords();
    const std::string lang = tour.language() == 2 ? "_fr" : "_en";
    HistoryChartSettings record = g_chart;
    // Turned into text now, because the dialog changes the same record through its pointer.
    const std::string before = "before: " + ChartText(record);
    int result = 0;
    DemoDriveModal(
        {
            [&](HWND d) {
                Repaint(d);
                tour.capture(d, "set_chart" + lang);
                Click(d, 488);  // time scale by schedule date
                Click(d, 483);  // CPU time too
                Click(d, 105);  // sort by memory
                Click(d, 109);  // ascending
                Click(d, 602);  // show values
                Click(d, 712);  // the memory column
                // Cleared before typing; otherwise the new digits would be added to the present
                // value, which starts at 10.
                SetDlgItemTextA(d, 490, "");
                SetFocus(GetDlgItem(d, 490));
                for (const char* c = "250"; *c; ++c) // above 100 shows 100
                    SendMessageA(GetDlgItem(d, 490), WM_CHAR, static_cast<unsigned char>(*c), 1);
                Repaint(d);
                tour.capture(d, "set_chart_changed" + lang);
                PostCommand(d, IDOK);
            },
        },
        [&] { result = ChangeHistoryChart(tour.mainWindow(), &record); });
    tour.write("set_chart" + lang + ".txt", before + "result " + std::to_string(result) + "\nafter:  " + ChartText(record));
}

// ----- The tool windows -----------------------------------------------------------

LRESULT CALLBACK ToolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One procedure serves both window classes and picks its sample text by class name: TX_QUE
    // gets the queue lines, any other class the update lines.
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        char cls[16] = {};
        GetClassNameA(window, cls, sizeof cls);
        const bool tx = std::strcmp(cls, "TX_QUE") == 0;
        const char* lines = tx ? "Sent: TL PAYROLL\r\n Waiting: HI BACKUP\r\n Waiting: V NIGHTLY"
                               : "ADDING A TASK  PAYROLL\r\nCHANGING AN EVENT  EOD\r\nOK";
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        // Keeps the text from filling its own background, so the window's background shows behind
        // the letters.
        SetBkMode(dc, TRANSPARENT);
        r.left += 8;
        r.top += 6;
        // The length -1 means the text ends at its zero byte. Without DT_SINGLELINE each CR LF
        // pair breaks the line, giving three lines in either window.
        DrawTextA(dc, lines, -1, &r, DT_LEFT | DT_TOP);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The client registers both classes under its own instance.
void RegisterToolClasses()
{
    // OpenTools and TourTools both call this before creating a window, since a window of an
    // unregistered class cannot be created.
    DemoWindowClass("TX_QUE", ToolProc, COLOR_WINDOW);
    DemoWindowClass("UPDATE", ToolProc, COLOR_WINDOW);
}

// Puts the place asked for beside the place held afterwards, each as left,top widthxheight. The
// update window's line thus starts from 3000,2200 340x200. A null window adds a note that it was
// not created.
std::string PlaceText(const char* what, const PlacementRect& before, const PlacementRect& after, HWND window)
{
    char text[200];
    std::snprintf(text, sizeof text, "%s: %ld,%ld %ldx%ld -> %ld,%ld %ldx%ld%s\n", what,
                  static_cast<long>(before.left), static_cast<long>(before.top), static_cast<long>(before.width),
                  static_cast<long>(before.height), static_cast<long>(after.left), static_cast<long>(after.top),
                  static_cast<long>(after.width), static_cast<long>(after.height), window ? "" : " (not created)");
    return text;
}

void OpenTools(HWND main)
{
    RegisterToolClasses();
    HWND tx = CreateTxQueWindow(main, &g_txPlace);
    HWND update = CreateUpdateWindow(main, &g_updatePlace);
    // Success is reported only when both handles are non-null; if just one window was created, it
    // stays open under the failure message.
    DemoSetStatus(tx && update ? "Transmit queue and update windows opened" : "A tool window could not be opened");
}

void TourTools(DemoTour& tour)
{
    RegisterToolClasses();
    const std::string lang = tour.language() == 2 ? "_fr" : "_en";
    std::string log;
    // At the saved place.
    PlacementRect tx = {700, 80, 300, 180}, txBefore = tx;
    HWND txWindow = CreateTxQueWindow(tour.mainWindow(), &tx);
    // The copy taken before the call is needed for comparison, as the window function receives the
    // address of tx and can change it.
    log += PlaceText("transmit queue, saved place", txBefore, tx, txWindow);
    // Remembered from a larger screen: far off this one, so recentred.
    PlacementRect update = {3000, 2200, 340, 200}, updateBefore = update;
    HWND updateWindow = CreateUpdateWindow(tour.mainWindow(), &update);
    log += PlaceText("update window, off the screen", updateBefore, update, updateWindow);
    // These windows are not modal, so no steps drive them. Their painting arrives as messages,
    // which have to be handled before the captures are taken.
    tour.pump(300);
    tour.capture(txWindow, "tx_queue" + lang);
    tour.capture(updateWindow, "update_window" + lang);
    // Destroyed only after both captures, so the tour in the other language opens its own pair
    // with nothing left behind.
    DestroyWindow(txWindow);
    DestroyWindow(updateWindow);
    tour.write("tool_windows" + lang + ".txt", log);
}

// The Open functions here work on the global records, so what a user saves lasts for the session,
// while the tours leave those records as they found them.
const DemoPage kMonitorSetupPage = {"Monitor setup...", OpenMonitor, TourMonitor};
const DemoPage kFiltersPage = {"Filter setup...", OpenFilters, TourFilters};
const DemoPage kChartPage = {"History chart settings...", OpenChart, TourChart};
const DemoPage kToolsPage = {"Transmit queue and update windows", OpenTools, TourTools};
DEMO_PAGE(kMonitorSetupPage);
DEMO_PAGE(kFiltersPage);
DEMO_PAGE(kChartPage);
DEMO_PAGE(kToolsPage);

} // namespace
