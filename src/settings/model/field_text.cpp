/*
 * Turns the text of a short number field into a 32-bit value and trims the last character typed
 * when it is no digit.
 */
#include "settings/model/field_text.h"

#include <cstring>

namespace kwil::settings {

std::int32_t LeadingValue(const char* text, int chars)
{
    if (!text)
        return 0;
    int i = 0;
    while (i < chars && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < chars && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < chars && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next value * 10 + 9 far inside 64 bits, however many
        // digits follow.
        if (value > INT32_MAX)
            value = INT32_MAX;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool DropTrailingNonDigit(char* text, int chars)
{
    size_t length = strnlen(text, static_cast<size_t>(chars));
    // A full field gets its terminator at text[chars], so the buffer needs chars + 1 bytes.
    text[length] = '\0';
    if (length == 0 || (text[length - 1] >= '0' && text[length - 1] <= '9'))
        return false;
    text[length - 1] = '\0';
    return true;
}

} // namespace kwil::settings
