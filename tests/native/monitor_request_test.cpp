/*
 * Checks the conversion between monitor choices and a fixed 81-byte text record, in both
 * directions. Rec spells out an expected record column by column, and Compose runs ComposeRequest
 * into a pre-filled buffer, so whole records are compared rather than single fields. One table
 * covers composing, two cover reading a record back, and the tests after them chain ReadRequest
 * into Compose to tie both directions together. The last table covers the helper that removes a
 * trailing non-digit from a text buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "requests/model/monitor_request.h"

using namespace kwil::requests::monitor;

namespace {

// A record from its fields, each blank-padded to its width.
std::string Rec(const std::string& app, char planned, char noStatus, char filters,
                const std::string& term, const std::string& group)
{
    // resize cuts as well as pads, so an argument wider than its column would lose its tail and
    // still pass the size check below.
    auto pad = [](std::string s, size_t n) { s.resize(n, ' '); return s; };
    // The widths put the application at offset 2, the three flags at 14 to 16, the fixed 1 at 17,
    // the term at 18, the group at 24 and the closing blanks at 56. The total is 2 + 12 + 4 + 6 +
    // 32 + 25 = 81.
    std::string r = "ML" + pad(app, 12) + planned + noStatus + filters + "1" + pad(term, 6) +
                    pad(group, 32) + std::string(25, ' ');
    EXPECT_EQ(r.size(), 81u);
    return r;
}

// Returns the record with an explicit length, so a zero byte inside it stays in the string and
// shows up in a comparison instead of ending it early.
std::string Compose(const Choices& c)
{
    char out[kRequestLength];
    std::memset(out, 0x55, sizeof out); // every byte must be written
    ComposeRequest(c, out);
    return std::string(out, sizeof out);
}

Choices Base()
{
    // The flags, names and hours are not set here and keep the defaults of Choices.
    Choices c;
    c.applications = Applications::All;
    c.planned = Planned::SystemVariable;
    c.term = Term::Today;
    return c;
}

} // namespace

TEST(ComposeRequest, AllApplicationsLiteral)
{
    Choices c = Base();
    c.planned = Planned::Yes;
    c.noStatus = true;
    // Spelled out without Rec, so the columns are checked independently of that helper. The N is
    // the filters flag, which neither Base nor this test sets. The 57 blanks are the 32 of the
    // group and the 25 that close the record.
    EXPECT_EQ(Compose(c), "ML*           YYN1T     " + std::string(57, ' '));
}

TEST(ComposeRequest, Cases)
{
    struct Case {
        const char* what;
        Applications apps;
        // A hex escape takes in every hex digit after it, so in these texts \xC9 may be followed
        // by the closing quote or by Y, but not by a digit or a letter from A to F.
        const char* app;
        const char* group;
        Planned planned;
        bool noStatus, filters;
        Term term;
        const char* hours;
        std::string expected;
    };
    // With ByName, a non-empty application suppresses the group, and emptiness is judged before
    // trimming: three blanks count as filled, so GRP is dropped although the application column
    // ends up blank. The hours are trimmed before they are written, so " 7 " gives 7. For "-5" the
    // first character, which sorts below '0', gives way to T while the 5 stays, hence "T5".
    const Case cases[] = {
        {"system variable", Applications::SystemVariable, "PAY", "GRP", Planned::No, false, true,
         Term::Yesterday, "", Rec("", 'N', 'N', 'Y', "Y", "")},
        {"all ignores names", Applications::All, "PAY", "GRP", Planned::Yes, true, false, Term::Today, "",
         Rec("*", 'Y', 'Y', 'N', "T", "")},
        {"name wins over group", Applications::ByName, "PAY", "GRP", Planned::SystemVariable, false, false,
         Term::Today, "", Rec("PAY", ' ', 'N', 'N', "T", "")},
        {"leading blanks dropped", Applications::ByName, "  PAY", "", Planned::Yes, false, false, Term::Today,
         "", Rec("PAY", 'Y', 'N', 'N', "T", "")},
        {"blank name counts as filled", Applications::ByName, "   ", "GRP", Planned::Yes, false, false,
         Term::Today, "", Rec("", 'Y', 'N', 'N', "T", "")},
        {"group when name empty", Applications::ByName, "", "  GROUP1 ", Planned::Yes, false, false,
         Term::Today, "", Rec("", 'Y', 'N', 'N', "T", "GROUP1")},
        {"neither choice nor name", Applications::ByName, "", "", Planned::Yes, false, false, Term::Today, "",
         Rec("", 'Y', 'N', 'N', "T", "")},
        {"full-width name", Applications::ByName, "ABCDEFGHIJKL", "", Planned::Yes, false, false,
         Term::Today, "", Rec("ABCDEFGHIJKL", 'Y', 'N', 'N', "T", "")},
        {"full-width group", Applications::ByName, "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", Planned::Yes,
         false, false, Term::Today, "", Rec("", 'Y', 'N', 'N', "T", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
        {"trailing high byte trimmed", Applications::ByName, "PAY\xC9", "", Planned::Yes, false, false,
         Term::Today, "", Rec("PAY", 'Y', 'N', 'N', "T", "")},
        {"inner high byte blanked", Applications::ByName, "P\xC9Y", "", Planned::Yes, false, false,
         Term::Today, "", Rec("P Y", 'Y', 'N', 'N', "T", "")},
        {"hours", Applications::All, "", "", Planned::Yes, false, false, Term::Hours, "48",
         Rec("*", 'Y', 'N', 'N', "48", "")},
        {"hours trimmed", Applications::All, "", "", Planned::Yes, false, false, Term::Hours, " 7 ",
         Rec("*", 'Y', 'N', 'N', "7", "")},
        {"six-digit hours", Applications::All, "", "", Planned::Yes, false, false, Term::Hours, "123456",
         Rec("*", 'Y', 'N', 'N', "123456", "")},
        {"empty hours is today", Applications::All, "", "", Planned::Yes, false, false, Term::Hours, "",
         Rec("*", 'Y', 'N', 'N', "T", "")},
        {"hours starting below 0", Applications::All, "", "", Planned::Yes, false, false, Term::Hours, "-5",
         Rec("*", 'Y', 'N', 'N', "T5", "")},
        {"today ignores hours", Applications::All, "", "", Planned::Yes, false, false, Term::Today, "48",
         Rec("*", 'Y', 'N', 'N', "T", "")},
        {"no planned choice", Applications::All, "", "", Planned::None, false, false, Term::Today, "",
         Rec("*", ' ', 'N', 'N', "T", "")},
    };
    for (const Case& k : cases) {
        Choices c;
        c.applications = k.apps;
        // strcpy also writes the terminator, so the three buffers need room for one character more
        // than their columns: 13, 33 and 7 bytes for the longest texts in the table.
        std::strcpy(c.applicationName, k.app);
        std::strcpy(c.groupName, k.group);
        c.planned = k.planned;
        c.noStatus = k.noStatus;
        c.filters = k.filters;
        c.term = k.term;
        std::strcpy(c.hours, k.hours);
        std::string got = Compose(c);
        EXPECT_EQ(got, k.expected) << k.what;
        // Rec puts no zero byte into these records, so this names the cause when the comparison
        // above fails over a copied terminator.
        EXPECT_EQ(got.find('\0'), std::string::npos) << k.what;
    }
}

TEST(ReadRequest, Selection)
{
    struct Case {
        const char* what;
        std::string record;
        Applications apps;
        const char* app;
        const char* group;
    };
    // A star at the start of either column means all applications and leaves both names empty,
    // even with PAY in the other column. Blanks in both columns mean the system variable, but zero
    // bytes are not blanks, so the zero record reads as ByName with empty names. Reading keeps
    // both names if both are present; composing then writes only the application.
    const Case cases[] = {
        {"star, blank group", Rec("*", 'Y', 'N', 'N', "T", ""), Applications::All, "", ""},
        {"group starting with star", Rec("PAY", 'Y', 'N', 'N', "T", "*X"), Applications::All, "", ""},
        {"blank selection", Rec("", 'Y', 'N', 'N', "T", ""), Applications::SystemVariable, "", ""},
        {"application name", Rec("PAY", 'Y', 'N', 'N', "T", ""), Applications::ByName, "PAY", ""},
        {"group name", Rec("", 'Y', 'N', 'N', "T", "GRP 1"), Applications::ByName, "", "GRP 1"},
        {"both names", Rec(" PAY", 'Y', 'N', 'N', "T", "GRP"), Applications::ByName, "PAY", "GRP"},
        {"all zero bytes", std::string(81, '\0'), Applications::ByName, "", ""},
    };
    for (const Case& k : cases) {
        Choices c = ReadRequest(k.record.data());
        EXPECT_EQ(c.applications, k.apps) << k.what;
        EXPECT_STREQ(c.applicationName, k.app) << k.what;
        EXPECT_STREQ(c.groupName, k.group) << k.what;
    }
}

TEST(ReadRequest, FlagsAndTerm)
{
    struct Case {
        std::string record;
        Planned planned;
        bool noStatus, filters;
        Term term;
        const char* hours;
    };
    // Only capital Y sets a flag: 'y' reads as false. A planned character other than Y or N, such
    // as 'X', a blank or a zero, reads as the system variable. A term that is neither T nor Y is
    // taken as hours with its blanks trimmed, so the zero record yields Hours with an empty text.
    const Case cases[] = {
        {Rec("*", 'Y', 'Y', 'Y', "T", ""), Planned::Yes, true, true, Term::Today, ""},
        {Rec("*", 'N', 'N', 'N', "Y", ""), Planned::No, false, false, Term::Yesterday, ""},
        {Rec("*", ' ', 'y', 'y', "48", ""), Planned::SystemVariable, false, false, Term::Hours, "48"},
        {Rec("*", 'X', 'N', 'N', " 12", ""), Planned::SystemVariable, false, false, Term::Hours, "12"},
        {std::string(81, '\0'), Planned::SystemVariable, false, false, Term::Hours, ""},
    };
    for (const Case& k : cases) {
        Choices c = ReadRequest(k.record.data());
        EXPECT_EQ(c.planned, k.planned) << k.record;
        EXPECT_EQ(c.noStatus, k.noStatus) << k.record;
        EXPECT_EQ(c.filters, k.filters) << k.record;
        EXPECT_EQ(c.term, k.term) << k.record;
        EXPECT_STREQ(c.hours, k.hours) << k.record;
    }
}

// The zero record, opened and confirmed unchanged.
TEST(ReadRequest, ZeroRecordConfirmedUnchanged)
{
    // The zeros read as ByName without names, a system variable for planned, and empty hours.
    // Composing turns these into blank names, a blank planned flag and the term T, so the result
    // is a regular record and not 81 zeros again.
    char zero[kRequestLength] = {};
    EXPECT_EQ(Compose(ReadRequest(zero)), Rec("", ' ', 'N', 'N', "T", ""));
}

// A record the dialog composed opens into choices that compose it again.
TEST(ReadRequest, ComposedRecordsRoundTrip)
{
    // Each record fills at most one of the two names. One holding both PAY and GRP would not
    // survive the trip, because composing drops the group when an application is given.
    const std::string records[] = {
        Rec("*", 'Y', 'Y', 'Y', "T", ""),       Rec("", ' ', 'N', 'N', "Y", ""),
        Rec("PAY", 'N', 'N', 'Y', "48", ""),    Rec("", 'Y', 'Y', 'N', "123456", "GROUP ONE"),
        Rec("ABCDEFGHIJKL", 'Y', 'N', 'N', "7", ""),
    };
    for (const std::string& r : records)
        EXPECT_EQ(Compose(ReadRequest(r.data())), r);
}

TEST(DropTrailingNonDigit, Cases)
{
    // Only the end of the text counts: "A1" stays as it is because its last character is a digit.
    // A blank and a byte above 127 count as non-digits. The result tells whether the buffer was
    // changed, so empty text and a null pointer give false.
    struct { const char* in; const char* out; bool dropped; } cases[] = {
        {"48A", "48", true}, {"48", "48", false}, {"", "", false}, {"A", "", true},
        {"4 ", "4", true},   {"A1", "A1", false}, {"9\xC9", "9", true},
    };
    for (auto& c : cases) {
        char buf[8];
        std::strcpy(buf, c.in);
        EXPECT_EQ(DropTrailingNonDigit(buf), c.dropped) << c.in;
        EXPECT_STREQ(buf, c.out);
    }
    EXPECT_FALSE(DropTrailingNonDigit(nullptr));
}
