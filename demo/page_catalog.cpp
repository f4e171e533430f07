// Catalog browser: any catalog id in both languages; and a template message
// shown through the service library.
#include <windows.h>

#include <cstdio>
#include <string>

#include "demo.h"
#include "kwil.h"

namespace {

// Shows a catalog entry in two languages at once, and a template message in a box. ShowEntry takes
// the id from the number field, LoadIn fetches the text under a temporary language switch, and
// Visible adapts its line ends for an edit control. OpenBrowser and the Show button both go
// through ShowEntry, so the number field is where the id comes from. The tours drive the same
// functions without a user and save texts and captures.
enum : int { IdNumber = 10, IdShow = 11, IdEnglishText = 12, IdFrenchText = 13 };

// Catalog texts carry \r\n and lone \r; show them on separate lines.
std::string Visible(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        // The pair is tested first and skipped as one, so "a\r\nb\rc" gives two line breaks, not
        // three. Reading p[1] stays inside the string, since at worst it is the terminating zero.
        if (*p == '\r' && p[1] == '\n') {
            out += "\r\n";
            ++p;
        } else if (*p == '\r' || *p == '\n') {
            out += "\r\n";
        } else {
            out += *p;
        }
    }
    return out;
}

// The current language is shared state, so it is saved, switched for one lookup and put back
// before returning. Both languages are asked for with the same id; the 10000 of the French entries
// appears here only in labels.
std::string LoadIn(int language, int id)
{
    int saved = GetLanguage();
    SetLanguage(language);
    char text[512] = {};
    int n = MyLoadString(id, text, sizeof text);
    SetLanguage(saved);
    return n > 0 ? std::string(text) : std::string("(no text)");
}

void ShowEntry(HWND window)
{
    char number[16] = {};
    GetDlgItemTextA(window, IdNumber, number, sizeof number);
    // An empty field gives 0, which is looked up like another id.
    int id = std::atoi(number);
    SetDlgItemTextA(window, IdEnglishText, Visible(LoadIn(KWIL_ENGLISH, id).c_str()).c_str());
    SetDlgItemTextA(window, IdFrenchText, Visible(LoadIn(KWIL_FRENCH, id).c_str()).c_str());
    DemoSetStatus("Catalog entry " + std::to_string(id));
}

LRESULT CALLBACK BrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        auto make = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
            HWND c = CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
            SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        };
        make("STATIC", "Id:", 0, 10, 12, 30, 18, -1);
        make("EDIT", "300", WS_BORDER | ES_NUMBER, 40, 10, 70, 20, IdNumber);
        make("BUTTON", "Show", BS_DEFPUSHBUTTON, 120, 9, 70, 22, IdShow);
        make("STATIC", "English", 0, 10, 42, 200, 16, -1);
        make("EDIT", "", WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 10, 60, 440, 70, IdEnglishText);
        make("STATIC", "French (id + 10000)", 0, 10, 140, 200, 16, -1);
        make("EDIT", "", WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 10, 158, 440, 70, IdFrenchText);
        // Must come last: it reads the id field just created with 300 and writes into both text
        // fields.
        ShowEntry(window);
        return 0;
    }
    case WM_COMMAND:
        // Edit fields send WM_COMMAND too; testing the id keeps typing in the number field from
        // refreshing the texts.
        if (LOWORD(wParam) == IdShow)
            ShowEntry(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenBrowser(HWND owner, int id)
{
    DemoWindowClass("KwilDemoCatalog", BrowserProc);
    HWND window = CreateWindowA("KwilDemoCatalog", "Catalog browser", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                60, 60, 470, 275, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    // WM_CREATE has already run inside CreateWindowA, so the controls exist and show entry 300.
    // Replacing the number and calling ShowEntry again brings up the wanted id.
    SetDlgItemTextA(window, IdNumber, std::to_string(id).c_str());
    ShowEntry(window);
    return window;
}

void OpenCatalog(HWND owner) { OpenBrowser(owner, 300); }

void TourCatalog(DemoTour& tour)
{
    if (tour.language() != KWIL_ENGLISH)
        return; // the browser shows both languages at once
    const int ids[] = {300, 352, 606, 1414, 2154, 2400, 4057, 4504, 4541};
    std::string text;
    for (int id : ids) {
        text += std::to_string(id) + " en: " + LoadIn(KWIL_ENGLISH, id) + "\n";
        text += std::to_string(id + 10000) + " fr: " + LoadIn(KWIL_FRENCH, id) + "\n";
    }
    tour.write("catalog_samples.txt", text);
    HWND window = OpenBrowser(tour.mainWindow(), 352);
    tour.capture(window, "catalog_browser");
    DestroyWindow(window);
}

const DemoPage catalogPage = {"&Catalog browser...", OpenCatalog, TourCatalog};
DEMO_PAGE(catalogPage);

void OpenTemplateMessage(HWND owner)
{
    ShowTemplateMessage(owner, 4046, 3, 0, 0);
    DemoSetStatus("Template 4046 shown with argument 3");
}

void TourTemplateMessage(DemoTour& tour)
{
    char text[256] = {};
    GetTemplateMessage(tour.mainWindow(), 4046, 3, text);
    std::string suffix = tour.language() == KWIL_FRENCH ? "_fr" : "_en";
    tour.write("template_4046" + suffix + ".txt", std::string(text) + "\n");
    DemoDriveModal({[&](HWND box) {
                        tour.capture(box, "template_message" + suffix);
                        // Posted rather than sent, so this callback returns before the box handles
                        // the OK command and closes.
                        PostMessageA(box, WM_COMMAND, IDOK, 0);
                    }},
                   [&] { ShowTemplateMessage(tour.mainWindow(), 4046, 3, 0, 0); });
}

const DemoPage templatePage = {"&Template message", OpenTemplateMessage, TourTemplateMessage};
DEMO_PAGE(templatePage);

} // namespace
