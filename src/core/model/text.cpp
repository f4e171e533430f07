/*
 * Trims or blank-fills text in place and builds a bounded template name.
 */
#include "core/model/text.h"

#include <cstring>

namespace kwil::core {

int TrimBlanks(char* text)
{
    if (!text)
        return 0;
    int len = static_cast<int>(std::strlen(text));
    while (len > 0 && static_cast<signed char>(text[len - 1]) <= 0x20)
        --len;
    text[len] = '\0';
    int lead = 0;
    while (lead < len && text[lead] == ' ')
        ++lead;
    if (lead > 0) {
        // The ranges can overlap, hence memmove: "  ab " has len 4 and lead 2 here, so two bytes
        // move.
        std::memmove(text, text + lead, static_cast<size_t>(len - lead));
        len -= lead;
        text[len] = '\0';
    }
    return len;
}

int BlankFill(char* field, int length)
{
    if (!field || length < 1)
        return 0;
    // A terminator within the length becomes a blank too, so the field is not left terminated
    // there.
    for (int i = 0; i < length; ++i)
        if (static_cast<signed char>(field[i]) <= 0)
            field[i] = ' ';
    return 1;
}

int BuildTemplateName(const char* name, unsigned char language, char out[64])
{
    if (!name || (language != 1 && language != 2))
        return 0;
    size_t len = std::strlen(name);
    size_t need = len + (language == 2 ? 2 : 0);
    // 63 leaves room for the terminator, so language 2 takes names of up to 61 characters.
    if (need > 63)
        return 0;
    std::memcpy(out, name, len);
    if (language == 2) {
        out[len] = '_';
        out[len + 1] = 'F';
    }
    out[need] = '\0';
    return 1;
}

} // namespace kwil::core
