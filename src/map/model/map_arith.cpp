/*
 * Sorts successors by the punctuation and letter of their record name, and turns box and window
 * sizes into a font cell and group column counts for the layout templates.
 */
#include "map/model/map_arith.h"

#include "map/model/map_records.h"

namespace kwil::map {

int32_t SystemRecType(const unsigned char* record)
{
    const unsigned char* name = record + kRecordName;
    switch (name[0]) {
    case '(':
        switch (name[2]) {
        // The character between the bracket and this letter is not examined; an unlisted letter
        // falls through to 5.
        case 'B': return 0;
        case 'S': return 1;
        case 'N': return 2;
        case 'A': return 3;
        case 'F': return 4;
        }
        break;
    case '.':
        switch (name[1]) {
        case 'B': return 10;
        case 'S': return 11;
        case 'F': return 14;
        }
        break;
    case '*':
        switch (name[1]) {
        case 'N': return 12;
        case 'A': return 13;
        }
        break;
    }
    return 5;
}

int32_t BuildMapFont(int32_t boxWidth, int32_t boxHeight)
{
    int32_t height = Trunc(0.75 * boxHeight - 4);
    // A 112 by 20 box gives height 11 and width 108 / 27 = 4.
    return Add(Mul(height, 65536), Sub(boxWidth, 4) / 27);
}

int32_t RowsBelow(int32_t clientHeight, int32_t centralBottom, int32_t boxHeight)
{
    int32_t rows = Div(Sub(clientHeight, centralBottom), boxHeight);
    return rows <= 0 ? 1 : rows;
}

int32_t GroupColumns(int32_t count, int32_t rows, int32_t centralBottom, int32_t boxHeight,
                     int32_t clientHeight)
{
    if (count >= rows) {
        if (count < 3)
            return 1;
        // With bottom 300, box height 40 and client height 400, six boxes reach 420, so three
        // columns.
        if (count == 3)
            return 2;
        // Half the group's height below the central box: past the bottom?
        return HalfAdd(centralBottom, Mul(boxHeight, count)) > clientHeight ? 3 : 2;
    }
    // An empty group gets 0 and adds no width to the total.
    return count > 0 ? 1 : 0;
}

}  // namespace kwil::map
