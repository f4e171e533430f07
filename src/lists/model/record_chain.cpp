/*
 * Turns a list's kind letter into its fixed entry layout.
 */
#include "lists/model/record_chain.h"

namespace kwil::lists {

bool GeometryOfKind(char kind, bool acceptTable, ListGeometry* out)
{
    // Each pair stays within the 76 bytes behind the prefix: 'j' takes 6 * 12 = 72.
    ListGeometry g;
    switch (kind) {
    case 'j': g = {12, 6}; break;
    case 'k': g = {16, 4}; break;
    case 'l': g = {19, 3}; break;
    case 'm': g = {36, 2}; break;
    case 't':
        if (!acceptTable)
            return false;
        g = {70, 1};
        break;
    default:
        return false;
    }
    *out = g;
    return true;
}

}  // namespace kwil::lists
