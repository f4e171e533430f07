// The network map description that kwilfile reads: one node a line, in chain
// order.
//
//     # comment (and blank lines)
//     pred    DBLOAD01         a predecessor (they come first)
//     central ACCTMAIN [class N]   the central record; its record class, 1 unless given
//     succ B  .BACKUP          a successor of group B, S, N, A, F or other
//
// A successor's group is what its name makes it (".B" heads group B, "(xB"
// is a member, any other name is in the other group); the group written on
// the line must agree, so the file says what the picture will show.
#pragma once

#include <string>
#include <vector>

namespace kwil::tools {

struct MapLine {
    char kind;               // 'g' predecessor, 'd' central, 'h' successor
    int group;               // successors: 0 B, 1 S, 2 N, 3 A, 4 F, 5 other; -1 otherwise
    unsigned char recordClass;
    std::string name;        // the record's name, at most 76 characters
    int line;                // where it stands in the file
};

// Parses the description; false with a one-line reason ("line 3: ...").
bool ParseMapText(const std::string& text, std::vector<MapLine>* nodes, std::string* error);

// The group names as the description writes them.
extern const char* const kMapGroupNames[6];

}  // namespace kwil::tools
