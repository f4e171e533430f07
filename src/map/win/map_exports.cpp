// The network map exports: the client's RecordList and RecordNode chain as
// the layout's plain bytes, and the map window's client rectangle.
#include "kwil.h"

#include "lists/win/record_access.h"
#include "map/model/map_layout_fast.h"

namespace kwil::map::win {

using lists::win::HeaderBytes;
using lists::win::RecordNodeAccess;

namespace {

// The map window's client size; 0 x 0 when the handle is not a window.
ClientSize MapClient(const RecordList* list)
{
    RECT r = {0, 0, 0, 0};
    if (!GetClientRect(list->mapWindow, &r))
        return {0, 0};
    // GetClientRect reports left and top as 0, so right and bottom are already the width and
    // height.
    return {r.right, r.bottom};
}

// Callers may pass no offset or position; it then counts as the origin (0, 0).
MapPoint PointOr0(const POINT* p) { return p ? MapPoint{p->x, p->y} : MapPoint{0, 0}; }

MapBox ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const MapBox& b) { return {b.left, b.top, b.right, b.bottom}; }

}  // namespace
}  // namespace kwil::map::win

using namespace kwil::map::win;

extern "C" int WINAPI STDGraphicMap(RecordList* list, POINT*)
{
    // An empty chain is answered here with 0; the other exports that take a list pass a null first
    // node on to the model.
    if (!list || !list->first)
        return 0;
    return kwil::map::STDGraphicMap<RecordNodeAccess>(list->first, HeaderBytes(list), MapClient(list));
}

extern "C" int WINAPI DrawCentral(RecordList* list, RECT* out, const POINT* offset, DWORD, DWORD)
{
    if (!list)
        return 0;
    // Without a central node the model leaves the box, and so *out, as it was.
    kwil::map::MapBox box = out ? ToBox(*out) : kwil::map::MapBox{};
    int32_t recordClass = kwil::map::DrawCentral<RecordNodeAccess>(list->first, HeaderBytes(list), MapClient(list),
                                                                PointOr0(offset), &box);
    // out is optional: without it the model works on a zeroed box and only the record class gets
    // back to the caller.
    if (out)
        *out = ToRect(box);
    return recordClass;
}

extern "C" void WINAPI DrawPredisessors(RecordList* list, RECT* rect, DWORD, DWORD, LONG wrap, const POINT* offset)
{
    // The rectangle is input as well as output here, so unlike in DrawCentral it cannot be left
    // out.
    if (!list || !rect)
        return;
    kwil::map::MapBox box = ToBox(*rect);
    // The model works on a copy, and *rect changes only when it reports true.
    if (kwil::map::DrawPredisessors<RecordNodeAccess>(list->first, HeaderBytes(list), MapClient(list), box, wrap != 0,
                                                   PointOr0(offset)))
        *rect = ToRect(box);
}

extern "C" int WINAPI SystemRecType(const char* record)
{
    if (!record)
        return 5;
    return kwil::map::SystemRecType(reinterpret_cast<const unsigned char*>(record));
}

extern "C" void WINAPI GetSuccessorCount(RecordList* list, LONG* counts, DWORD)
{
    if (!list)
        return;
    int32_t local[kwil::map::kGroups] = {};
    // Without counts the model gets a zeroed local array of kGroups entries that is then dropped;
    // a caller's array is passed as it is, not cleared here. The cast keeps the layout because
    // LONG is 32 bits on Windows.
    int32_t* c = counts ? reinterpret_cast<int32_t*>(counts) : local;
    kwil::map::GetSuccessorCount<RecordNodeAccess>(list->first, HeaderBytes(list), c);
}

extern "C" int WINAPI DrawSuccessor(LONG columns, LONG group, RecordList* list, const POINT* position, DWORD, DWORD,
                                    DWORD, DWORD)
{
    if (!list)
        return 0;
    return kwil::map::DrawSuccessor<RecordNodeAccess>(list->first, HeaderBytes(list), columns, group,
                                                   PointOr0(position));
}

extern "C" LONG WINAPI BuildMapFont(LONG boxWidth, LONG boxHeight)
{
    return kwil::map::BuildMapFont(boxWidth, boxHeight);
}

extern "C" LONG WINAPI GetMapDimentions(RecordNode* node)
{
    return kwil::map::GetMapDimentions<RecordNodeAccess>(node);
}
