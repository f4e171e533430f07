// The client's own sequence of calls that lays out a whole map: the central
// box, the predecessors above it, the successor counts, then each group's
// columns from the room below the central box and one call per group, side
// by side (B, S, other, N, A, F) under its centre. STDGraphicMap does in
// two walks what this does in one walk per group; the tests hold the two
// byte for byte equal, the benchmark times both and the demo shows this one
// step by step. The arithmetic is the client's own, written out here (32-bit
// values that wrap, reals truncated toward zero, out-of-range reals giving
// INT32_MIN), so it shares no code with the library.
//
// A Calls type carries out the single steps on one list:
//   int32_t DrawCentral(MapCallBox& central);     // record class; the central box
//   void DrawPredisessors(MapCallBox fan);        // on a copy of the central box, with the list's wrap flag
//   void ClearGroupsPresent();                    // the map flags' group bits
//   void GetSuccessorCount(int32_t counts[6]);
//   int32_t ClientHeight();                       // the map window's client height
//   void BoxHeightForSuccessors();                // a box height of 0 becomes 4
//   int32_t BoxWidth(); int32_t BoxHeight();
//   int32_t DrawSuccessor(int32_t columns, int32_t group, int32_t x, int32_t y);
#pragma once

#include <cstdint>

struct MapCallBox {
    std::int32_t left, top, right, bottom;
};

namespace map_calls {

inline std::int32_t Add(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t Mul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t Trunc(double v)
{
    return v > -2147483649.0 && v < 2147483648.0 ? static_cast<std::int32_t>(v) : INT32_MIN;
}

// Columns of a group of `count` boxes when `rows` rows fit below the central box.
inline std::int32_t Columns(std::int32_t count, std::int32_t rows, std::int32_t centralBottom, std::int32_t h,
                            std::int32_t clientHeight)
{
    if (count < rows)
        return count > 0 ? 1 : 0;
    if (count < 3)
        return 1;
    if (count == 3)
        return 2;
    return Trunc(centralBottom + Mul(h, count) * 0.5) > clientHeight ? 3 : 2;
}

}  // namespace map_calls

// 1 when laid out; 0 without a central node or for a central record class 0.
template <class Calls>
std::int32_t LayOutGroupByGroup(Calls& calls)
{
    using namespace map_calls;
    MapCallBox central = {0, 0, 0, 0};
    const std::int32_t recordClass = calls.DrawCentral(central);
    if (recordClass == 0)
        return 0;
    calls.DrawPredisessors(central);
    calls.ClearGroupsPresent();
    std::int32_t counts[6] = {0, 0, 0, 0, 0, 0};
    calls.GetSuccessorCount(counts);
    const std::int32_t clientHeight = calls.ClientHeight();
    calls.BoxHeightForSuccessors();
    const std::int32_t w = calls.BoxWidth(), h = calls.BoxHeight();
    const std::int32_t below = Sub(clientHeight, central.bottom);
    std::int32_t rows = h == -1 ? Sub(0, below) : below / h;
    if (rows <= 0)
        rows = 1;
    std::int32_t columns[6], total = 0;
    for (int g = 0; g < 6; ++g) {
        columns[g] = Columns(counts[g], rows, central.bottom, h, clientHeight);
        total = Add(total, Mul(columns[g], w));
    }
    const double middle = central.left + Sub(central.right, central.left) * 0.5;
    if (recordClass == 3) {  // the other group alone, under the centre
        if (columns[5] > 0)
            calls.DrawSuccessor(columns[5], 5, Trunc(middle - Mul(w, columns[5]) * 0.5), central.bottom);
        return 1;
    }
    std::int32_t x = Sub(Trunc(middle), Trunc(total * 0.5));
    for (int g : {0, 1, 5, 2, 3, 4})
        if (columns[g] > 0)
            x = Add(x, calls.DrawSuccessor(columns[g], g, x, central.bottom));
    return 1;
}
