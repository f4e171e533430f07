/*
 * Converts between fixed-width character fields and terminated text or numbers. Each loop tests
 * its index against the width before it reads a byte, so a field without a terminator is not
 * overrun, and null input counts as empty. The functions share no state.
 */
#include "core/model/fixed_field.h"

#include <cstring>

namespace kwil::core {

int CopyField(const char* field, int width, char* out)
{
    int n = 0;
    if (field)
        while (n < width && field[n] != '\0') {
            out[n] = field[n];
            ++n;
        }
    out[n] = '\0';
    return n;
}

void PadField(char* field, int width, const char* text, char pad)
{
    int n = 0;
    if (text)
        for (; n < width && text[n] != '\0'; ++n)
            field[n] = text[n];
    for (; n < width; ++n)
        field[n] = pad;
}

int FieldNumber(const char* text, int count)
{
    if (!text)
        return 0;
    int i = 0;
    while (i < count && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < count && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    // Digits past the ninth significant one are consumed but dropped: "12345678901" gives
    // 123456789. The largest result, 999999999, fits an int with either sign.
    for (; i < count && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < 100000000L) // a longer run of digits stays in range
            value = value * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

} // namespace kwil::core
