/*
 * Checks how raw host fields become display text: the clock in both styles, dates with a two-digit
 * year, flags, and a filter name cut out of a record. Values that are not recognised mostly show
 * as Unknown.
 */
#include <gtest/gtest.h>

#include <string>

#include "requests/model/host_info.h"

using namespace kwil::requests::hostinfo;

// Hour 0 shows as 12 AM and hour 12 as 12 PM; from 13 on 12 is subtracted, so 23 gives 11 PM.
TEST(HostInfoTexts, ClockWithNoonAndMidnight)
{
    struct { unsigned hour, minute; const char* text; } cases[] = {
        {15, 7, "15:07 ( 03:07 PM )"}, {12, 30, "12:30 ( 12:30 PM )"}, {0, 5, "00:05 ( 12:05 AM )"},
        {11, 59, "11:59 ( 11:59 AM )"}, {13, 0, "13:00 ( 01:00 PM )"}, {23, 59, "23:59 ( 11:59 PM )"},
        {1, 0, "01:00 ( 01:00 AM )"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(TimeText(c.hour, c.minute).text, c.text);
}

TEST(HostInfoTexts, DateVersionAndWords)
{
    EXPECT_STREQ(DateText(99, 12, 31).text, "12/31/1999");
    EXPECT_STREQ(DateText(0, 1, 2).text, "01/02/2000");
    // The century turns at 96: 96 is 1996, while 95 is already 2095.
    EXPECT_STREQ(DateText(96, 6, 7).text, "06/07/1996");
    EXPECT_STREQ(DateText(95, 6, 7).text, "06/07/2095");
    EXPECT_STREQ(VersionText('1', '1').text, "1.1");
    // Only a zero in the first place makes the version unknown; a zero in the second just ends the
    // text, giving "2.".
    EXPECT_STREQ(VersionText('\0', '1').text, "Unknown");
    EXPECT_STREQ(VersionText('2', '\0').text, "2.");
    EXPECT_STREQ(DateFormatText("MM/DD/YYYY").text, "MM/DD/YYYY"); // all ten, no terminator
    EXPECT_STREQ(DateFormatText(std::string("YY.MM\0\0\0\0\0", 10).c_str()).text, "YY.MM");
    EXPECT_STREQ(DateFormatText(std::string(10, '\0').c_str()).text, "Unknown");
    EXPECT_STREQ(ExecutiveText('1').text, "YES");
    EXPECT_STREQ(ExecutiveText('0').text, "NO");
    EXPECT_STREQ(ExecutiveText('Y').text, "Unknown");
    EXPECT_STREQ(DatabaseText('0').text, "Production");
    EXPECT_STREQ(DatabaseText('1').text, "Test");
    EXPECT_STREQ(DatabaseText('\0').text, "Unknown");
    EXPECT_STREQ(EmulatorName("AFWIN"), "AFFINITY");
    EXPECT_STREQ(EmulatorName("GLK1"), "GLINK");
    EXPECT_STREQ(EmulatorName("A"), "GLINK");
}

TEST(HostInfoTexts, FilterNameOfARecord)
{
    for (const char* name : {"ZETA            ", "ALPHA", "0123456789ABCDEF"}) {
        // The length 2 keeps the zero byte, at which a plain literal would end.
        std::string record = std::string("\x01\x00", 2) + name;
        record.resize(kFilterRecordSize + 1, '\0');
        // The name of 16 characters brings no terminator, so reading on to the next zero could
        // pick up this X. Blanks at the end belong to the name and are kept.
        record[kFilterRecordSize] = 'X'; // the next record's first byte: not part of the name
        EXPECT_STREQ(FilterNameOf(reinterpret_cast<const unsigned char*>(record.data())).text, name);
    }
}
