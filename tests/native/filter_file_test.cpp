/*
 * Checks how a filter file turns into a list of names and back. Names are read from fixed-size
 * records, written back as such records, tidied as they are typed, and the old and new bytes are
 * compared to tell whether the file changed. The path tests cover the name taken from a fixed
 * field and the folder the file lies in. Rec builds the expected records, so most of the expected
 * bytes rest on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/model/filter_file.h"

using namespace kwil::settings::filters;

namespace {

// Two bytes of prefix, then the name filled up with blanks to the record size: PAYROLL gets 9
// blanks to fill its 16 places. A longer name would be cut by the same resize.
std::string Rec(const std::string& name)
{
    std::string r = "01" + name;
    r.resize(kRecordSize, ' ');
    return r;
}

std::vector<std::string> Read(const std::string& bytes) { return ReadNames(bytes.data(), bytes.size()); }

} // namespace

// A name ends at a blank, a control byte, a zero or a high byte. A record that starts with a blank
// still counts and gives an empty name, while an incomplete last record gives none.
TEST(FilterFileRead, Records)
{
    using Names = std::vector<std::string>;
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += Rec("N" + std::to_string(i));
    struct Case { const char* what; std::string bytes; Names names; };
    // The literals with a zero inside need their length of 5, or the string would stop at AB.
    // "\xC9" and "CD" are split because the hex escape would otherwise take C and D as further
    // digits.
    const Case cases[] = {
        {"empty", "", {}},
        {"two", Rec("PAYROLL") + Rec("BACKUP"), {"PAYROLL", "BACKUP"}},
        {"sixteen characters, no terminator", Rec("ABCDEFGHIJKLMNOP"), {"ABCDEFGHIJKLMNOP"}},
        {"short last record ignored", Rec("A") + "01B", {"A"}},
        {"seventeen bytes only", std::string("01ABCDEFGHIJKLMNO"), {}},
        {"twelve records: the first ten", twelve, {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"}},
        {"name starting with a blank", Rec(" X") + Rec("Y"), {"", "Y"}},
        {"ends at a control byte", Rec(std::string("AB\tCD")), {"AB"}},
        {"ends at a high byte", Rec(std::string("AB\xC9" "CD")), {"AB"}},
        {"ends at a zero", Rec(std::string("AB\0CD", 5)), {"AB"}},
        {"! is a name byte", Rec("!A"), {"!A"}},
        {"prefix not examined", std::string("XX") + std::string("Z") + std::string(15, ' '), {"Z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.bytes), c.names) << c.what;
}

TEST(FilterFileWrite, Records)
{
    struct Case { const char* what; std::vector<std::string> items; std::string bytes; };
    // Unlike reading, writing drops a name that is empty after the cut, so a blank record that was
    // read does not come back. The last case spells its bytes out instead of using Rec and so pins
    // the prefix and the full width.
    const Case cases[] = {
        {"empty list", {}, ""},
        {"in list order", {"BACKUP", "PAYROLL"}, Rec("BACKUP") + Rec("PAYROLL")},
        {"empty item skipped", {"", "A"}, Rec("A")},
        {"blank first skipped", {" A", "B"}, Rec("B")},
        {"cut at an ending byte", {"AB CD"}, Rec("AB")},
        {"cut to sixteen", {"ABCDEFGHIJKLMNOPQR"}, Rec("ABCDEFGHIJKLMNOP")},
        {"exactly sixteen", {"ABCDEFGHIJKLMNOP"}, "01ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteNames(c.items), c.bytes) << c.what;
    // More names than the file may hold: the surplus is left out and the size stops at the limit.
    std::vector<std::string> many(14, "X");
    EXPECT_EQ(WriteNames(many).size(), static_cast<size_t>(kMaxFileSize));
}

TEST(FilterFileWrite, ReadBackGivesTheSameNames)
{
    // Only names of at most 16 characters without an ending byte survive the round trip unchanged.
    std::vector<std::string> names = {"A", "ABCDEFGHIJKLMNOP", "Z9$"};
    EXPECT_EQ(Read(WriteNames(names)), names);
}

TEST(FilterTypedName, CutAtBlankAndUpperCase)
{
    struct Case { const char* typed; const char* shown; bool changed; };
    // Only a to z change case: the backquote and the brace, their direct neighbours in ASCII, stay
    // as they are. The result is true when the text was altered, by a cut or by a new case.
    const Case cases[] = {
        {"payroll", "PAYROLL", true}, {"PAYROLL", "PAYROLL", false}, {"AB CD", "AB", true},
        {"AB ", "AB", true},           {" AB", "", true},             {"", "", false},
        {"a\xE9" "b", "A", true},      {"az{`", "AZ{`", true},        {"09_-", "09_-", false},
    };
    for (const Case& c : cases) {
        // One byte more than strncpy may fill, and zeroed, so a 16-character text would still be
        // terminated.
        char text[17] = {};
        std::strncpy(text, c.typed, 16);
        EXPECT_EQ(CleanTypedName(text), c.changed) << c.typed;
        EXPECT_STREQ(text, c.shown) << c.typed;
    }
}

TEST(FilterPath, ReadNoFurtherThanTheField)
{
    char field[31];
    // The field is filled to its last byte with no terminator, so only the width passed in can end
    // the read.
    std::memset(field, 'P', sizeof field);
    EXPECT_EQ(PathField(field, 31), std::string(31, 'P'));
    EXPECT_EQ(PathField("AB.FLT", 31), "AB.FLT");
    EXPECT_EQ(PathField("", 31), "");
    EXPECT_EQ(PathField(nullptr, 31), "");
}

// A change is any difference of bytes, not of their sum.
TEST(FilterChange, ByContent)
{
    // The same bytes in another order, so a checksum that merely adds them up could not tell the
    // two apart.
    const std::string ab = Rec("AB"), ba = Rec("BA");
    struct Case { const char* what; Before before; std::string old, now; bool changed; };
    // A missing file counts as changed even when the new one is empty, because it now exists. An
    // unreadable one never counts as changed here, although its bytes differ. The last case yields
    // the same names from old and new, yet the two stray bytes at the end make it a change.
    const Case cases[] = {
        {"same names", Before::Read, ab, ab, false},
        {"AB by BA (same byte sum)", Before::Read, ab, ba, true},
        {"empty stays empty", Before::Read, "", "", false},
        {"emptied", Before::Read, ab, "", true},
        {"missing, created empty", Before::Missing, "", "", true},
        {"missing, created", Before::Missing, "", ab, true},
        {"unreadable", Before::Unreadable, "", ab, false},
        {"malformed old file rewritten", Before::Read, ab + "01", ab, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Changed(c.before, c.old, c.now), c.changed) << c.what;
    // A file that exists but could not be read is left alone; a missing one may be created.
    EXPECT_FALSE(Rewrites(Before::Unreadable));
    EXPECT_TRUE(Rewrites(Before::Missing));
    EXPECT_TRUE(Rewrites(Before::Read));
}

TEST(FilterPath, HereAndItsFolder)
{
    struct Case { const char* path; const char* here; const char* folder; };
    const Case cases[] = {
        {"M.FLT", ".\\M.FLT", "."},
        {"DIR\\M.FLT", "DIR\\M.FLT", "DIR"},
        {"A\\B\\M.FLT", "A\\B\\M.FLT", "A\\B"},
        {"DIR/M.FLT", "DIR/M.FLT", "DIR"},
        {"C:\\M.FLT", "C:\\M.FLT", "C:\\"},
        {"\\M.FLT", "\\M.FLT", "\\"},
        {"C:M.FLT", "C:M.FLT", "C:."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathHere(c.path), c.here) << c.path;
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    }
}
