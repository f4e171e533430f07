/*
 * Reads a filter file's bytes through ReadNames, then walks the same records again and reports
 * each place where the resulting list loses or ignores something in the file. The names returned
 * are the ones ReadNames gave; a problem found never changes them. Problems are appended to the
 * caller's list with the byte offset they start at, while the two local helpers only shape the
 * text of the reports.
 */
#include "settings/model/filter_check.h"

#include <cstdio>

#include "settings/model/filter_file.h"

namespace kwil::settings::filters {

namespace {
std::string Hex(unsigned char c)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", c);
    return text;
}
// A name as shown in a report: quoted, a byte outside the printable range
// (DEL can be in a name) escaped, and the quote and backslash too.
std::string Quoted(const std::string& name)
{
    std::string out = "\"";
    for (char ch : name) {
        // A plain char may be signed, and a byte from 0x80 would then compare as negative and
        // print sign-extended.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out + "\"";
}
}  // namespace

std::vector<std::string> CheckFilterFile(const char* bytes, std::size_t size, kwil::core::FileProblems* problems)
{
    std::vector<std::string> names = ReadNames(bytes, size);
    const std::size_t whole = size / kRecordSize;
    // Stops at the same record as ReadNames, so names[r] exists for each r reached here.
    for (std::size_t r = 0; r < whole && r < static_cast<std::size_t>(kMaxNames); ++r) {
        const std::size_t at = r * kRecordSize;
        const char* record = bytes + at;
        if (record[0] != '0' || record[1] != '1')
            problems->push_back({at, "record " + std::to_string(r) + " type",
                                 Hex(static_cast<unsigned char>(record[0])) + " " +
                                     Hex(static_cast<unsigned char>(record[1])),
                                 "\"01\" (as the filter setup writes it)"});
        const std::string& name = names[r];
        if (name.empty()) {
            problems->push_back({at + 2, "record " + std::to_string(r) + " name",
                                 "first byte " + Hex(static_cast<unsigned char>(record[2])),
                                 "a name: a blank, control byte or byte from 0x80 ends it"});
            // The scan below would only report the same record a second time.
            continue;
        }
        // With "AB CD" in record 0 the name is "AB": i = 2 finds the blank that ended it, i = 3
        // finds 'C' and reports offset 5.
        for (std::size_t i = name.size(); i < static_cast<std::size_t>(kNameSize); ++i)
            if (record[2 + i] != ' ') {
                problems->push_back({at + 2 + i, "record " + std::to_string(r) + " name",
                                     Hex(static_cast<unsigned char>(record[2 + i])) + " behind " + Quoted(name),
                                     "blanks: the name ends at byte " + std::to_string(at + 2 + name.size()) +
                                         " and the rest is dropped"});
                break;
            }
    }
    // Too many records hides a partial tail: 200 bytes are 11 records and 2 bytes over, and only
    // the excess is reported, at offset 180.
    if (whole > static_cast<std::size_t>(kMaxNames))
        problems->push_back({static_cast<std::uint64_t>(kMaxFileSize), "records",
                             std::to_string(whole) + " records", "at most 10: the rest is not read"});
    else if (size % kRecordSize != 0)
        problems->push_back({whole * kRecordSize, "record", std::to_string(size % kRecordSize) + " bytes",
                             "18 bytes: a partial record is not read"});
    return names;
}

}  // namespace kwil::settings::filters
