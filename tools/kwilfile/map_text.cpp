/*
 * Parses the line-based map description into MapLine entries, stopping at the first line that
 * breaks a rule. ParseMapText splits each line into words, checks the order of the kinds as it
 * goes, and compares the group written for a successor with the one GroupOfName derives from its
 * name. Errors go through Fail, which adds the line number.
 */
#include "map_text.h"

#include <cctype>
#include <sstream>

#include "map/model/map_arith.h"

namespace kwil::tools {

const char* const kMapGroupNames[6] = {"B", "S", "N", "A", "F", "other"};

namespace {

// The group a successor's name puts it in, by the layout's own successor
// types: a member type 0-4 or a head type 10-14 names its group, type 5 is
// the other group.
int GroupOfName(const std::string& name)
{
    // Rebuilds the blank-padded 80-byte record, with the name at offset 4, because the classifier
    // reads a record and not a string. The bound of 76 keeps the last write at index 79.
    unsigned char record[80];
    for (auto& b : record)
        b = ' ';
    for (size_t i = 0; i < name.size() && i < 76; ++i)
        record[4 + i] = static_cast<unsigned char>(name[i]);
    const int type = kwil::map::SystemRecType(record);
    if (type >= 0 && type <= 4)
        return type;
    // Head types sit ten above the member types, so type 12 becomes 2, which is group N.
    if (type >= 10 && type <= 14)
        return type - 10;
    return 5;
}

int GroupOfWord(const std::string& word)
{
    for (int g = 0; g < 6; ++g)
        if (word == kMapGroupNames[g])
            return g;
    return -1;
}

// Always returns false, so that a caller can report and leave in one statement. The error pointer
// must not be null.
bool Fail(std::string* error, int line, const std::string& why)
{
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

}  // namespace

bool ParseMapText(const std::string& text, std::vector<MapLine>* nodes, std::string* error)
{
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool pastPredecessors = false, haveCentral = false;
    // Old entries are dropped at once; after a failure the vector holds the lines accepted before
    // the bad one.
    nodes->clear();
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Without a hash, find gives npos and substr keeps the whole line. A hash inside a name
        // also starts a comment.
        const size_t hash = raw.find('#');
        std::istringstream words(raw.substr(0, hash));
        std::string kind;
        if (!(words >> kind))
            continue;
        MapLine node{0, -1, 0, "", number};
        std::string word;
        if (kind == "pred" || kind == "predecessor") {
            if (pastPredecessors)
                return Fail(error, number, "a predecessor after the central record or a successor "
                                           "(predecessors come first in the chain)");
            node.kind = 'g';
        } else if (kind == "central") {
            if (haveCentral)
                return Fail(error, number, "a second central record (the layout uses the first)");
            node.kind = 'd';
            node.recordClass = 1;
            haveCentral = true;
        } else if (kind == "succ" || kind == "successor") {
            node.kind = 'h';
            // The word must be read before it is looked up, and the group is stored within the
            // condition itself.
            if (!(words >> word) || (node.group = GroupOfWord(word)) < 0)
                return Fail(error, number, "a successor needs its group: B, S, N, A, F or other");
        } else {
            return Fail(error, number, "'" + kind + "' is not pred, central or succ");
        }
        if (!(words >> node.name))
            return Fail(error, number, "the record's name is missing");
        if (node.name.size() > 76)
            return Fail(error, number, "the name has " + std::to_string(node.name.size()) +
                                           " characters; a host record holds 76");
        while (words >> word) {
            if (node.kind == 'd' && word == "class") {
                int value = -1;
                // Read as an int so that the range can be checked before narrowing; 300 would
                // otherwise be stored as 44.
                if (!(words >> value) || value < 0 || value > 255)
                    return Fail(error, number, "class needs a number from 0 to 255");
                node.recordClass = static_cast<unsigned char>(value);
            } else {
                return Fail(error, number, "unexpected '" + word + "'");
            }
        }
        if (node.kind == 'h') {
            const int byName = GroupOfName(node.name);
            if (byName != node.group)
                return Fail(error, number, "successor " + node.name + " is in group " + kMapGroupNames[byName] +
                                               " by its name, not " + kMapGroupNames[node.group]);
        }
        if (node.kind != 'g')
            pastPredecessors = true;
        nodes->push_back(node);
    }
    // Can only be decided at the end, so the number reported is that of the last line read, or 0
    // for empty text.
    if (!haveCentral)
        return Fail(error, number, "no central record");
    return true;
}

}  // namespace kwil::tools
