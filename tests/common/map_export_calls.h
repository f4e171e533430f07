// The single map exports as the calls of the client's sequence
// (tests/common/map_call_sequence.h), on one RecordList and its map window.
#pragma once

#include <windows.h>

#include "map_call_sequence.h"
#include "kwil.h"

// Borrows one list and keeps no other state, so each step sees what the earlier ones left in that
// record.
struct MapExportCalls {
    RecordList* list;

    std::int32_t DrawCentral(MapCallBox& central)
    {
        const POINT zero = {0, 0};
        RECT box = {0, 0, 0, 0};
        // The leading :: selects the global export; a bare name would find this method instead.
        const int r = ::DrawCentral(list, &box, &zero, 0, 0);
        central = {box.left, box.top, box.right, box.bottom};
        return r;
    }
    void DrawPredisessors(MapCallBox fan)
    {
        const POINT zero = {0, 0};
        // The box is rebuilt from a by-value copy, so the caller's central box stays unchanged.
        RECT box = {fan.left, fan.top, fan.right, fan.bottom};
        ::DrawPredisessors(list, &box, 0, 0, list->mapFlags & KWIL_MAP_WRAP, &zero);
    }
    void ClearGroupsPresent()
    {
        // Group F has its bit in the second flag word, so two masks are needed; other flags
        // survive.
        list->mapFlags &= ~(KWIL_MAP_GROUP_B | KWIL_MAP_GROUP_S | KWIL_MAP_GROUP_N | KWIL_MAP_GROUP_A | KWIL_MAP_GROUP_OTHER);
        list->mapFlags2 &= ~KWIL_MAP2_GROUP_F;
    }
    void GetSuccessorCount(std::int32_t counts[6])
    {
        // LONG is a different type from int32_t, hence the copy element by element.
        LONG c[6] = {};
        ::GetSuccessorCount(list, c, 0);
        for (int g = 0; g < 6; ++g)
            counts[g] = c[g];
    }
    std::int32_t ClientHeight()
    {
        RECT client = {0, 0, 0, 0};
        GetClientRect(list->mapWindow, &client);
        return client.bottom;
    }
    void BoxHeightForSuccessors()
    {
        // Must run before the layout reads BoxHeight, which it uses as a divisor.
        if (list->boxHeight == 0)
            list->boxHeight = 4;
    }
    std::int32_t BoxWidth() { return list->boxWidth; }
    std::int32_t BoxHeight() { return list->boxHeight; }
    std::int32_t DrawSuccessor(std::int32_t columns, std::int32_t group, std::int32_t x, std::int32_t y)
    {
        const POINT at = {x, y};
        // The layout adds this result to x to place the next group.
        return ::DrawSuccessor(columns, group, list, &at, 0, 0, 0, 0);
    }
};
