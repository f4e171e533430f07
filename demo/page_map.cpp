// Network map: a sample network (predecessors, the central task, successors
// of every group) laid out by the library in a window of its own, painted
// from the boxes, scrolled over the map's extent and laid out again on resize.
// The S key switches to the same layout done step by step through the single
// placing calls (as STDGraphicMap runs them) and compares it with STDGraphicMap's.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demo.h"
#include "kwil.h"
#include "map_export_calls.h"
#include "map_text.h"

namespace {

const char kClass[] = "KwilDemoMap";
const LONG kBoxWidth = 140, kBoxHeight = 28;

struct MapDemo {
    RecordList list;
    std::vector<RecordNode*> nodes;
    HFONT font = nullptr;
    POINT origin = {0, 0};  // map coordinates of the scrolled area's top left
    SIZE extent = {0, 0};
    POINT scroll = {0, 0};
    bool busy = false, again = false;  // showing a scroll bar resizes the client area
    bool stepByStep = false;
    std::string steps;       // the calls of the last step-by-step layout
    std::string comparison;  // its boxes against STDGraphicMap's
};

RecordNode* AddNode(MapDemo& map, char kind, const std::string& name, unsigned char recordClass)
{
    auto node = static_cast<RecordNode*>(std::calloc(1, sizeof(RecordNode)));
    node->kind = kind;
    node->recordClass = recordClass;
    std::memset(node->record, ' ', 80);
    std::memcpy(node->record, "0001", 4);
    std::memcpy(node->record + 4, name.data(), name.size() < 76 ? name.size() : 76);
    if (map.nodes.empty())
        map.list.first = node;
    else
        map.nodes.back()->next = node;
    map.nodes.push_back(node);
    return node;
}

// The sample network is the network description in the demo's resources
// (examples/acctmain.map, which kwilfile draws too): predecessors first, then
// the central task and its successors, a head and members for B, S, N, A and
// F (".B", "(xB" and so on) and plain names for the other group, whose first
// one heads it.
void BuildSampleNetwork(MapDemo& map)
{
    std::memset(&map.list, 0, sizeof map.list);
    map.list.boxWidth = kBoxWidth;
    map.list.boxHeight = kBoxHeight;
    map.list.mapFlags = KWIL_MAP_WRAP;
    HRSRC found = FindResourceA(nullptr, "DEMO_NETWORK", reinterpret_cast<LPCSTR>(RT_RCDATA));
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    std::vector<kwil::tools::MapLine> lines;
    std::string error;
    if (!bytes || !kwil::tools::ParseMapText(std::string(bytes, SizeofResource(nullptr, found)), &lines, &error))
        return;
    for (const auto& line : lines)
        AddNode(map, line.kind, line.name, line.recordClass);
}

std::string NodeName(const RecordNode* node)
{
    std::string name(node->record + 4, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

const char* const kGroupNames[6] = {"B", "S", "N", "A", "F", "other"};

// The map laid out as STDGraphicMap does it, one exported call at a time
// (the client's sequence, shared with the tests), each step logged: the
// central box, the predecessors above it, the successor counts, then each
// group's columns from the room below the central box, and the groups placed
// side by side (B, S, other, N, A, F) under its centre.
struct LoggedCalls : MapExportCalls {
    MapDemo& map;
    explicit LoggedCalls(MapDemo& m) : MapExportCalls{&m.list}, map(m) {}

    std::int32_t DrawCentral(MapCallBox& central)
    {
        const std::int32_t recordClass = MapExportCalls::DrawCentral(central);
        map.steps += "DrawCentral: record class " + std::to_string(recordClass) + ", box " +
                     std::to_string(central.left) + "," + std::to_string(central.top) + "," +
                     std::to_string(central.right) + "," + std::to_string(central.bottom) + "\n";
        return recordClass;
    }
    void DrawPredisessors(MapCallBox fan)
    {
        RECT rect = {fan.left, fan.top, fan.right, fan.bottom};
        const POINT zero = {0, 0};
        ::DrawPredisessors(list, &rect, 0, 0, list->mapFlags & KWIL_MAP_WRAP, &zero);
        map.steps += "DrawPredisessors: done, first predecessor left " + std::to_string(rect.left) + ", bottom " +
                     std::to_string(rect.top) + "\n";
    }
    void GetSuccessorCount(std::int32_t counts[6])
    {
        MapExportCalls::GetSuccessorCount(counts);
        for (const RecordNode* n : map.nodes)
            if (n->kind == 'h')
                map.steps += "  successor " + NodeName(n) + ": SystemRecType " +
                             std::to_string(SystemRecType(n->record)) + ", group code " +
                             std::to_string(n->groupCode) + "\n";
        map.steps += "GetSuccessorCount:";
        for (int g = 0; g < 6; ++g)
            map.steps += std::string(" ") + kGroupNames[g] + " " + std::to_string(counts[g]);
        map.steps += "\n";
    }
    std::int32_t DrawSuccessor(std::int32_t columns, std::int32_t group, std::int32_t x, std::int32_t y)
    {
        const std::int32_t taken = MapExportCalls::DrawSuccessor(columns, group, x, y);
        map.steps += "DrawSuccessor(" + std::to_string(columns) + " column(s), group " + kGroupNames[group] +
                     ", x " + std::to_string(x) + "): width " + std::to_string(taken) + "\n";
        return taken;
    }
};

int LayoutStepByStep(MapDemo& map)
{
    map.steps.clear();
    LoggedCalls calls(map);
    return LayOutGroupByGroup(calls);
}

// Lays the map out both ways in the window as it is and tells whether the
// step-by-step boxes and group codes equal STDGraphicMap's.
void CompareLayouts(MapDemo& map)
{
    STDGraphicMap(&map.list, nullptr);
    std::vector<RecordNode> reference;
    for (RecordNode* n : map.nodes) {
        reference.push_back(*n);
        std::memset(n->box, 0, sizeof n->box);
        n->groupCode = 0;
    }
    LayoutStepByStep(map);
    int differ = 0;
    for (size_t i = 0; i < map.nodes.size(); ++i)
        if (std::memcmp(map.nodes[i]->box, reference[i].box, sizeof reference[i].box) != 0 ||
            map.nodes[i]->groupCode != reference[i].groupCode)
            ++differ;
    map.comparison = differ == 0 ? "step-by-step layout: identical boxes"
                                 : "step-by-step layout: " + std::to_string(differ) + " of " +
                                       std::to_string(map.nodes.size()) + " boxes differ from STDGraphicMap's";
}

void UpdateScrollBars(HWND window, MapDemo& map)
{
    RECT client;
    GetClientRect(window, &client);
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    si.nMax = map.extent.cx;
    si.nPage = client.right;
    si.nPos = map.scroll.x;
    SetScrollInfo(window, SB_HORZ, &si, TRUE);
    si.nMax = map.extent.cy;
    si.nPage = client.bottom;
    si.nPos = map.scroll.y;
    SetScrollInfo(window, SB_VERT, &si, TRUE);
    map.scroll.x = GetScrollPos(window, SB_HORZ);
    map.scroll.y = GetScrollPos(window, SB_VERT);
}

// Lays the map out for the window's current client size and takes the
// scroll extent from the library; the origin is the boxes' left (or 0 when
// the map fits the window) and the top from which the extent counts.
void Relayout(HWND window, MapDemo& map)
{
    if (map.busy) {
        map.again = true;  // the scroll bars changed the client area: once more after this
        return;
    }
    map.busy = true;
    for (int round = 0; round < 3; ++round) {
        map.again = false;
        if (map.stepByStep)
            CompareLayouts(map);  // ends with the step-by-step boxes
        else if (!STDGraphicMap(&map.list, nullptr))
            break;
        LONG packed = GetMapDimentions(map.list.first);
        map.extent = {HIWORD(packed), LOWORD(packed)};
        map.origin = {map.nodes[0]->box[0], 0};
        for (const RecordNode* n : map.nodes) {
            map.origin.x = n->box[0] < map.origin.x ? n->box[0] : map.origin.x;
            map.origin.y = n->box[1] < map.origin.y ? n->box[1] : map.origin.y;
        }
        // A map as wide as the window keeps its place, centred on the window.
        RECT client;
        GetClientRect(window, &client);
        if (map.extent.cx <= client.right && map.origin.x > 0)
            map.origin.x = 0;
        UpdateScrollBars(window, map);
        if (!map.again)
            break;
    }
    map.busy = false;
    SetWindowTextA(window, map.stepByStep ? ("Network map - ACCTMAIN - " + map.comparison).c_str()
                                          : "Network map - ACCTMAIN");
    InvalidateRect(window, nullptr, TRUE);
}

POINT ToClient(const MapDemo& map, LONG x, LONG y)
{
    return {x - map.origin.x - map.scroll.x, y - map.origin.y - map.scroll.y};
}

void Paint(HWND window, MapDemo& map)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const RecordNode* central = nullptr;
    for (const RecordNode* n : map.nodes)
        if (n->kind == 'd' && !central)
            central = n;
    HPEN line = CreatePen(PS_SOLID, 1, RGB(110, 110, 140));
    HGDIOBJ oldPen = SelectObject(dc, line);
    if (central) {
        const LONG* c = central->box;
        for (const RecordNode* n : map.nodes) {
            if (n->kind != 'g' && n->kind != 'h')
                continue;
            const LONG* b = n->box;
            bool above = n->kind == 'g';
            POINT from = ToClient(map, (b[0] + b[2]) / 2, above ? b[3] : b[1]);
            POINT to = ToClient(map, (c[0] + c[2]) / 2, above ? c[1] : c[3]);
            MoveToEx(dc, from.x, from.y, nullptr);
            LineTo(dc, to.x, to.y);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(line);

    HGDIOBJ oldFont = SelectObject(dc, map.font);
    SetBkMode(dc, TRANSPARENT);
    HBRUSH fills[3] = {CreateSolidBrush(RGB(220, 232, 250)), CreateSolidBrush(RGB(255, 236, 180)),
                       CreateSolidBrush(RGB(222, 245, 222))};
    for (const RecordNode* n : map.nodes) {
        const LONG* b = n->box;
        POINT tl = ToClient(map, b[0], b[1]), br = ToClient(map, b[2], b[3]);
        RECT r = {tl.x, tl.y, br.x, br.y};
        HBRUSH fill = fills[n->kind == 'd' ? 1 : n->kind == 'h' ? 2 : 0];
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldBrush);
        std::string text = NodeName(n);
        if (n->kind == 'h' && n->groupCode > 0)
            text += " (head)";
        DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (HBRUSH fill : fills)
        DeleteObject(fill);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

void Scroll(HWND window, MapDemo& map, int bar, WPARAM wParam)
{
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window, bar, &si);
    int pos = si.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= kBoxHeight; break;
    case SB_LINEDOWN: pos += kBoxHeight; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    }
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(window, bar, &si, TRUE);
    (bar == SB_HORZ ? map.scroll.x : map.scroll.y) = GetScrollPos(window, bar);
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK MapProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto map = reinterpret_cast<MapDemo*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        map = new MapDemo;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(map));
        BuildSampleNetwork(*map);
        map->list.mapWindow = window;
        LONG cell = BuildMapFont(kBoxWidth, kBoxHeight);  // height << 16 | width
        map->font = CreateFontA(HIWORD(cell), LOWORD(cell), 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                FIXED_PITCH | FF_MODERN, "Courier New");
        return 0;
    }
    case WM_SIZE:
        if (map)
            Relayout(window, *map);
        return 0;
    case WM_CHAR:
        if (map && (wParam == 's' || wParam == 'S')) {
            map->stepByStep = !map->stepByStep;
            Relayout(window, *map);
            DemoSetStatus(map->stepByStep ? map->comparison : "Network map laid out by STDGraphicMap");
        }
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (map)
            Scroll(window, *map, message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
        return 0;
    case WM_PAINT:
        if (map) {
            Paint(window, *map);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        if (map) {
            for (RecordNode* n : map->nodes)
                std::free(n);
            DeleteObject(map->font);
            delete map;
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenMapWindow(HWND owner, int width, int height)
{
    DemoWindowClass(kClass, MapProc, COLOR_WINDOW);
    HWND window = CreateWindowA(kClass, "Network map - ACCTMAIN", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL,
                                40, 40, width, height, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window, SW_SHOW);
    DemoSetStatus("Network map of ACCTMAIN: resize the window to lay it out again, S: step by step");
    return window;
}

void OpenMap(HWND owner) { OpenMapWindow(owner, 760, 520); }

std::string BoxesText(HWND window)
{
    auto map = reinterpret_cast<MapDemo*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    RECT client;
    GetClientRect(window, &client);
    std::string text = "client " + std::to_string(client.right) + " x " + std::to_string(client.bottom) +
                       ", extent " + std::to_string(map->extent.cx) + " x " + std::to_string(map->extent.cy) +
                       ", map flags " + std::to_string(map->list.mapFlags) + "/" +
                       std::to_string(map->list.mapFlags2) + "\n";
    for (const RecordNode* n : map->nodes) {
        text += std::string(1, n->kind) + " " + NodeName(n) + " code " + std::to_string(n->groupCode) + " box " +
                std::to_string(n->box[0]) + "," + std::to_string(n->box[1]) + "," + std::to_string(n->box[2]) +
                "," + std::to_string(n->box[3]) + "\n";
    }
    return text;
}

void TourMap(DemoTour& tour)
{
    if (tour.language() != KWIL_ENGLISH)
        return;  // the map shows host names only: the same in both languages
    HWND window = OpenMapWindow(tour.mainWindow(), 560, 400);
    tour.pump(200);
    tour.capture(window, "map_small");
    tour.write("map_small.txt", BoxesText(window));
    SetWindowPos(window, nullptr, 0, 0, 1180, 760, SWP_NOMOVE | SWP_NOZORDER);
    tour.pump(200);
    tour.capture(window, "map_large");
    tour.write("map_large.txt", BoxesText(window));
    // The same window laid out step by step, compared with STDGraphicMap.
    SendMessageA(window, WM_CHAR, 'S', 0);
    tour.pump(200);
    tour.capture(window, "map_step_by_step");
    auto map = reinterpret_cast<MapDemo*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    std::string text = map->comparison + "\n\n" + map->steps + "\n" + BoxesText(window);
    // And in the small window, where groups take more than one column.
    SetWindowPos(window, nullptr, 0, 0, 560, 400, SWP_NOMOVE | SWP_NOZORDER);
    tour.pump(200);
    text += "\nIn the small window: " + map->comparison + "\n\n" + map->steps;
    tour.write("map_step_by_step.txt", text);
    DestroyWindow(window);
}

const DemoPage mapPage = {"&Network map...", OpenMap, TourMap};
DEMO_PAGE(mapPage);

}  // namespace
