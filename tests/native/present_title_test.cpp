#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "list_chain.h"
#include "present/model/history_title.h"

using namespace kwil::present;

namespace {

struct TitleCase {
    int recordClass;
    char kind;            // record byte 62
    std::string name;     // from record byte 5; the rest of the record is blanks
    std::string title;    // "" : no title
};

// An 80-byte host record of blanks with the name from byte 5 and the kind
// at byte 62.
std::string Record(const TitleCase& c)
{
    std::string r(80, ' ');
    r.replace(kHistoryName, c.name.size(), c.name);
    r[kHistoryKind] = c.kind;
    return r;
}

const std::string k17 = "ABCDEFGHIJKLMNOPQ";
const std::string k26 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const TitleCase kTitles[] = {
    // system histories by kind
    {191, '1', "PAYROLL", "SYSTEM HISTORY"},
    {192, '1', "PAYROLL", "SYSTEM HISTORY"},
    {191, '2', "PAYROLL", "LAST RUN SYSTEM HISTORY"},
    {192, '3', "", "AVERAGE SYSTEM HISTORY"},
    {192, '7', "PAYROLL          ", "HISTORY FOR PAYROLL"},
    {191, '0', "PAYROLL", "HISTORY FOR PAYROLL"},
    {191, ' ', "", "HISTORY FOR "},
    // the 17-byte field: 16 characters at most, byte 22 is not part of it
    {191, '4', k17, "HISTORY FOR " + k17.substr(0, 16)},
    {191, '4', k17.substr(0, 16) + " Z", "HISTORY FOR " + k17.substr(0, 16)},
    {191, '4', k17.substr(0, 15) + "  Z", "HISTORY FOR " + k17.substr(0, 15)},
    // a last byte that is no blank keeps the blank before it inside the cut
    {191, '4', k17.substr(0, 15) + " Q", "HISTORY FOR " + k17.substr(0, 15) + " "},
    // trailing bytes that read as signed values of 32 or less go
    {191, '4', "PAYROLL\xC9", "HISTORY FOR PAYROLL"},
    {191, '4', "PAYROLL\x80\t\x01", "HISTORY FOR PAYROLL"},
    {191, '4', "PAYROLL!", "HISTORY FOR PAYROLL!"},
    {191, '4', "PAYROLL\x7F", "HISTORY FOR PAYROLL\x7F"},
    {191, '4', " PAY ROLL", "HISTORY FOR  PAY ROLL"},
    // a zero byte inside ends the name
    {191, '4', std::string("PAY\0ROLL", 8), "HISTORY FOR PAY"},
    // record histories: the 26-byte field, 25 characters at most, no kinds
    {194, '1', "PAYROLL", "HISTORY FOR PAYROLL"},
    {194, '2', "", "HISTORY FOR "},
    {194, ' ', k26, "HISTORY FOR " + k26.substr(0, 25)},
    {194, ' ', k26.substr(0, 25) + " ", "HISTORY FOR " + k26.substr(0, 25)},
    {194, ' ', k26.substr(0, 24) + "  Z", "HISTORY FOR " + k26.substr(0, 24)},
    {194, ' ', k26.substr(0, 24) + " Z", "HISTORY FOR " + k26.substr(0, 24) + " "},
    {194, ' ', "X\t", "HISTORY FOR X"},
    // no history class: no title
    {0, '1', "PAYROLL", ""},
    {190, '1', "PAYROLL", ""},
    {193, '1', "PAYROLL", ""},
    {195, '1', "PAYROLL", ""},
    {255, '1', "PAYROLL", ""},
};

TEST(HistoryTitle, ByClassKindAndName)
{
    for (const TitleCase& c : kTitles) {
        std::string record = Record(c);
        char out[kHistoryTitleSize + 8];
        std::memset(out, '#', sizeof out);
        int n = ComposeHistoryTitle(static_cast<std::uint8_t>(c.recordClass),
                                    reinterpret_cast<const std::uint8_t*>(record.data()), out);
        SCOPED_TRACE(std::to_string(c.recordClass) + " [" + c.name + "]");
        if (c.title.empty()) {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(out[0], '#');  // untouched
            continue;
        }
        EXPECT_EQ(n, static_cast<int>(c.title.size()));
        EXPECT_EQ(std::string(out), c.title);
        EXPECT_EQ(out[n + 1], '#');  // nothing behind the terminator
    }
}

TEST(HistoryTitle, TheLongestFitsTheBuffer)
{
    TitleCase c{194, ' ', k26, ""};
    std::string record = Record(c);
    char out[kHistoryTitleSize];
    EXPECT_EQ(ComposeHistoryTitle(194, reinterpret_cast<const std::uint8_t*>(record.data()), out), 37);
    EXPECT_EQ(out[37], '\0');
}

TEST(HistoryTitle, FromTheFirstNodeOfAChain)
{
    char out[kHistoryTitleSize] = "untouched";
    EXPECT_EQ(HistoryTitleOfChain<TestAccess>(nullptr, out), 0);
    EXPECT_STREQ(out, "untouched");

    TestChain chain;
    TestNode* first = chain.add('x');
    TestNode* second = chain.add('x');
    first->bytes[kwil::lists::kNodeRecordClass] = 191;
    second->bytes[kwil::lists::kNodeRecordClass] = 194;
    std::memset(first->record(), ' ', 80);
    std::memset(second->record(), ' ', 80);
    first->record()[kHistoryKind] = '2';
    EXPECT_EQ(HistoryTitleOfChain<TestAccess>(chain.first(), out), 23);
    EXPECT_STREQ(out, "LAST RUN SYSTEM HISTORY");
    EXPECT_EQ(HistoryTitleOfChain<TestAccess>(second, out), 12);
    EXPECT_STREQ(out, "HISTORY FOR ");
}

}  // namespace
