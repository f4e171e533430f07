/*
 * Runs a list of map nodes through the library's layout and turns the result into SVG or JSON
 * text. LayOutMap copies the nodes into byte blocks of the shape the layout works on, links them
 * into a chain, calls the layout, and reads the boxes and group codes back out of the same bytes.
 * MapSvg and MapJson only format the resulting MapPicture, so LayOutMap has to run first. Both
 * also need the options it was given, because the picture does not carry the client size.
 */
#include "map_picture.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "json_text.h"
#include "map/model/map_layout_fast.h"

namespace kwil::tools {

namespace {

struct ByteNode {
    ByteNode* next = nullptr;
    unsigned char bytes[kwil::map::kNodeSize] = {};
};
// Tells the layout template how to step along the chain and where a node's bytes are, so the link
// can live beside the byte block instead of inside it.
struct ByteChain {
    using Node = ByteNode*;
    static Node Next(Node n) { return n->next; }
    static std::uint8_t* NodeBytes(Node n) { return n->bytes; }
};

// Every node's name in the host record as the client keeps it: a record
// prefix, the name behind it, blanks to the end.
void FillRecord(unsigned char* record, const std::string& name)
{
    // Blanks go in first so that a short name is padded to the end. The prefix is copied without
    // its terminating null, and the name is capped at 76 because that is what 80 bytes leave after
    // a four-byte prefix.
    std::memset(record, ' ', 80);
    std::memcpy(record, "0001", 4);
    std::memcpy(record + kwil::map::kRecordName, name.data(), std::min<size_t>(name.size(), 76));
}

// Appends to a new string one character at a time, so the ampersand that begins a replacement is
// not escaped again.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}

}  // namespace

MapPicture LayOutMap(const std::vector<MapLine>& nodes, const MapOptions& options)
{
    // The deque has its full size from the start and does not grow, so the addresses stored as
    // links hold until the function returns. The last node keeps its null link, which ends the
    // chain.
    std::deque<ByteNode> chain(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        unsigned char* b = chain[i].bytes;
        b[kwil::map::kNodeKind] = static_cast<unsigned char>(nodes[i].kind);
        b[kwil::map::kNodeRecordClass] = nodes[i].recordClass;
        FillRecord(b + kwil::map::kNodeRecord, nodes[i].name);
        if (i + 1 < nodes.size())
            chain[i].next = &chain[i + 1];
    }
    unsigned char list[kwil::map::kListSize] = {};
    kwil::lists::PutInt32(options.boxWidth, list + kwil::map::kListBoxWidth);
    kwil::lists::PutInt32(options.boxHeight, list + kwil::map::kListBoxHeight);
    if (options.wrap)
        list[kwil::map::kListMapFlags] |= kwil::map::kWrapFlag;
    MapPicture picture;
    picture.result = kwil::map::STDGraphicMap<ByteChain>(chain.empty() ? nullptr : &chain[0], list,
                                           kwil::map::ClientSize{options.clientWidth, options.clientHeight});
    // Taken from the list after the layout has run, not from the options, because the two can
    // differ: a requested height of 0 is reported as 4.
    picture.boxHeight = kwil::map::BoxHeight(list);
    // The chain was filled in the order of the input, so index i pairs each line with its own box.
    // Boxes are copied even when the layout returned 0, so callers must look at result.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const kwil::map::MapBox box = kwil::map::NodeBox(chain[i].bytes);
        picture.nodes.push_back({nodes[i], box.left, box.top, box.right, box.bottom,
                                 kwil::map::NodeGroupCode(chain[i].bytes)});
    }
    return picture;
}

std::string MapSvg(const MapPicture& picture, const MapOptions& options)
{
    // The picture spans the client area and every box, with a small margin.
    std::int32_t left = 0, top = 0, right = options.clientWidth, bottom = options.clientHeight;
    for (const PlacedNode& n : picture.nodes) {
        left = std::min(left, n.left);
        top = std::min(top, n.top);
        right = std::max(right, n.right);
        bottom = std::max(bottom, n.bottom);
    }
    const std::int32_t margin = 4;
    // The margin counts on both sides: with the default 800 by 600 client and no box outside it,
    // the view starts at -4, -4 and measures 808 by 608.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + std::to_string(left - margin) + " " +
                      std::to_string(top - margin) + " " + std::to_string(right - left + 2 * margin) + " " +
                      std::to_string(bottom - top + 2 * margin) + "\" width=\"" +
                      std::to_string(right - left + 2 * margin) + "\" height=\"" +
                      std::to_string(bottom - top + 2 * margin) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<rect class=\"client\" x=\"0\" y=\"0\" width=\"" + std::to_string(options.clientWidth) + "\" height=\"" +
           std::to_string(options.clientHeight) + "\" fill=\"white\" stroke=\"#ccc\" stroke-dasharray=\"4 3\"/>\n";
    const PlacedNode* central = nullptr;
    for (const PlacedNode& n : picture.nodes)
        if (n.node.kind == 'd' && !central)
            central = &n;
    // Lines need a central box to end at and a layout that succeeded; the boxes are drawn either
    // way. Lines are written first because SVG paints in document order, which puts the boxes on
    // top.
    if (central && picture.result)
        for (const PlacedNode& n : picture.nodes) {
            if (n.node.kind != 'g' && n.node.kind != 'h')
                continue;
            const bool above = n.node.kind == 'g';
            svg += "<line x1=\"" + std::to_string((n.left + n.right) / 2) + "\" y1=\"" +
                   std::to_string(above ? n.bottom : n.top) + "\" x2=\"" +
                   std::to_string((central->left + central->right) / 2) + "\" y2=\"" +
                   std::to_string(above ? central->top : central->bottom) + "\" stroke=\"#6e6e8c\"/>\n";
        }
    for (const PlacedNode& n : picture.nodes) {
        const char* fill = n.node.kind == 'd' ? "#ffecb4" : n.node.kind == 'h' ? "#def5de" : "#dce8fa";
        std::string label = n.node.name;
        if (n.node.kind == 'h' && n.groupCode > 0)
            label += " (head)";
        // SVG wants a width and a height, so the edges are subtracted here. The text is anchored
        // at the box's midpoint, and dy lowers its baseline so that it looks vertically centred.
        svg += "<g class=\"" + std::string(n.node.kind == 'd' ? "central" : n.node.kind == 'g' ? "predecessor" : "successor") +
               "\"><rect x=\"" + std::to_string(n.left) + "\" y=\"" + std::to_string(n.top) + "\" width=\"" +
               std::to_string(n.right - n.left) + "\" height=\"" + std::to_string(n.bottom - n.top) + "\" fill=\"" +
               fill + "\" stroke=\"black\"/><text x=\"" + std::to_string((n.left + n.right) / 2) + "\" y=\"" +
               std::to_string((n.top + n.bottom) / 2) +
               "\" text-anchor=\"middle\" dy=\"0.35em\">" + Escaped(label) + "</text></g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

std::string MapJson(const MapPicture& picture, const MapOptions& options)
{
    JsonWriter j;
    j.BeginObject();
    j.Key("client").BeginObject().Key("width").Int(options.clientWidth).Key("height").Int(options.clientHeight).EndObject();
    j.Key("boxWidth").Int(options.boxWidth).Key("boxHeight").Int(picture.boxHeight);
    j.Key("wrap").Bool(options.wrap).Key("laidOut").Bool(picture.result != 0);
    j.Key("nodes").BeginArray();
    for (const PlacedNode& n : picture.nodes) {
        j.BeginObject();
        j.Key("kind").String(n.node.kind == 'd' ? "central" : n.node.kind == 'g' ? "predecessor" : "successor");
        j.Key("name").String(n.node.name);
        // Only successors have a group; the parser leaves -1 on the other kinds, which must not be
        // used as an index into the names.
        if (n.node.kind == 'h')
            j.Key("group").String(kMapGroupNames[n.node.group]);
        j.Key("box").BeginArray().Int(n.left).Int(n.top).Int(n.right).Int(n.bottom).EndArray();
        j.Key("groupCode").Int(n.groupCode);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Text() + "\n";
}

}  // namespace kwil::tools
