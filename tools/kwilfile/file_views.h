// What kwilfile shows of a file: the format it was read as, its records
// grouped in sections, and what its reader found wrong. The reading itself
// is the library's model; this only names and arranges the fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/file_problem.h"

namespace kwil::tools {

enum class Format { Unknown, El, Sort, Sr, Shistory, Monitor, Filter };

struct Field {
    std::string name;
    std::string value;   // as shown: texts quoted with their padding, bytes escaped
    bool brief;          // part of the one-line form
};
struct Record {
    std::uint64_t offset;
    std::string what;
    std::vector<Field> fields;
};
struct Section {
    std::string title;
    std::vector<Record> records;
};
struct FileView {
    Format format = Format::Unknown;
    std::string summary;             // one line: format, sizes, counts
    std::vector<Section> sections;
    kwil::core::FileProblems problems;
};

const char* FormatName(Format f);
// "el", "sort", "sr", "shistory", "monitor", "filter"; Unknown for another word.
Format FormatOfWord(const std::string& word);
// From the name where the library fixes it ("*.EL", "SORTn", "SHISTORY.OLD"), otherwise from
// the content; Unknown when neither tells.
Format RecogniseFormat(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Reads the bytes as the format; kind is the list kind letter that gives the
// entry size of EL and SORT files, or 0 to infer it.
FileView ViewFile(Format format, const std::vector<std::uint8_t>& bytes, char kind);

// A host text as shown: in double quotes, printable bytes as they are,
// others escaped (\xNN), quote and backslash escaped.
std::string QuotedBytes(const std::uint8_t* bytes, std::size_t size);

}  // namespace kwil::tools
