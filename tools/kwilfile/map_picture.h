// A network map description laid out by the library's own map layout, and
// drawn as the client paints it: boxes with the records' names, a line from
// each predecessor's bottom to the central box's top and from the central
// box's bottom to each successor's top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_text.h"

namespace kwil::tools {

struct MapOptions {
    std::int32_t clientWidth = 800, clientHeight = 600;  // the map window's client area
    std::int32_t boxWidth = 140, boxHeight = 28;
    bool wrap = true;
};

struct PlacedNode {
    MapLine node;
    std::int32_t left, top, right, bottom;
    int groupCode;
};

struct MapPicture {
    int result;                    // what the layout returned: 1 laid out, 0 not
    std::vector<PlacedNode> nodes; // in chain order
    std::int32_t boxHeight;        // as the layout left it (0 becomes 4)
};

MapPicture LayOutMap(const std::vector<MapLine>& nodes, const MapOptions& options);

std::string MapSvg(const MapPicture& picture, const MapOptions& options);
std::string MapJson(const MapPicture& picture, const MapOptions& options);

}  // namespace kwil::tools
