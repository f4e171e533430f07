// The network map exports: the client's RecordList and RecordNode chain as
// the layout's plain bytes, and the map window's client rectangle.
#include "kwil.h"

#include "map/model/map_layout_fast.h"

namespace {

static_assert(offsetof(RecordNode, recordClass) == netmap::kNodeRecordClass, "record class");
static_assert(offsetof(RecordNode, kind) == netmap::kNodeKind, "kind");
static_assert(offsetof(RecordNode, box) == netmap::kNodeBox, "box");
static_assert(offsetof(RecordNode, record) == netmap::kNodeRecord, "record");
static_assert(offsetof(RecordNode, groupCode) == netmap::kNodeGroupCode, "group code");
static_assert(sizeof(RecordNode) == netmap::kNodeSize, "node size");
static_assert(offsetof(RecordList, mapFlags) == netmap::kListMapFlags, "map flags");
static_assert(offsetof(RecordList, mapFlags2) == netmap::kListMapFlags2, "map flags 2");
static_assert(offsetof(RecordList, boxWidth) == netmap::kListBoxWidth, "box width");
static_assert(offsetof(RecordList, boxHeight) == netmap::kListBoxHeight, "box height");
static_assert(sizeof(RecordList) == netmap::kListSize, "list size");
static_assert(sizeof(RECT) == sizeof(netmap::MapBox) && sizeof(LONG) == sizeof(int32_t), "box");

struct RecordChain {
    using Node = RecordNode*;
    Node next(Node n) const { return n->next; }
    unsigned char* bytes(Node n) const { return reinterpret_cast<unsigned char*>(n); }
};

unsigned char* Bytes(RecordList* list) { return reinterpret_cast<unsigned char*>(list); }

// The map window's client size; 0 x 0 when the handle is not a window.
netmap::ClientSize MapClient(const RecordList* list)
{
    RECT r = {0, 0, 0, 0};
    if (!GetClientRect(list->mapWindow, &r))
        return {0, 0};
    return {r.right, r.bottom};
}

netmap::MapPoint PointOr0(const POINT* p) { return p ? netmap::MapPoint{p->x, p->y} : netmap::MapPoint{0, 0}; }

netmap::MapBox ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const netmap::MapBox& b) { return {b.left, b.top, b.right, b.bottom}; }

}  // namespace

extern "C" int WINAPI STDGraphicMap(RecordList* list, POINT*)
{
    if (!list || !list->first)
        return 0;
    return netmap::STDGraphicMap(RecordChain{}, list->first, Bytes(list), MapClient(list));
}

extern "C" int WINAPI DrawCentral(RecordList* list, RECT* out, const POINT* offset, DWORD, DWORD)
{
    if (!list)
        return 0;
    // Without a central node the model leaves the box, and so *out, as it was.
    netmap::MapBox box = out ? ToBox(*out) : netmap::MapBox{};
    int32_t recordClass =
        netmap::DrawCentral(RecordChain{}, list->first, Bytes(list), MapClient(list), PointOr0(offset), &box);
    if (out)
        *out = ToRect(box);
    return recordClass;
}

extern "C" void WINAPI DrawPredisessors(RecordList* list, RECT* rect, DWORD, DWORD, LONG wrap, const POINT* offset)
{
    if (!list || !rect)
        return;
    netmap::MapBox box = ToBox(*rect);
    if (netmap::DrawPredisessors(RecordChain{}, list->first, Bytes(list), MapClient(list), box, wrap != 0,
                                 PointOr0(offset)))
        *rect = ToRect(box);
}

extern "C" int WINAPI SystemRecType(const char* record)
{
    if (!record)
        return 5;
    return netmap::SystemRecType(reinterpret_cast<const unsigned char*>(record));
}

extern "C" void WINAPI GetSuccessorCount(RecordList* list, LONG* counts, DWORD)
{
    if (!list)
        return;
    int32_t local[netmap::kGroups] = {};
    int32_t* c = counts ? reinterpret_cast<int32_t*>(counts) : local;
    netmap::GetSuccessorCount(RecordChain{}, list->first, Bytes(list), c);
}

extern "C" int WINAPI DrawSuccessor(LONG columns, LONG group, RecordList* list, const POINT* position, DWORD, DWORD,
                                    DWORD, DWORD)
{
    if (!list)
        return 0;
    return netmap::DrawSuccessor(RecordChain{}, list->first, Bytes(list), columns, group, PointOr0(position));
}

extern "C" LONG WINAPI BuildMapFont(LONG boxWidth, LONG boxHeight)
{
    return netmap::BuildMapFont(boxWidth, boxHeight);
}

extern "C" LONG WINAPI GetMapDimentions(RecordNode* node)
{
    return netmap::GetMapDimentions(RecordChain{}, node);
}
