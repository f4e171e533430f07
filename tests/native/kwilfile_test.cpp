// The file inspector's reading of each format: files as the library writes
// them read back as sound, and each kind of damage reported at its offset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "entry_texts.h"
#include "file_views.h"
#include "lists/model/el_file.h"
#include "lists/model/record_chain.h"
#include "lists/model/file_inspect.h"
#include "lists/model/sr_file.h"
#include "map_picture.h"
#include "map_text.h"
#include "requests/model/monitor_request.h"
#include "requests/model/system_history.h"
#include "settings/model/filter_file.h"

using kwil::tools::Format;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void PutSlot(Bytes& b, int slot, std::uint32_t v) { kwil::lists::PutLe32(v, b.data() + 4 * slot); }

// An EL file as appending writes it: the index, then each snapshot's entries,
// every entry followed by a zero byte.
Bytes ElFile(const std::vector<std::vector<std::string>>& snapshots, int entrySize)
{
    Bytes b(kwil::lists::kElIndexSize, 0);
    for (size_t s = 0; s < snapshots.size(); ++s) {
        // The slot is set before the entries go in, so it holds where the snapshot starts. A
        // snapshot without entries gets the offset the next one would get. Callers must stay
        // within 30 snapshots: a slot 30 would land on byte 120, inside the first entry.
        PutSlot(b, static_cast<int>(s), static_cast<std::uint32_t>(b.size()));
        for (const std::string& e : snapshots[s]) {
            Append(b, Padded(e, entrySize));
            // With this byte an entry takes entrySize + 1 bytes, so 12-byte entries begin 13 bytes
            // apart.
            b.push_back(0);
        }
    }
    return b;
}

Bytes SortFile(const std::vector<std::string>& entries, int entrySize)
{
    Bytes b;
    for (const std::string& e : entries)
        Append(b, Padded(e, entrySize));
    return b;
}

// An SR file from host records, through the library's builder.
Bytes SrFile(const std::vector<std::string>& records)
{
    kwil::lists::srfile::SrBuilder builder;
    // Room for the index is reserved up front, because the items are appended behind it and its
    // values are complete only after the last record.
    Bytes b(kwil::lists::srfile::kIndexSize, 0);
    for (const std::string& r : records) {
        std::uint8_t items[kwil::lists::srfile::kMaxItemBytes];
        const int n = builder.AddRecord(reinterpret_cast<const std::uint8_t*>(r.data()), items);
        b.insert(b.end(), items, items + n);
    }
    builder.IndexBytes(b.data());
    return b;
}

// Builds an 80-byte host record: a 4-byte prefix, two groups of type, two-digit number and 32-byte
// text, then a 4-byte tail. The types must be two characters long, or everything behind them
// shifts; the first stands at byte 4 and the second at byte 40.
std::string SrRecord(const char* type1, const char* type2)
{
    std::string r = std::string("PRFX") + type1 + "07" + Padded("FIRST TEXT", 32) + type2 + "08" +
                    Padded("SECOND TEXT", 32) + "TAIL";
    return r;
}

struct Expected {
    std::uint64_t offset;
    const char* field;
};

// Compares position by position, so the expected list must follow the order of reporting. An empty
// list asserts that the file is sound.
void ExpectProblems(const kwil::tools::FileView& view, std::vector<Expected> expected, const char* what)
{
    // The fatal check keeps the loop from reading past the shorter list. It leaves this helper,
    // not the calling test, so the test's later cases still run.
    ASSERT_EQ(view.problems.size(), expected.size()) << what << ": " << view.summary;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view.problems[i].offset, expected[i].offset) << what << " #" << i;
        EXPECT_EQ(view.problems[i].field, expected[i].field) << what << " #" << i;
    }
}

}  // namespace

TEST(InspectEl, FilesAsAppendedAreSound)
{
    // Three entries of a 'j' list: 120 + 3 x 13 bytes, slot 0 at 120; a
    // second snapshot at 159; an empty third one (two equal slots).
    Bytes one = ElFile({{"ALPHA", "BRAVO", "CHARLIE"}}, 12);
    ASSERT_EQ(one.size(), 159u);
    auto view = kwil::tools::ViewFile(Format::El, one, 'j');
    ExpectProblems(view, {}, "one snapshot");
    ASSERT_EQ(view.sections.size(), 2u);
    EXPECT_EQ(view.sections[1].records.size(), 3u);

    Bytes three = ElFile({{"ALPHA", "BRAVO", "CHARLIE"}, {"DELTA"}, {}}, 12);
    // Kind 0 leaves the entry size to be worked out from the bytes. The slots hold 120, 120 + 39 =
    // 159 and 159 + 13 = 172; the last equals the file's size, which is how an empty final
    // snapshot looks.
    view = kwil::tools::ViewFile(Format::El, three, 0);
    ExpectProblems(view, {}, "three snapshots, size inferred");
    EXPECT_NE(view.summary.find("entry size 12 (kind j, inferred)"), std::string::npos) << view.summary;
    EXPECT_NE(view.summary.find("3 of 30"), std::string::npos) << view.summary;

    ExpectProblems(kwil::tools::ViewFile(Format::El, Bytes(120, 0), 'j'), {}, "index only");
}

TEST(InspectEl, DamageIsReportedWhereItIs)
{
    const Bytes good = ElFile({{"ALPHA", "BRAVO"}, {"CHARLIE"}}, 12);  // slots 120, 146; 159 bytes
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<Expected> expected;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than its index", Bytes(good.begin(), good.begin() + 119), {{0, "index"}}});
    // Dropping byte 158 removes just the separator of CHARLIE, yet the problem is placed at 146,
    // where the incomplete 13-byte entry begins.
    Bytes cut(good.begin(), good.end() - 1);
    cases.push_back({"last entry cut", cut, {{146, "entry"}}});
    Bytes separator = good;
    separator[120 + 12] = 'X';
    cases.push_back({"separator not zero", separator, {{132, "separator"}}});
    Bytes order = good;
    // Twelve bytes are copied so that the separator at 132 stays zero. The offset expected is that
    // of BRAVO at 133, the entry lower than its predecessor, not that of ZULU.
    std::memcpy(order.data() + 120, "ZULU        ", 12);
    cases.push_back({"entries out of order", order, {{133, "order"}}});
    Bytes beyond = good;
    // 400 lies behind the 159 bytes of the file. Problems with a slot are placed at the slot
    // itself, here byte 4, not at the offset it names.
    PutSlot(beyond, 1, 400);
    cases.push_back({"slot past the end", beyond, {{4, "index slot 1"}}});
    Bytes gap = good;
    // Slots 2 to 4 are zero, so slot 5 follows a hole. It is reported although 146 is where an
    // entry begins.
    PutSlot(gap, 5, 146);
    cases.push_back({"slot behind an empty one", gap, {{20, "index slot 5"}}});
    Bytes blank = good;
    // Byte 133 is the B of BRAVO. A blank there yields two problems at one offset, because an
    // entry may not begin blank and 0x20 also sorts below the A of ALPHA.
    blank[133] = ' ';
    cases.push_back({"blank entry written", blank, {{133, "entry"}, {133, "order"}}});
    for (const Case& c : cases)
        ExpectProblems(kwil::tools::ViewFile(Format::El, c.bytes, 'j'), c.expected, c.what);
}

TEST(InspectSort, OrderPartialEntriesAndEntryStates)
{
    const Bytes good = SortFile(NumberedEntries(5), 16);
    auto view = kwil::tools::ViewFile(Format::Sort, good, 0);
    ExpectProblems(view, {}, "sorted");
    EXPECT_NE(view.summary.find("5 entries, in ascending order"), std::string::npos) << view.summary;
    EXPECT_NE(view.summary.find("kind k, inferred"), std::string::npos) << view.summary;

    // Equal entries next to each other are in order; an entry ending in a
    // zero byte compares as its text.
    ExpectProblems(kwil::tools::ViewFile(Format::Sort, SortFile({"SAME", "SAME"}, 12), 'j'), {}, "ties");

    // E1 at byte 12 is below E2 and is reported, while E3 at byte 24 is above both and is not, so
    // a single exchange costs one report.
    Bytes swapped = SortFile({"E2", "E1", "E3"}, 12);
    view = kwil::tools::ViewFile(Format::Sort, swapped, 'j');
    ExpectProblems(view, {{12, "order"}}, "out of order");
    EXPECT_NE(view.summary.find("NOT in ascending order"), std::string::npos);

    Bytes partial = SortFile({"E1", "E2"}, 12);
    partial.resize(partial.size() + 5, 'X');
    ExpectProblems(kwil::tools::ViewFile(Format::Sort, partial, 'j'), {{24, "entry"}}, "partial entry");

    Bytes zero = SortFile({"E1", "E2"}, 12);
    // A zero first byte makes the second entry invalid and also lower than E1, hence two problems.
    zero[12] = 0;
    ExpectProblems(kwil::tools::ViewFile(Format::Sort, zero, 'j'), {{12, "entry"}, {12, "order"}}, "zero entry");
}

// The largest entry size the readers take: no entry fits, the bytes are
// one partial entry.
TEST(InspectSort, LargestEntrySizeFindsOnePartialEntry)
{
    Bytes el = ElFile({{"E1"}}, 12);
    kwil::core::FileProblems problems;
    // The reader is called directly because the view takes a kind, not a size. With the separator
    // 0x7FFFFFFF becomes 2147483648, one more than a signed 32-bit value can hold, and the
    // expected text requires the unwrapped sum.
    const kwil::lists::ElFile read = kwil::lists::ReadElFile(el.data(), el.size(), 0x7FFFFFFF, &problems);
    ASSERT_EQ(read.snapshots.size(), 1u);
    EXPECT_TRUE(read.snapshots[0].entries.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].offset, 120u);
    EXPECT_EQ(problems[0].expected, "2147483648 bytes: a partial entry is dropped");
}

TEST(InspectSr, BuiltFilesAreSoundAndDamageIsFound)
{
    // Types 1 and 1, then 2 and a blank second item: 117 bytes, slots 12, 82, 0.
    const Bytes good = SrFile({SrRecord("01", "01"), SrRecord("02", "  ")});
    ASSERT_EQ(good.size(), 117u);
    auto view = kwil::tools::ViewFile(Format::Sr, good, 0);
    ExpectProblems(view, {}, "built");
    EXPECT_EQ(view.sections.size(), 3u);  // the index and two groups

    Bytes unknown = good;
    // The item at 47 opens with its type byte. One changed byte yields two reports, because slot
    // 1, which still names 82, is no longer confirmed by the items.
    unknown[12 + 35] = 4;  // the second item's type
    ExpectProblems(kwil::tools::ViewFile(Format::Sr, unknown, 0), {{47, "item type"}, {4, "index slot 1"}},
                   "unknown type");
    Bytes slot = good;
    kwil::lists::PutLe32(83, slot.data() + 4);
    ExpectProblems(kwil::tools::ViewFile(Format::Sr, slot, 0), {{4, "index slot 1"}}, "wrong slot");
    Bytes cut(good.begin(), good.end() - 1);
    ExpectProblems(kwil::tools::ViewFile(Format::Sr, cut, 0), {{82, "item"}, {4, "index slot 1"}}, "cut item");
    Bytes end = good;
    // Byte 34 is the last of the item's 35, so the first item is damaged at 46 while its length
    // and the slots stay intact.
    end[12 + 34] = 'X';
    ExpectProblems(kwil::tools::ViewFile(Format::Sr, end, 0), {{46, "item end"}}, "item end");
    ExpectProblems(kwil::tools::ViewFile(Format::Sr, Bytes(11, 0), 0), {{0, "index"}}, "no index");
}

TEST(InspectMonitor, ComposedRequestIsSound)
{
    kwil::requests::monitor::Choices c;
    std::strcpy(c.applicationName, "PAYROLL");
    c.planned = kwil::requests::monitor::Planned::Yes;
    c.term = kwil::requests::monitor::Term::Hours;
    std::strcpy(c.hours, "148");
    char record[kwil::requests::monitor::kRequestLength];
    kwil::requests::monitor::ComposeRequest(c, record);
    Bytes bytes(record, record + sizeof record);
    EXPECT_EQ(kwil::tools::RecogniseFormat("monitor.txt", bytes), Format::Monitor);
    ExpectProblems(kwil::tools::ViewFile(Format::Monitor, bytes, 0), {}, "composed");
    bytes[kwil::requests::monitor::kOneOffset] = '2';
    bytes[40] = 0;
    ExpectProblems(kwil::tools::ViewFile(Format::Monitor, bytes, 0), {{17, "constant"}, {40, "byte"}}, "damaged");
    // Both damaged bytes are still present, but a request of the wrong length is reported for its
    // length alone, at offset 0.
    ExpectProblems(kwil::tools::ViewFile(Format::Monitor, Bytes(bytes.begin(), bytes.end() - 1), 0),
                   {{0, "request"}}, "80 bytes");
}

TEST(InspectFormats, RecognisedByNameThenContent)
{
    const Bytes el = ElFile({{"ALPHA"}}, 12);
    const Bytes sr = SrFile({SrRecord("01", "02")});
    // SORT0 is accepted by its name with five zero bytes inside, whereas SORTX, without a digit,
    // stays unknown. The files called saved and entries have names that say nothing, so their
    // bytes decide.
    struct {
        const char* name;
        Bytes bytes;
        Format format;
    } cases[] = {
        {"dir/EL000001.EL", Bytes(3, 0), Format::El},  // the name decides, even for a damaged file
        {"SORT0", Bytes(5, 0), Format::Sort},
        {"sort12", SortFile({"A"}, 12), Format::Sort},
        {"SORTX", Bytes(7, 1), Format::Unknown},
        {"saved", el, Format::El},
        {"LIST.SR", sr, Format::Sr},
        {"entries", SortFile({"A", "B"}, 19), Format::Sort},
        {"empty", Bytes(), Format::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kwil::tools::RecogniseFormat(c.name, c.bytes), c.format) << c.name;
}

TEST(InspectText, QuotedBytesShowPaddingAndEscapes)
{
    // The size is passed separately, so the zero in the middle is quoted like the other bytes and
    // does not end the text.
    const std::uint8_t bytes[] = {'A', ' ', '"', '\\', 0x00, 0x7F, 0xE9, ' '};
    EXPECT_EQ(kwil::tools::QuotedBytes(bytes, sizeof bytes), "\"A \\\"\\\\\\x00\\x7F\\xE9 \"");
}

TEST(MapText, ParsesAndRefusesWithTheLine)
{
    std::vector<kwil::tools::MapLine> nodes;
    std::string error;
    ASSERT_TRUE(kwil::tools::ParseMapText("# net\npred P1\ncentral C class 3\nsucc B .B1\nsucc other X\r\n", &nodes,
                                          &error))
        << error;
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[1].kind, 'd');
    EXPECT_EQ(nodes[1].recordClass, 3);
    EXPECT_EQ(nodes[2].group, 0);
    EXPECT_EQ(nodes[3].group, 5);

    // The error field holds the beginning of the message, line number included. In the group row
    // the name (XB1 belongs to B, which contradicts the S on its line.
    struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"central C\npred P\n", "line 2: a predecessor after"},
        {"pred P\n", "line 1: no central record"},
        {"central C\ncentral D\n", "line 2: a second central"},
        {"central C\nsucc S (XB1\n", "line 2: successor (XB1 is in group B by its name, not S"},
        {"central C\nsucc Q X\n", "line 2: a successor needs its group"},
        {"central C\nnode X\n", "line 2: 'node' is not"},
        {"central\n", "line 1: the record's name is missing"},
        {"central C class 256\n", "line 1: class needs a number"},
        {"central C extra\n", "line 1: unexpected 'extra'"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(kwil::tools::ParseMapText(b.text, &nodes, &error)) << b.text;
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
    }
    // The limit is 76 characters: 77 are refused, and dropping one makes the same line valid.
    std::string longName(77, 'N');
    EXPECT_FALSE(kwil::tools::ParseMapText("central " + longName + "\n", &nodes, &error));
    EXPECT_TRUE(kwil::tools::ParseMapText("central " + longName.substr(1) + "\n", &nodes, &error)) << error;
}

TEST(MapText, LayoutPlacesEveryBoxAndDrawsIt)
{
    std::vector<kwil::tools::MapLine> nodes;
    std::string error;
    // The nodes keep the order of the text, so node 1 is the central record, node 2 the head of
    // group B and node 3 its member.
    ASSERT_TRUE(kwil::tools::ParseMapText("pred P1\ncentral C\nsucc B .BHEAD\nsucc B (XB1\n", &nodes, &error));
    kwil::tools::MapOptions options;
    const auto picture = kwil::tools::LayOutMap(nodes, options);
    ASSERT_EQ(picture.result, 1);
    const auto& central = picture.nodes[1];
    EXPECT_EQ(central.right - central.left, 210);  // one and a half boxes
    EXPECT_GE(picture.nodes[2].top, central.bottom);  // the group's head below the central box
    EXPECT_EQ(picture.nodes[3].top, picture.nodes[2].bottom);  // and its member right under it
    EXPECT_EQ(picture.nodes[2].groupCode, 10);
    EXPECT_EQ(picture.nodes[3].groupCode, 0);
    const std::string svg = kwil::tools::MapSvg(picture, options);
    EXPECT_NE(svg.find(">.BHEAD (head)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">(XB1</text>"), std::string::npos);
    const std::string json = kwil::tools::MapJson(picture, options);
    EXPECT_NE(json.find("\"name\":\"C\",\"box\":[" + std::to_string(central.left)), std::string::npos) << json;

    // This text parses without error and is turned down by the layout, which returns 0, so both
    // results need checking.
    ASSERT_TRUE(kwil::tools::ParseMapText("central C class 0\nsucc other X\n", &nodes, &error));
    EXPECT_EQ(kwil::tools::LayOutMap(nodes, options).result, 0);
}

TEST(InspectFilter, WrittenFilesAreSoundAndWhatTheReaderDropsIsReported)
{
    namespace filters = kwil::settings::filters;
    // A record is 18 bytes, a 2-byte type and a 16-byte name, and there is no header. The three
    // records thus begin at 0, 18 and 36, and the file ends at 54.
    const std::string written = filters::WriteNames({"PAYROLL", "ACCTS", "Z"});
    Bytes good(written.begin(), written.end());
    EXPECT_EQ(kwil::tools::RecogniseFormat("TASKS.FLT", good), Format::Filter);
    auto view = kwil::tools::ViewFile(Format::Filter, good, 0);
    ExpectProblems(view, {}, "written");
    ASSERT_EQ(view.sections[0].records.size(), 3u);
    EXPECT_EQ(view.sections[0].records[0].fields[0].value, "\"PAYROLL\"");

    Bytes cut = good;
    // Record 1 has its name at byte 20, so byte 22 is the second C of ACCTS and the name now reads
    // AC, a blank, TS. The problem is placed at 23, the T behind the blank.
    cut[18 + 2 + 2] = ' ';  // "AC CTS": the reader keeps "AC"
    Bytes empty = good;
    empty[36 + 2] = ' ';
    Bytes type = good;
    type[18] = 'X';
    Bytes partial = good;
    partial.resize(partial.size() + 4, ' ');
    Bytes eleven;
    // Files without a header can simply be joined, here to eleven records. The problem expected at
    // 180 = 10 x 18 is the eleventh record, so ten are accepted.
    for (int i = 0; i < 11; ++i)
        Append(eleven, filters::WriteNames({"N" + std::to_string(i)}));
    struct {
        const char* what;
        Bytes bytes;
        std::vector<Expected> expected;
    } cases[] = {
        {"name cut by a blank", cut, {{23, "record 1 name"}}},
        {"empty name", empty, {{38, "record 2 name"}}},
        {"record type", type, {{18, "record 1 type"}}},
        {"partial record", partial, {{54, "record"}}},
        {"eleven records", eleven, {{180, "records"}}},
    };
    for (const auto& c : cases)
        ExpectProblems(kwil::tools::ViewFile(Format::Filter, c.bytes, 0), c.expected, c.what);
}

TEST(InspectShistory, WrittenStateIsSoundAndWhatTheDialogIgnoresIsReported)
{
    namespace history = kwil::requests::history;
    history::State s = history::Defaults({2026, 12, 25}, {9, 30});
    std::strcpy(s.application, "PAYROLL");
    s.hostVersion = 11;
    Bytes good(history::kStateSize);
    history::WriteState(s, good.data());
    // The name decides here, as three bytes cannot be a state; the next line finds the format by
    // content under a neutral name.
    EXPECT_EQ(kwil::tools::RecogniseFormat("dir/shistory.old", Bytes(3, 0)), Format::Shistory);
    EXPECT_EQ(kwil::tools::RecogniseFormat("saved", good), Format::Shistory);
    auto view = kwil::tools::ViewFile(Format::Shistory, good, 0);
    ExpectProblems(view, {}, "written");
    ASSERT_EQ(view.sections.size(), 1u);
    EXPECT_EQ(view.sections[0].records[0].fields[0].value, "\"PAYROLL\"");

    Bytes unterminated = good;
    // All 32 bytes of the field are filled, so no zero byte ends the text inside it.
    std::memset(unterminated.data() + history::kApplication, 'A', 32);
    Bytes lastRun = good;
    lastRun[history::kLastRun] = 2;
    Bytes version = good;
    // Version 11 was written as valid above, and 12 is one beyond it. Version 0, set below, must
    // not be reported.
    kwil::lists::PutLe32(12, version.data() + history::kVersion);
    Bytes unknownVersion = good;
    kwil::lists::PutLe32(0, unknownVersion.data() + history::kVersion);
    struct {
        const char* what;
        Bytes bytes;
        std::vector<Expected> expected;
    } cases[] = {
        {"219 bytes", Bytes(good.begin(), good.end() - 1), {{0, "state"}}},
        {"221 bytes", [&] { Bytes b = good; b.push_back(0); return b; }(), {{0, "state"}}},
        {"unterminated application", unterminated, {{0, "application"}}},
        {"last run 2", lastRun, {{193, "last run"}}},
        {"version 12", version, {{216, "host version"}}},
        {"version 0 (unknown host)", unknownVersion, {}},
    };
    for (const auto& c : cases)
        ExpectProblems(kwil::tools::ViewFile(Format::Shistory, c.bytes, 0), c.expected, c.what);
}

// Texts taken from a state or filter file are shown escaped like every other
// text: a control byte, DEL, a quote or a backslash in the file cannot reach
// the terminal or the JSON as it is.
TEST(InspectTexts, StateAndFilterTextsAreEscaped)
{
    namespace history = kwil::requests::history;
    namespace filters = kwil::settings::filters;
    // The literal for DEL is split before the B, because a hex escape takes in every hex digit
    // that follows and \x7fB would be read as one value.
    struct {
        const char* what;
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain", "PAYROLL", "\"PAYROLL\""},
        {"control byte", "PAY\x01ROLL", "\"PAY\\x01ROLL\""},
        {"escape sequence", "\x1b[2J", "\"\\x1B[2J\""},
        {"DEL", "A\x7f" "B", "\"A\\x7FB\""},
        {"quote", "A\"B", "\"A\\\"B\""},
        {"backslash", "C:\\X", "\"C:\\\\X\""},
    };
    for (const auto& c : cases) {
        history::State s{};
        std::strcpy(s.application, c.text);
        std::strcpy(s.taskFile, c.text);
        Bytes state(history::kStateSize);
        history::WriteState(s, state.data());
        const auto view = kwil::tools::ViewFile(Format::Shistory, state, 0);
        ASSERT_EQ(view.sections.size(), 1u) << c.what;
        const auto& fields = view.sections[0].records[0].fields;
        EXPECT_EQ(fields[0].value, c.shown) << c.what << ": application";
        EXPECT_EQ(fields[6].value, c.shown) << c.what << ": task file";

        // A filter name ends at a blank, a control byte or a byte from 0x80:
        // of these only DEL, the quote and the backslash can be in one.
        if (std::strpbrk(c.text, "\x01\x1b"))
            continue;
        const std::string written = filters::WriteNames({c.text});
        const auto filter = kwil::tools::ViewFile(Format::Filter, Bytes(written.begin(), written.end()), 0);
        ASSERT_EQ(filter.sections[0].records.size(), 1u) << c.what;
        EXPECT_EQ(filter.sections[0].records[0].fields[0].value, c.shown) << c.what << ": filter name";
    }
}

// A filter name cut with more behind it is named in the report escaped: DEL,
// a quote and a backslash can be in a name.
TEST(InspectTexts, FilterReportNamesAreEscaped)
{
    struct {
        const char* what;
        std::string name;  // 16 bytes
        const char* found;
    } cases[] = {
        {"plain", std::string("AB CD") + std::string(11, ' '), "0x43 behind \"AB\""},
        {"DEL", std::string("A\x7f" "B\xbeX") + std::string(11, ' '), "0xBE behind \"A\\x7FB\""},
        {"quote and backslash", std::string("\"\\\x01Z") + std::string(12, ' '), "0x01 behind \"\\\"\\\\\""},
    };
    for (const auto& c : cases) {
        const std::string file = "01" + c.name;
        ASSERT_EQ(file.size(), 18u) << c.what;
        const auto view = kwil::tools::ViewFile(Format::Filter, Bytes(file.begin(), file.end()), 0);
        ASSERT_EQ(view.problems.size(), 1u) << c.what;
        EXPECT_EQ(view.problems[0].field, "record 0 name") << c.what;
        // The byte named is the first non-blank one behind the name: for AB CD the blank is passed
        // over and C, 0x43, is reported, whereas 0xBE and 0x01 end the name themselves and are
        // reported as they are.
        EXPECT_EQ(view.problems[0].found, c.found) << c.what;
    }
}

// An SR file too short for its index is refused whole: it shows no slot
// (not zeros it does not hold); one just long enough shows the file's values.
TEST(InspectSr, FileShorterThanItsIndexShowsNoSlot)
{
    struct {
        std::size_t size;
        std::size_t slots;
    } cases[] = {{0, 0}, {3, 0}, {4, 0}, {8, 0}, {11, 0}, {12, 3}, {13, 3}};
    for (const auto& c : cases) {
        Bytes file(c.size);
        // The bytes count up from 1, so none is zero and invented zero slots would stand out. With
        // 12 bytes slot 0 reads 0x04030201, shown as 67305985.
        for (std::size_t i = 0; i < c.size; ++i)
            file[i] = static_cast<std::uint8_t>(i + 1);
        const auto view = kwil::tools::ViewFile(Format::Sr, file, 0);
        // Even an empty file must yield the index section, which the next line reads.
        ASSERT_FALSE(view.sections.empty()) << c.size;
        const auto& index = view.sections[0].records;
        ASSERT_EQ(index.size(), c.slots) << c.size;
        for (std::size_t i = 0; i < c.slots; ++i) {
            EXPECT_EQ(index[i].offset, 4 * i) << c.size;
            EXPECT_EQ(index[i].fields[0].value, std::to_string(kwil::lists::GetLe32(file.data() + 4 * i))) << c.size;
        }
    }
}
