// Entry texts for the list chains of both test layers (plain C++: the
// native tests and the Win32 tests' record chains include it alike).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// count distinct entries in ascending order: E00000, E00001, ...
inline std::vector<std::string> NumberedEntries(int count, const char* format = "E%05d")
{
    std::vector<std::string> out;
    char buf[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, format, i);
        out.push_back(buf);
    }
    return out;
}

// s blank-padded (or cut) to an entry of size bytes.
inline std::string Padded(std::string s, int size)
{
    s.resize(size, ' ');
    return s;
}
