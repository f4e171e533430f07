// The request dialogs beside the monitor: the system history request of
// each host version (a first run that leaves SHISTORY.OLD, then the dialog
// reopened on the remembered entries, Browse choosing a real text file of
// the working folder), the command builder with a command composed, and the
// host information dialog on a connected record with real filter files.
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo.h"
#include "kwil.h"

namespace {

// Control ids the tour fills in.
enum {
    // The ids must equal those of the controls in the dialogs, since GetDlgItem returns null for
    // an id that has no control. The kHi ids are also printed into the host_info text, so changing
    // one changes that output.
    kShApplication = 750, kShStartDate = 751, kShStartTime = 752, kShEndDate = 753, kShEndTime = 754,
    kShTaskFile = 757, kShBrowse = 758, kShAverage = 759,
    kKojList = 900, kKojParameter = 902,
    kHiConnection = 405, kHiVersion = 403, kHiDateFormat = 401, kHiExecutive = 400, kHiDate = 409, kHiTime = 408,
    kHiDatabase = 410,
};

// Queues the command as if the control had sent it and returns at once. A sent command that opens
// a modal dialog would hold the calling step until that dialog closed.
void Post(HWND window, int id)
{
    PostMessageA(window, WM_COMMAND, id, reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

void SetField(HWND dialog, int id, const char* text)
{
    SetDlgItemTextA(dialog, id, text);
}

// Sends the text one character at a time, so the field handles each as a keystroke, which SetField
// does not do. The cast keeps characters above 0x7F from being sign-extended in wParam.
void Type(HWND dialog, int id, const char* text)
{
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    for (const char* c = text; *c; ++c)
        SendMessageA(field, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

// RDW_UPDATENOW paints the window and its children before the call returns, so a capture made
// straight afterwards shows the latest field contents.
void Redraw(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// A request shown with its control characters named.
std::string Visible(const char* text)
{
    // Only 0x01 and CR are replaced: 0x01, A, CR becomes <01>A<CR>. Other characters pass
    // unchanged, and reading stops at the first zero byte.
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c == '\x01')
            out += "<01>";
        else if (*c == '\r')
            out += "<CR>";
        else
            out += *c;
    }
    return out;
}

// Builds one fixed host, 25 December at 12:30, in which only the minor version varies. The two
// filter file names must match the files that TourHostInfo writes.
HostInfoRecord HostOfVersion(char minor)
{
    HostInfoRecord r = {};
    r.executive = '1';
    // Copies exactly ten characters and no terminator; any room after them in the field stays zero
    // from the initialiser above.
    std::memcpy(r.dateFormat, "MM/DD/YYYY", 10);
    r.versionMajor = '1';
    r.versionMinor = minor;
    r.year = 26;
    r.month = 12;
    r.day = 25;
    r.database = '0';
    r.hour = 12;
    r.minute = 30;
    std::strcpy(r.ddeTopic, "AFWIN");
    r.monitorFilterInUse = 1;
    std::strcpy(r.monitorFilterFile, "HOSTMON.FLT");
    r.taskFilterInUse = 1;
    std::strcpy(r.taskFilterFile, "HOSTTASK.FLT");
    return r;
}

void WriteBytes(const char* name, const std::string& bytes)
{
    // CREATE_ALWAYS empties an existing file, so a longer one from an earlier run leaves no tail.
    // If the file can't be opened, the function returns without a report.
    HANDLE f = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

// Each record is 18 bytes: a two-byte prefix and the name in 16 columns. LATE becomes the prefix,
// four letters and twelve blanks; a name longer than 16 characters is cut.
std::string FilterFile(const std::vector<const char*>& names)
{
    std::string bytes;
    for (const char* name : names) {
        std::string padded = name;
        padded.resize(16, ' ');
        // The length is given explicitly because the second prefix byte is zero, which would
        // otherwise end the string after one byte.
        bytes += std::string("\x01\x00", 2) + padded;
    }
    return bytes;
}

BOOL CALLBACK FindEdit(HWND child, LPARAM out)
{
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof cls);
    // EnumChildWindows also visits nested children. Returning FALSE ends the walk at the first
    // visible edit control, so hidden ones are passed over; if none matches, FileNameField returns
    // null.
    if (lstrcmpiA(cls, "Edit") == 0 && IsWindowVisible(child)) {
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
    }
    return TRUE;
}

// The open-file dialog's file name field, wherever it is nested.
HWND FileNameField(HWND box)
{
    HWND found = nullptr;
    EnumChildWindows(box, FindEdit, reinterpret_cast<LPARAM>(&found));
    return found;
}

// ----- System history ---------------------------------------------------------

void OpenHistory(HWND mainWindow)
{
    HostInfoRecord host = HostOfVersion('1');
    char request[SYSTEM_HISTORY_REQUEST_SIZE];
    // The buffer is not initialised, so it is read only when the call reports a non-zero length.
    if (GetSystemHistoryCommand(mainWindow, request, &host, 0))
        DemoSetStatus("System history request: [" + Visible(request) + "]");
    else
        DemoSetStatus("System history request cancelled");
}

void TourHistory(DemoTour& tour)
{
    const std::string lang = tour.language() == KWIL_FRENCH ? "_fr" : "_en";
    // Removed once, ahead of the loop, so the 1.0 dialog opens without entries from an earlier
    // tour. Nothing here removes what the 1.0 pass leaves before the 1.1 pass begins.
    DeleteFileA("SHISTORY.OLD");
    WriteBytes("TASKS.TXT", "PAY01\r\nPAY02\r\nBILL10\r\n");
    std::string texts;
    // Version 1.0 runs two steps, fill in and accept, with an application typed. Version 1.1 runs
    // five, because the Browse button, the file box and the average come between them.
    for (char minor : {'0', '1'}) {
        const std::string name = std::string("history_1") + minor + lang;
        HostInfoRecord host = HostOfVersion(minor);
        char request[SYSTEM_HISTORY_REQUEST_SIZE] = {};
        int length = 0;
        std::vector<std::function<void(HWND)>> steps = {[&](HWND d) {
            SetField(d, kShStartDate, "2026-12-24");
            SetField(d, kShStartTime, "08:00");
            SetField(d, kShEndDate, "2026-12-25");
            SetField(d, kShEndTime, "08:30");
            if (minor == '0')
                Type(d, kShApplication, "payroll");
        }};
        if (minor == '1') {
            steps.push_back([](HWND d) { Post(d, kShBrowse); });
            steps.push_back([&](HWND box) {
                tour.capture(box, "history_browse" + lang);
                HWND field = FileNameField(box);
                if (field)
                    SetWindowTextA(field, "TASKS.TXT");
                // Posted even when no name field was found, so the box still gets an answer.
                Post(box, IDOK);
            });
            steps.push_back([](HWND d) { Type(d, kShAverage, "12"); });
        }
        steps.push_back([&, name](HWND d) {
            Redraw(d);
            tour.capture(d, name);
            Post(d, IDOK);
        });
        DemoDriveModal(steps, [&] { length = GetSystemHistoryCommand(tour.mainWindow(), request, &host, 0); });
        // Composed before the dialog is reopened, because the second call is handed the same
        // request buffer.
        texts += "version 1." + std::string(1, minor) + ", first run: " +
                 (length ? "[" + Visible(request) + "] (" + std::to_string(length) + " characters)" : "(no request)") +
                 "\n";
        // Reopened: the remembered entries, the end today and now.
        DemoDriveModal({[&, name](HWND d) {
                           Redraw(d);
                           tour.capture(d, name + "_reopened");
                           Post(d, IDCANCEL);
                       }},
                       [&] { GetSystemHistoryCommand(tour.mainWindow(), request, &host, 0); });
    }
    tour.write("history" + lang + ".txt", texts);
}

// ----- Command builder ---------------------------------------------------------------

void OpenBuilder(HWND mainWindow)
{
    char command[KOJ_COMMAND_SIZE];
    if (KOJAid(mainWindow, command, 0))
        DemoSetStatus("Command: [" + std::string(command) + "]");
    else
        DemoSetStatus("No command");
}

void TourBuilder(DemoTour& tour)
{
    const std::string lang = tour.language() == KWIL_FRENCH ? "_fr" : "_en";
    char command[KOJ_COMMAND_SIZE] = {};
    int result = 0;
    DemoDriveModal(
        {
            [](HWND d) {
                // "DELETE a task": the entry whose list id is 2202.
                HWND list = GetDlgItem(d, kKojList);
                int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
                // The entry is found by its item data, so its position in the list does not
                // matter.
                for (int i = 0; i < count; ++i)
                    if (SendMessageA(list, LB_GETITEMDATA, i, 0) == 2202)
                        SendMessageA(list, LB_SETCURSEL, i, 0);
                // LB_SETCURSEL sends no notification to the parent, so the selection change is
                // reported by hand; otherwise the builder would not hear of it.
                SendMessageA(d, WM_COMMAND, MAKEWPARAM(kKojList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
                Post(d, IDOK); // no parameter yet: the builder asks for one
            },
            [&](HWND box) {
                tour.capture(box, "builder_parameter" + lang);
                Post(box, IDOK);
            },
            [&](HWND d) {
                // Typed with two leading blanks and in lower case; the text file written at the
                // end shows what the builder made of them.
                Type(d, kKojParameter, "  pay01");
                Redraw(d);
                tour.capture(d, "builder" + lang);
                Post(d, IDOK);
            },
        },
        [&] { result = KOJAid(tour.mainWindow(), command, 0); });
    tour.write("builder" + lang + ".txt", result ? "[" + std::string(command) + "]\n" : "(no command)\n");
}

// ----- Host information -----------------------------------------------------------------

void OpenHostInfo(HWND mainWindow)
{
    HostInfoRecord host = HostOfVersion('1');
    DisplayHostInfo(mainWindow, &host);
}

void TourHostInfo(DemoTour& tour)
{
    const std::string lang = tour.language() == KWIL_FRENCH ? "_fr" : "_en";
    // Both files must exist before the dialog opens, as the host record refers to them by name.
    // They come to 54 and 36 bytes, three and two records of 18.
    WriteBytes("HOSTMON.FLT", FilterFile({"PAYROLL", "BILLING", "NIGHTLY"}));
    WriteBytes("HOSTTASK.FLT", FilterFile({"ABENDS", "LATE"}));
    HostInfoRecord host = HostOfVersion('1');
    std::string shown;
    DemoDriveModal({[&](HWND d) {
                       Redraw(d);
                       tour.capture(d, "host_info" + lang);
                       for (int id : {kHiConnection, kHiVersion, kHiDateFormat, kHiExecutive, kHiDate, kHiTime,
                                      kHiDatabase}) {
                           // Cleared for each id, so a control that is absent gives an empty line
                           // instead of the previous field's text. Longer texts are cut at 255
                           // characters.
                           char text[256] = {};
                           GetDlgItemTextA(d, id, text, sizeof text);
                           shown += std::to_string(id) + ": " + text + "\n";
                       }
                       Post(d, IDOK);
                   }},
                   [&] { DisplayHostInfo(tour.mainWindow(), &host); });
    tour.write("host_info" + lang + ".txt", shown);
}

// A page joins a caption to two functions: the Open one runs the dialog for a user, with no
// scripted steps, and the Tour one drives it and writes captures and text.
const DemoPage kHistoryPage = {"System history...", OpenHistory, TourHistory};
DEMO_PAGE(kHistoryPage);
const DemoPage kBuilderPage = {"Command builder...", OpenBuilder, TourBuilder};
DEMO_PAGE(kBuilderPage);
const DemoPage kHostInfoPage = {"Host information...", OpenHostInfo, TourHostInfo};
DEMO_PAGE(kHostInfoPage);

} // namespace
