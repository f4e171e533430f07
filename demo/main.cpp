// The demo client: loads KWIL.DLL as the real client does and offers every
// feature through its menu. With --tour DIR it runs the scripted tour of
// every page in both languages, capturing pictures and texts into DIR.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo.h"
#include "hostenv.h"
#include "kwil.h"
#include "modal_driver.h"
#include "png_writer.h"

namespace {

// Pages add themselves to one list through RegisterDemoPage, as a rule before WinMain starts, and
// the Features menu, the painted overview and the tour all read that list. WinMain builds the main
// window from it, then either runs the message loop, where a menu command opens a page, or hands
// over to RunTour and exits. The current language is not stored here: it is set in and read back
// from KWIL.DLL. The Demo functions near the end serve the pages: status line, window classes,
// modal dialogs and the list of published requests.
enum : int {
    IdEnglish = 100,
    IdFrench = 101,
    IdQuit = 102,
    // The page at index i has command id 200 + i, so id 202 opens Pages()[2]. The range grows
    // upward with the number of pages, so fixed ids belong below it.
    IdPageBase = 200,
};

std::vector<DemoPage>& Pages()
{
    // Local to the function so that it exists at the first call: DEMO_PAGE registers from static
    // initialisers of other source files, whose order against this one is not defined.
    static std::vector<DemoPage> pages;
    return pages;
}

HWND g_main = nullptr;
// Null until WM_CREATE of the main window has run; DemoSetStatus drops text that comes earlier.
HWND g_status = nullptr;

void CheckLanguageMenu(HWND window)
{
    HMENU menu = GetMenu(window);
    // The radio group is the id range from IdEnglish to IdFrench, so no other command may take an
    // id between them. Any language but French ticks English.
    CheckMenuRadioItem(menu, IdEnglish, IdFrench, GetLanguage() == KWIL_FRENCH ? IdFrench : IdEnglish,
                       MF_BYCOMMAND);
}

// Reads the page list once, so a page registered after this call gets no menu item. The popups
// belong to the bar, and the bar to the window it is given to, which destroys them.
HMENU BuildMenu()
{
    HMENU bar = CreateMenu();
    HMENU language = CreatePopupMenu();
    AppendMenuA(language, MF_STRING, IdEnglish, "&English");
    AppendMenuA(language, MF_STRING, IdFrench, "&French");
    AppendMenuA(language, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(language, MF_STRING, IdQuit, "&Quit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(language), "&Library");
    HMENU features = CreatePopupMenu();
    for (size_t i = 0; i < Pages().size(); ++i)
        AppendMenuA(features, MF_STRING, IdPageBase + i, Pages()[i].menuText);
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(features), "&Features");
    return bar;
}

// The client area lists what the Features menu offers and the language.
void PaintOverview(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    std::string text = "KWIL.DLL loaded. Language: ";
    text += GetLanguage() == KWIL_FRENCH ? "French" : "English";
    text += " (Library menu).\n\nFeatures:\n";
    for (const DemoPage& page : Pages()) {
        // DT_NOPREFIX below would draw the menu's mnemonic marks as they are, so they are taken
        // out: "&Edit" is listed as "Edit".
        std::string name;
        for (const char* c = page.menuText; *c; ++c)
            if (*c != '&')
                name += *c;
        text += "    " + name + "\n";
    }
    RECT r;
    GetClientRect(window, &r);
    r.left += 16;
    r.top += 12;
    // Keeps the text clear of the status line, which covers the lowest 20 pixels.
    r.bottom -= 24;
    DrawTextA(dc, text.c_str(), -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Created without a size; WM_SIZE places it along the bottom edge.
        g_status = CreateWindowA("STATIC", "Ready", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP,
                                 0, 0, 0, 0, window, nullptr, nullptr, nullptr);
        SendMessageA(g_status, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        return 0;
    case WM_SIZE:
        MoveWindow(g_status, 0, HIWORD(lParam) - 20, LOWORD(lParam), 20, TRUE);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        PaintOverview(window);
        return 0;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IdEnglish || id == IdFrench) {
            // The library must switch first, since both the menu tick and the repaint ask
            // GetLanguage.
            SetLanguage(id == IdFrench ? KWIL_FRENCH : KWIL_ENGLISH);
            CheckLanguageMenu(window);
            InvalidateRect(window, nullptr, TRUE);
            DemoSetStatus(id == IdFrench ? "Language: French" : "Language: English");
        } else if (id == IdQuit) {
            DestroyWindow(window);
        } else if (id >= IdPageBase && id < IdPageBase + static_cast<int>(Pages().size())) {
            Pages()[id - IdPageBase].open(window);
        }
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class Tour : public DemoTour {
public:
    // CreateDirectoryA makes only the last folder of the path, so its parent must exist. A folder
    // that is already there is used as it is.
    explicit Tour(std::string dir) : dir_(std::move(dir)) { CreateDirectoryA(dir_.c_str(), nullptr); }

    // Copies the window's rectangle from the screen, so whatever lies over it would be in the
    // picture; hence it is raised, redrawn and given time to paint first. A dead handle or an
    // empty rectangle yields no picture.
    void capture(HWND window, const std::string& name) override
    {
        if (!IsWindow(window))
            return;
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump(250);
        RECT r;
        GetWindowRect(window, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        if (w <= 0 || h <= 0)
            return;
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height makes the rows run from top to bottom, the order in which the loop
        // below copies them.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        // GDI may still hold the BitBlt in its batch; it must be finished before the bits are read
        // directly.
        GdiFlush();
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        const uint8_t* px = static_cast<const uint8_t*>(bits);
        for (size_t i = 0; i < size_t(w) * h; ++i) {
            // The bitmap stores blue, green, red and an unused byte: 10, 20, 30, 0 becomes 30, 20,
            // 10.
            rgb[i * 3] = px[i * 4 + 2];
            rgb[i * 3 + 1] = px[i * 4 + 1];
            rgb[i * 3 + 2] = px[i * 4];
        }
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(mem, old);
        DeleteObject(dib);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        WritePng(dir_ + "\\" + name + ".png", w, h, rgb);
        log("picture " + name + ".png");
    }

    void write(const std::string& name, const std::string& text) override
    {
        FILE* f = std::fopen((dir_ + "\\" + name).c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        log("text " + name);
    }

    void pump(int ms) override
    {
        DWORD end = GetTickCount() + ms;
        MSG msg;
        // The signed difference survives the wrap of the tick count: with end at 0x10 and the
        // clock at 0xFFFFFFF0, 32 ms remain.
        while (static_cast<int>(end - GetTickCount()) > 0) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(10);
        }
    }

    HWND mainWindow() override { return g_main; }
    int language() override { return GetLanguage(); }

    void log(const std::string& line)
    {
        std::printf("tour: %s\n", line.c_str());
        std::fflush(stdout);
    }

private:
    std::string dir_;
};

int RunTour(const std::string& dir)
{
    Tour tour(dir);
    // Must come before the first page's tour, because calls made earlier are not counted.
    DemoWatchExports();
    for (int language : {KWIL_ENGLISH, KWIL_FRENCH}) {
        SetLanguage(language);
        CheckLanguageMenu(g_main);
        for (const DemoPage& page : Pages()) {
            if (!page.tour)
                continue;
            tour.log(std::string(language == KWIL_FRENCH ? "[fr] " : "[en] ") + page.menuText);
            page.tour(tour);
        }
    }
    SetLanguage(KWIL_ENGLISH);
    tour.capture(g_main, "main_window");
    // Which of the library's exports the tour reached, by the export table.
    std::string reached;
    for (const auto& e : DemoExportsReached()) {
        reached += (e.second ? "reached " : "missed ") + e.first + "\n";
        tour.log("export " + e.first + (e.second ? " reached" : " NOT reached"));
    }
    tour.write("exports.txt", reached);
    // Missed exports do not change the exit code; they show only in exports.txt and the log.
    return 0;
}

} // namespace

// The page is copied, but its menuText pointer is not followed, so the text must last as long as
// the program. The result gives DEMO_PAGE a value to initialise its variable with.
int RegisterDemoPage(const DemoPage& page)
{
    Pages().push_back(page);
    return static_cast<int>(Pages().size());
}

bool DemoWindowClass(const char* name, WNDPROC procedure, int background)
{
    HINSTANCE self = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // A name that is already registered keeps its first procedure and background; those of later
    // calls are ignored.
    if (GetClassInfoA(self, name, &wc))
        return true;
    wc.lpfnWndProc = procedure;
    wc.hInstance = self;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows takes a system colour as its index plus one, so that index 0 is not mistaken for a
    // missing brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

namespace {
std::vector<std::string>& PublishedRequests()
{
    static std::vector<std::string> requests;
    return requests;
}
} // namespace

void DemoPublishRequest(const std::string& request)
{
    PublishedRequests().push_back(request);
}

std::vector<std::string> DemoTakePublishedRequests()
{
    std::vector<std::string> out;
    // The swap hands over the whole list at once, so a second call straight after returns an empty
    // one.
    out.swap(PublishedRequests());
    return out;
}

void DemoSetStatus(const std::string& text)
{
    if (g_status)
        SetWindowTextA(g_status, text.c_str());
}

void DemoDriveModal(const std::vector<std::function<void(HWND)>>& steps, const std::function<void()>& run)
{
    ModalDriver driver;
    for (const auto& step : steps)
        driver.then(step);
    // Should a step leave the window open, cancel it so the tour goes on.
    for (int i = 0; i < 3; ++i)
        driver.then([](HWND window) { PostMessageA(window, WM_COMMAND, IDCANCEL, 0); });
    // Blocks while the modal window is open, so the steps have to be queued before it and the
    // driver must live until it returns.
    run();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    RegisterHostClasses();

    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "KwilDemo";
    RegisterClassA(&wc);

    g_main = CreateWindowA("KwilDemo", "Visual ORVA - KWIL.DLL demo", WS_OVERLAPPEDWINDOW, 20, 20, 640, 420,
                           nullptr, BuildMenu(), instance, nullptr);
    CheckLanguageMenu(g_main);
    ShowWindow(g_main, show);
    UpdateWindow(g_main);

    std::string args = commandLine ? commandLine : "";
    if (args.rfind("--tour", 0) == 0) {
        // Skips the six characters of "--tour" and one separator: "--tour out" gives "out", and
        // "--tour" alone gives "demo".
        std::string dir = args.size() > 7 ? args.substr(7) : "demo";
        int rc = RunTour(dir);
        DestroyWindow(g_main);
        return rc;
    }

    MSG msg;
    // Ends on WM_QUIT, which returns 0, and also on an error, which returns -1.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
