// The demo client's page contract. Each feature of the library gets a page:
// a file demo/page_<name>.cpp that defines a DemoPage and registers it with
// DEMO_PAGE. The main window lists the pages in its menu; without a display
// the scripted tour runs every page's tour step in both languages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class DemoTour {
public:
    virtual ~DemoTour() = default;
    // Saves what the window shows on screen as build/demo/<name>.png.
    virtual void capture(HWND window, const std::string& name) = 0;
    // Writes a text file build/demo/<name> (for example a composed request).
    virtual void write(const std::string& name, const std::string& text) = 0;
    // Lets windows paint: runs the message loop for about ms milliseconds.
    virtual void pump(int ms) = 0;
    // The demo's main window (parent for dialogs and child windows).
    virtual HWND mainWindow() = 0;
    // Current language of the tour step: 1 English, 2 French (already set).
    virtual int language() = 0;
};

struct DemoPage {
    const char* menuText;              // English menu text
    void (*open)(HWND mainWindow);     // interactive: opens the page or dialog
    void (*tour)(DemoTour& tour);      // headless: drives it, captures, writes
};

int RegisterDemoPage(const DemoPage& page);
#define DEMO_PAGE(var) static const int var##_registered = RegisterDemoPage(var)

// Registers a window class of the demo program once (arrow cursor, the given
// system colour as background); true when it is registered.
bool DemoWindowClass(const char* name, WNDPROC procedure, int background = COLOR_BTNFACE);

// The status line of the main window (shows the last request or result).
void DemoSetStatus(const std::string& text);

// Runs steps against the modal window (dialog or message box) this thread
// opens next, one step per timer tick, while `run` opens it; returns when run
// returns. Used by tour steps to fill, capture and confirm modal dialogs.
void DemoDriveModal(const std::vector<std::function<void(HWND)>>& steps,
                    const std::function<void()>& run);

// Requests that pages composed (a monitor request, a history request, a
// command), for the terminal page to send to the emulator.
void DemoPublishRequest(const std::string& request);
// The requests published so far; taking them empties the list.
std::vector<std::string> DemoTakePublishedRequests();

// Watches which exports of KWIL.DLL the demo reaches from here on: calls
// through the demo's import table, and the library's window and dialog
// procedures the system calls for the demo's windows.
void DemoWatchExports();
// Every export of the loaded library's table, in its order, and whether it
// was reached.
std::vector<std::pair<std::string, bool>> DemoExportsReached();
