/*
 * Recognises which of the list, request and settings formats a file has and turns its bytes into a
 * FileView of a summary, sections and records. RecogniseFormat or FormatOfWord picks the format,
 * then ViewFile hands the bytes to one View function. Each of those runs the library's reader,
 * which fills view.problems, and then builds the records from what the reader returned and from
 * the raw bytes at the offsets it gave. Nothing is kept between calls. The list views share
 * ChooseEntrySize, which settles the entry size before the reading that counts.
 */
#include "file_views.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "lists/model/el_file.h"
#include "lists/model/record_chain.h"
#include "lists/model/file_inspect.h"
#include "lists/model/sr_file.h"
#include "requests/model/monitor_check.h"
#include "requests/model/system_history_check.h"
#include "settings/model/filter_check.h"
#include "settings/model/filter_file.h"

namespace kwil::tools {

namespace {

// toupper takes an int that must fit an unsigned char, and a plain char above 0x7F may be
// negative, hence the cast on the way in.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cuts after the last slash of either kind, so mixed separators work. A path without one is
// returned whole, and a path ending in one gives an empty name.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts a space before each byte but the first: 0x30 0x31 gives "30 31", and a size of 0 gives an
// empty string. The buffer holds two digits and the closing zero.
std::string Hex(const std::uint8_t* bytes, std::size_t size)
{
    std::string out;
    char two[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += (i ? " " : "") + std::string(two);
    }
    return out;
}

// The reverse of the kind-to-size table, for the summary line. If two kinds had one size, the
// first in the table would be named; a size not in the table gives '?'.
char KindOfSize(std::int32_t size)
{
    for (const kwil::lists::KindSize& k : kwil::lists::kListKindSizes)
        if (k.entrySize == size)
            return k.kind;
    return '?';
}

// The entry size to read a list file with: the kind's, or of the kinds the
// one whose reading finds the fewest problems (for a SORT file, among the
// sizes that divide the file).
template <class Read>
std::int32_t ChooseEntrySize(char kind, std::size_t fileSize, bool mustDivide, Read read, bool* inferred)
{
    *inferred = kind == 0;
    // A kind given by the user settles the size without a trial reading, even when the file does
    // not fit it; the problems then show up in the caller's own reading.
    if (kind)
        return kwil::lists::EntrySizeOfKind(kind);
    // Zero stands for "no candidate yet", which works because no list entry has size 0.
    std::int32_t best = 0;
    std::size_t bestProblems = 0;
    // With mustDivide set, the first pass tries just the sizes that divide the file, and the
    // second pass tries all of them if none did. Going by the sizes in the usage text, 48 bytes
    // leave 12 and 16 in the first pass, while 50 bytes leave none and go on to the second.
    for (bool divide : {mustDivide, false}) {
        for (const kwil::lists::KindSize& k : kwil::lists::kListKindSizes) {
            if (divide && fileSize % static_cast<std::size_t>(k.entrySize) != 0)
                continue;
            // A fresh list for each trial, so that counts do not add up across sizes and the
            // problems of rejected sizes never reach the view.
            kwil::core::FileProblems problems;
            read(k.entrySize, &problems);
            // The strict comparison lets the earlier table entry win a tie, so the table's order
            // decides between sizes that read equally well.
            if (best == 0 || problems.size() < bestProblems) {
                best = k.entrySize;
                bestProblems = problems.size();
            }
        }
        if (best)
            break;
    }
    return best;
}

// Needs at + size to lie within bytes, because it reads straight from that position. The callers
// pass offsets their reader returned, together with the same entry size that reader was given. The
// hex form is not brief, so it appears in the long and JSON output but not in one-line records.
Record EntryRecord(const std::vector<std::uint8_t>& bytes, std::uint32_t at, std::int32_t size, int number)
{
    const std::uint8_t* entry = bytes.data() + at;
    return {at,
            "entry " + std::to_string(number),
            {{"text", QuotedBytes(entry, static_cast<std::size_t>(size)), true},
             {"bytes", Hex(entry, static_cast<std::size_t>(size)), false}}};
}

std::string SizeNote(std::int32_t entrySize, bool inferred)
{
    return "entry size " + std::to_string(entrySize) + " (kind " + std::string(1, KindOfSize(entrySize)) +
           (inferred ? ", inferred)" : ")");
}

FileView ViewEl(const std::vector<std::uint8_t>& bytes, char kind)
{
    FileView view;
    view.format = Format::El;
    bool inferred = false;
    // The callback discards the parsed file and keeps just its problems, which is all the choice
    // of size needs. An EL file's length need not be a multiple of the entry size, so mustDivide
    // is false.
    const std::int32_t size = ChooseEntrySize(
        kind, bytes.size(), false,
        [&](std::int32_t s, kwil::core::FileProblems* p) { kwil::lists::ReadElFile(bytes.data(), bytes.size(), s, p); },
        &inferred);
    // Reads again with the chosen size, this time into view.problems, so that the view reports the
    // problems of one reading.
    const kwil::lists::ElFile file = kwil::lists::ReadElFile(bytes.data(), bytes.size(), size, &view.problems);
    view.summary = "EL file, " + std::to_string(bytes.size()) + " bytes, " + SizeNote(size, inferred) + ", " +
                   std::to_string(file.used) + " of 30 index slots used" +
                   (file.used == 30 ? " (full: no further list can be appended)" : "");
    Section index{"index", {}};
    // Shows the used slots alone. A slot takes 4 bytes, so slot 3 is shown at offset 12.
    for (int i = 0; i < file.used; ++i)
        index.records.push_back({static_cast<std::uint64_t>(4 * i), "slot " + std::to_string(i),
                                 {{"offset", std::to_string(file.slots[i]), true}}});
    view.sections.push_back(index);
    for (size_t s = 0; s < file.snapshots.size(); ++s) {
        const kwil::lists::ElSnapshot& snap = file.snapshots[s];
        Section section{"list " + std::to_string(s) + " at " + std::to_string(snap.begin) + ": " +
                            std::to_string(snap.entries.size()) + " entries",
                        {}};
        // Numbering starts again at 0 in each list, so an entry is identified by its section and
        // number together, or by its offset.
        int number = 0;
        for (std::uint32_t at : snap.entries)
            section.records.push_back(EntryRecord(bytes, at, size, number++));
        view.sections.push_back(section);
    }
    return view;
}

FileView ViewSort(const std::vector<std::uint8_t>& bytes, char kind)
{
    FileView view;
    view.format = Format::Sort;
    bool inferred = false;
    const std::int32_t size = ChooseEntrySize(
        kind, bytes.size(), true,
        [&](std::int32_t s, kwil::core::FileProblems* p) { kwil::lists::ReadSortFile(bytes.data(), bytes.size(), s, p); },
        &inferred);
    const kwil::lists::SortFile file = kwil::lists::ReadSortFile(bytes.data(), bytes.size(), size, &view.problems);
    // The verdict on order is not computed here but taken from the reader's problems: one with the
    // field name "order" makes it false. Renaming that field in the reader would make the summary
    // say "in ascending order" for each file.
    bool ordered = true;
    for (const auto& p : view.problems)
        ordered = ordered && p.field != "order";
    view.summary = "SORT file, " + std::to_string(bytes.size()) + " bytes, " + SizeNote(size, inferred) + ", " +
                   std::to_string(file.entries.size()) + " entries, " +
                   (ordered ? "in ascending order" : "NOT in ascending order");
    Section section{"entries", {}};
    int number = 0;
    for (std::uint32_t at : file.entries)
        section.records.push_back(EntryRecord(bytes, at, size, number++));
    view.sections.push_back(section);
    return view;
}

FileView ViewSr(const std::vector<std::uint8_t>& bytes)
{
    FileView view;
    view.format = Format::Sr;
    const kwil::lists::SrFile file = kwil::lists::ReadSrFile(bytes.data(), bytes.size(), &view.problems);
    view.summary = "SR file, " + std::to_string(bytes.size()) + " bytes, " + std::to_string(file.items.size()) + " items";
    Section index{"index", {}};
    // A file too short for its index is refused whole: no slot is shown (not zeros it does not hold).
    const bool indexed = bytes.size() >= static_cast<std::size_t>(kwil::lists::srfile::kIndexSize);
    for (int i = 0; indexed && i < kwil::lists::srfile::kIndexSlots; ++i)
        index.records.push_back({static_cast<std::uint64_t>(4 * i),
                                 "slot " + std::to_string(i),
                                 {{"offset", std::to_string(file.slots[i]), true},
                                  {"meaning", "first item after the type-" + std::to_string(i) + " items", false}}});
    view.sections.push_back(index);
    // Points at the section now being filled. push_back on view.sections may move the sections, so
    // the pointer is taken anew after each one and must not be kept across another.
    Section* group = nullptr;
    int lastType = -1;
    for (const kwil::lists::SrItem& item : file.items) {
        // A section opens whenever the type changes from the item before. Starting lastType at -1
        // makes the first item, of type 0 or above, open one before group is used. Items of types
        // 1, 1, 2, 1 would give three sections, the last again titled "type 1 items".
        if (item.type != lastType) {
            view.sections.push_back({"type " + std::to_string(item.type) + " items", {}});
            group = &view.sections.back();
            lastType = item.type;
        }
        const std::uint8_t* p = bytes.data() + item.offset;
        group->records.push_back({item.offset,
                                  "item",
                                  {{"type", std::to_string(item.type), true},
                                   {"number", std::to_string(item.number), true},
                                   {"text", QuotedBytes(p + kwil::lists::srfile::kItemText, kwil::lists::srfile::kTextSize), true},
                                   {"end", Hex(p + kwil::lists::srfile::kItemEnd, 1), false}}});
    }
    return view;
}

FileView ViewMonitor(const std::vector<std::uint8_t>& bytes)
{
    FileView view;
    view.format = Format::Monitor;
    kwil::requests::monitor::Choices c;
    const bool read = kwil::requests::monitor::CheckRequest(bytes.data(), bytes.size(), &c, &view.problems);
    view.summary = "monitor request, " + std::to_string(bytes.size()) + " bytes";
    // Without a successful reading the choices in c mean nothing, so the view ends with the
    // summary and the problems.
    if (!read)
        return view;
    // These three tables are indexed by the enum values of the choices, so their order and length
    // must follow the enumerators; a new enumerator needs a new word here.
    const char* applications[] = {"by name", "all (*)", "system variable (blank)"};
    const char* planned[] = {"none", "yes", "no", "system variable"};
    const char* term[] = {"hours", "today", "yesterday"};
    const std::uint8_t* r = bytes.data();
    Record record{0,
                  "request",
                  {{"kind", QuotedBytes(r + kwil::requests::monitor::kKindOffset, 2), true},
                   {"applications", applications[static_cast<int>(c.applications)], true},
                   {"application name", QuotedBytes(r + kwil::requests::monitor::kApplicationOffset, kwil::requests::monitor::kApplicationLength), true},
                   {"group name", QuotedBytes(r + kwil::requests::monitor::kGroupOffset, kwil::requests::monitor::kGroupLength), false},
                   {"planned status", planned[static_cast<int>(c.planned)], true},
                   {"no status", c.noStatus ? "yes" : "no", true},
                   {"filters active", c.filters ? "yes" : "no", true},
                   {"term range", term[static_cast<int>(c.term)], true},
                   {"term field", QuotedBytes(r + kwil::requests::monitor::kTermOffset, kwil::requests::monitor::kTermLength), false},
                   {"reserved", QuotedBytes(r + kwil::requests::monitor::kReservedOffset,
                                            kwil::requests::monitor::kRequestLength - kwil::requests::monitor::kReservedOffset),
                    false}}};
    view.sections.push_back({"request", {record}});
    return view;
}

FileView ViewFilter(const std::vector<std::uint8_t>& bytes)
{
    namespace filters = kwil::settings::filters;
    FileView view;
    view.format = Format::Filter;
    // names[i] is matched with the record at i * kRecordSize, so the reader has to return one name
    // for each record, in file order.
    const auto names =
        filters::CheckFilterFile(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &view.problems);
    view.summary = "filter file, " + std::to_string(bytes.size()) + " bytes, " + std::to_string(names.size()) +
                   " name" + (names.size() == 1 ? "" : "s");
    Section section{"names", {}};
    for (size_t i = 0; i < names.size(); ++i) {
        // A record is two type bytes followed by the name field. The name as the reader gives it
        // is shown beside the raw field, so that padding and odd bytes can be seen in the long
        // form.
        const std::uint8_t* record = bytes.data() + i * filters::kRecordSize;
        section.records.push_back({i * filters::kRecordSize,
                                   "name " + std::to_string(i),
                                   {{"name", QuotedBytes(reinterpret_cast<const std::uint8_t*>(names[i].data()),
                                                         names[i].size()),
                                     true},
                                    {"type", QuotedBytes(record, 2), false},
                                    {"field", QuotedBytes(record + 2, filters::kNameSize), false}}});
    }
    view.sections.push_back(section);
    return view;
}

// Pads with zeros to a fixed layout, so month 3 prints as 03 and minute 7 as 07.
std::string Stamp(const kwil::requests::history::Date& d, const kwil::requests::history::Time& t)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", static_cast<int>(d.year), d.month, d.day, t.hour,
                  t.minute);
    return text;
}

FileView ViewShistory(const std::vector<std::uint8_t>& bytes)
{
    namespace history = kwil::requests::history;
    FileView view;
    view.format = Format::Shistory;
    history::State s;
    const bool read = history::CheckState(bytes.data(), bytes.size(), &s, &view.problems);
    view.summary = "system history state (SHISTORY.OLD), " + std::to_string(bytes.size()) + " bytes";
    // A state that could not be read has no remembered fields to show, so the view stops at the
    // summary and the problems.
    if (!read)
        return view;
    // The remembered texts come from the file: escaped like every other text shown.
    auto text = [](const char* t) {
        return QuotedBytes(reinterpret_cast<const std::uint8_t*>(t), std::strlen(t));
    };
    // The brief fields are the texts as remembered. The stamps are built from the reader's parsed
    // dates and times, so the long form lets the two be compared.
    Record record{0,
                  "remembered",
                  {{"application", text(s.application), true},
                   {"start date", text(s.startDate), true},
                   {"start time", text(s.startTime), true},
                   {"end date", text(s.endDate), true},
                   {"end time", text(s.endTime), true},
                   {"history type", text(s.historyType), true},
                   {"task file", text(s.taskFile), true},
                   {"last run", s.lastRun ? "yes" : "no", true},
                   {"start stamp", Stamp(s.start, s.startAt), false},
                   {"end stamp", Stamp(s.end, s.endAt), false},
                   {"host version", std::to_string(s.hostVersion), false}}};
    view.sections.push_back({"entries", {record}});
    return view;
}

// A filter file: whole records of "01" and a name, at most ten.
bool LooksLikeFilters(const std::vector<std::uint8_t>& bytes)
{
    namespace filters = kwil::settings::filters;
    // An empty file must be refused here: 0 is a multiple of any record size, and the loop below
    // would pass it without looking at a byte. The whole-record test also keeps bytes[at + 1] in
    // range.
    if (bytes.empty() || bytes.size() % filters::kRecordSize != 0 ||
        bytes.size() > static_cast<std::size_t>(filters::kMaxFileSize))
        return false;
    for (std::size_t at = 0; at < bytes.size(); at += filters::kRecordSize)
        if (bytes[at] != '0' || bytes[at + 1] != '1')
            return false;
    return true;
}

}  // namespace

// Goes by size and not by a closing zero, so zero bytes inside a text are shown too. The bytes 41
// 22 00 come out as "A\"\x00" with the outer quotes included.
std::string QuotedBytes(const std::uint8_t* bytes, std::size_t size)
{
    std::string out = "\"";
    char escape[8];
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t c = bytes[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out + "\"";
}

// FormatOfWord compares against these words, so they are both the names shown and the words
// accepted after --as. A new format needs a case here and a place in that function's list.
const char* FormatName(Format f)
{
    switch (f) {
    case Format::El: return "el";
    case Format::Sort: return "sort";
    case Format::Sr: return "sr";
    case Format::Shistory: return "shistory";
    case Format::Monitor: return "monitor";
    case Format::Filter: return "filter";
    case Format::Unknown: break;
    }
    return "unknown";
}

Format FormatOfWord(const std::string& word)
{
    for (Format f : {Format::El, Format::Sort, Format::Sr, Format::Shistory, Format::Monitor, Format::Filter})
        if (word == FormatName(f))
            return f;
    return Format::Unknown;
}

// Tests run from the most telling to the least, and the first match wins. Names come before
// content, so a damaged SHISTORY.OLD is still read as a history state and its damage reported.
// Moving a loose test up would let it claim files that a stricter one should get.
Format RecogniseFormat(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string name = Upper(BaseName(path));
    // Something must stand before the extension: "A.EL" matches, ".EL" alone does not.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".EL") == 0)
        return Format::El;
    // At least one digit must follow and nothing but digits: "SORT1" and "sort12" match, "SORT"
    // and "SORT1.BAK" do not.
    if (name.size() > 4 && name.compare(0, 4, "SORT") == 0 &&
        name.find_first_not_of("0123456789", 4) == std::string::npos)
        return Format::Sort;
    if (name == "SHISTORY.OLD")
        return Format::Shistory;
    const std::size_t size = bytes.size();
    if (size == static_cast<std::size_t>(kwil::requests::history::kStateSize))
        return Format::Shistory;
    if (size == static_cast<std::size_t>(kwil::requests::monitor::kRequestLength) && bytes[0] == 'M' && bytes[1] == 'L')
        return Format::Monitor;
    if (LooksLikeFilters(bytes))
        return Format::Filter;
    // The first slot of an EL index holds the offset of the first list, which here must start
    // right behind the index.
    if (size >= kwil::lists::kElIndexSize && kwil::lists::GetLe32(bytes.data()) == kwil::lists::kElIndexSize)
        return Format::El;
    // The size comparison comes first because the subtraction below is unsigned and would wrap for
    // a shorter file.
    if (size >= static_cast<std::size_t>(kwil::lists::srfile::kIndexSize) &&
        (size - kwil::lists::srfile::kIndexSize) % kwil::lists::srfile::kItemSize == 0) {
        const std::uint32_t slot0 = kwil::lists::GetLe32(bytes.data());
        if (slot0 == 0 || slot0 == static_cast<std::uint32_t>(kwil::lists::srfile::kIndexSize))
            return Format::Sr;
    }
    // The weakest test, and therefore last: any length that is a multiple of some entry size
    // counts as SORT, so 24 bytes pass by way of 12. Size 0 is excluded because it would divide by
    // each of them.
    for (const kwil::lists::KindSize& k : kwil::lists::kListKindSizes)
        if (size > 0 && size % static_cast<std::size_t>(k.entrySize) == 0)
            return Format::Sort;
    return Format::Unknown;
}

// Just EL and SORT use kind. Unknown gives an empty view with no problems, which a caller would
// take for a sound file, so it has to be ruled out before the call.
FileView ViewFile(Format format, const std::vector<std::uint8_t>& bytes, char kind)
{
    switch (format) {
    case Format::El: return ViewEl(bytes, kind);
    case Format::Sort: return ViewSort(bytes, kind);
    case Format::Sr: return ViewSr(bytes);
    case Format::Shistory: return ViewShistory(bytes);
    case Format::Monitor: return ViewMonitor(bytes);
    case Format::Filter: return ViewFilter(bytes);
    case Format::Unknown: break;
    }
    return {};
}

}  // namespace kwil::tools
