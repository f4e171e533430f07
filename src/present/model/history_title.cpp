#include "present/model/history_title.h"

#include <cstring>

namespace kwil::present {

namespace {

// Length of a name field without its trailing run of bytes that read as
// signed 8-bit values of 32 or less (blanks, control characters and every
// byte from 0x80 up), cut to max; a zero byte inside ends the text as well.
int NameLength(const std::uint8_t* field, int size, int max)
{
    int n = size;
    while (n > 0 && static_cast<std::int8_t>(field[n - 1]) <= 32)
        --n;
    if (n > max)
        n = max;
    for (int i = 0; i < n; ++i)
        if (field[i] == 0)
            return i;
    return n;
}

int Put(char* out, const char* text)
{
    std::size_t n = std::strlen(text);
    std::memcpy(out, text, n + 1);
    return static_cast<int>(n);
}

int HistoryFor(char* out, const std::uint8_t* name, int length)
{
    int n = Put(out, "HISTORY FOR ");
    std::memcpy(out + n, name, static_cast<std::size_t>(length));
    out[n + length] = '\0';
    return n + length;
}

}  // namespace

int ComposeHistoryTitle(std::uint8_t recordClass, const std::uint8_t* record, char* out)
{
    const std::uint8_t* name = record + kHistoryName;
    switch (recordClass) {
    case kSystemHistoryClass:
    case kSystemHistoryClass2:
        switch (record[kHistoryKind]) {
        case '1': return Put(out, "SYSTEM HISTORY");
        case '2': return Put(out, "LAST RUN SYSTEM HISTORY");
        case '3': return Put(out, "AVERAGE SYSTEM HISTORY");
        default: return HistoryFor(out, name, NameLength(name, kSystemNameField, kSystemNameMax));
        }
    case kRecordHistoryClass:
        return HistoryFor(out, name, NameLength(name, kRecordNameField, kRecordNameMax));
    default:
        return 0;
    }
}

}  // namespace kwil::present
