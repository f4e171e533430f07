// The single map steps of the model (map_layout.h) as the calls of the
// client's sequence (map_call_sequence.h), on any chain the access policy
// reaches: the reference that the tests, the fuzz harness and the benchmark
// hold STDGraphicMap against.
#pragma once

#include "map/model/map_layout.h"
#include "map_call_sequence.h"

template <class Access>
struct MapModelCalls {
    typename Access::Node first;
    unsigned char* list;
    kwil::map::ClientSize client;

    std::int32_t DrawCentral(MapCallBox& central)
    {
        kwil::map::MapBox box{};
        const std::int32_t r = kwil::map::DrawCentral<Access>(first, list, client, {0, 0}, &box);
        central = {box.left, box.top, box.right, box.bottom};
        return r;
    }
    void DrawPredisessors(MapCallBox fan)
    {
        kwil::map::MapBox box{fan.left, fan.top, fan.right, fan.bottom};
        kwil::map::DrawPredisessors<Access>(first, list, client, box, kwil::map::WrapFlag(list), {0, 0});
    }
    void ClearGroupsPresent() { kwil::map::ClearGroupsPresent(list); }
    void GetSuccessorCount(std::int32_t counts[6]) { kwil::map::GetSuccessorCount<Access>(first, list, counts); }
    std::int32_t ClientHeight() { return client.height; }
    void BoxHeightForSuccessors()
    {
        if (kwil::map::BoxHeight(list) == 0)
            kwil::map::SetBoxHeight(list, 4);
    }
    std::int32_t BoxWidth() { return kwil::map::BoxWidth(list); }
    std::int32_t BoxHeight() { return kwil::map::BoxHeight(list); }
    std::int32_t DrawSuccessor(std::int32_t columns, std::int32_t group, std::int32_t x, std::int32_t y)
    {
        return kwil::map::DrawSuccessor<Access>(first, list, columns, group, {x, y});
    }
};

// The whole map by the client's sequence over the model's steps.
template <class Access>
std::int32_t MapGroupByGroup(typename Access::Node first, unsigned char* list, kwil::map::ClientSize client)
{
    MapModelCalls<Access> calls{first, list, client};
    return LayOutGroupByGroup(calls);
}
