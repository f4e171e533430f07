/*
 * Checks a stored request byte by byte against the form ComposeRequest writes, after reading it
 * with ReadRequest. The findings are appended to the caller's list, and a wrong flag does not stop
 * the later checks.
 */
#include "requests/model/monitor_check.h"

#include <cstdio>
#include <string>

namespace kwil::requests::monitor {

namespace {
std::string Shown(unsigned char c)
{
    // Printable ASCII is quoted, as 'Y'; anything else is given in hex, so a zero byte reads 0x00.
    char text[16];
    if (c >= 0x20 && c < 0x7F)
        std::snprintf(text, sizeof text, "'%c'", c);
    else
        std::snprintf(text, sizeof text, "0x%02X", c);
    return text;
}
}  // namespace

bool CheckRequest(const unsigned char* bytes, std::size_t size, Choices* choices,
                  kwil::core::FileProblems* problems)
{
    // Must come first: everything below indexes up to byte 80 without another test. On failure
    // *choices is left untouched.
    if (size != static_cast<std::size_t>(kRequestLength)) {
        problems->push_back({0, "request", std::to_string(size) + " bytes", "81 bytes"});
        return false;
    }
    *choices = ReadRequest(reinterpret_cast<const char*>(bytes));
    if (bytes[kKindOffset] != 'M' || bytes[kKindOffset + 1] != 'L')
        problems->push_back({0, "kind", Shown(bytes[0]) + Shown(bytes[1]), "\"ML\""});
    struct Flag {
        int offset;
        const char* field;
        const char* allowed;
    };
    // Planned alone may be blank, which stands for the system variable.
    const Flag flags[] = {{kPlannedOffset, "planned", "YN "}, {kNoStatusOffset, "no status", "YN"},
                          {kFiltersOffset, "filters", "YN"}, {kOneOffset, "constant", "1"}};
    for (const Flag& f : flags) {
        const unsigned char c = bytes[f.offset];
        bool ok = false;
        for (const char* a = f.allowed; *a; ++a)
            ok = ok || c == static_cast<unsigned char>(*a);
        if (!ok) {
            // "YN" becomes "'Y' or 'N'".
            std::string expected;
            for (const char* a = f.allowed; *a; ++a)
                expected += (expected.empty() ? "" : " or ") + Shown(static_cast<unsigned char>(*a));
            problems->push_back({static_cast<std::uint64_t>(f.offset), f.field, Shown(c), expected});
        }
    }
    for (int i = 0; i < kRequestLength; ++i)
        if (bytes[i] == 0) {
            // One report is enough, so the scan stops at the first zero.
            problems->push_back({static_cast<std::uint64_t>(i), "byte", "0x00", "a blank: the request is blank-filled"});
            break;
        }
    // True means that the choices were read, even if problems were added.
    return true;
}

}  // namespace kwil::requests::monitor
