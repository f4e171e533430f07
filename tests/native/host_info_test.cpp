#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "requests/model/host_info.h"

using namespace kwil::requests::hostinfo;

TEST(HostInfoTexts, ClockWithNoonAndMidnight)
{
    struct { unsigned hour, minute; const char* text; } cases[] = {
        {15, 7, "15:07 ( 03:07 PM )"}, {12, 30, "12:30 ( 12:30 PM )"}, {0, 5, "00:05 ( 12:05 AM )"},
        {11, 59, "11:59 ( 11:59 AM )"}, {13, 0, "13:00 ( 01:00 PM )"}, {23, 59, "23:59 ( 11:59 PM )"},
        {1, 0, "01:00 ( 01:00 AM )"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeText(c.hour, c.minute), c.text);
}

TEST(HostInfoTexts, DateVersionAndWords)
{
    EXPECT_EQ(DateText(99, 12, 31), "12/31/1999");
    EXPECT_EQ(DateText(0, 1, 2), "01/02/2000");
    EXPECT_EQ(DateText(96, 6, 7), "06/07/1996");
    EXPECT_EQ(DateText(95, 6, 7), "06/07/2095");
    EXPECT_EQ(VersionText('1', '1'), "1.1");
    EXPECT_EQ(VersionText('\0', '1'), "Unknown");
    EXPECT_EQ(DateFormatText("MM/DD/YYYY"), "MM/DD/YYYY"); // all ten, no terminator
    EXPECT_EQ(DateFormatText(std::string("YY.MM\0\0\0\0\0", 10).c_str()), "YY.MM");
    EXPECT_EQ(DateFormatText(std::string(10, '\0').c_str()), "Unknown");
    EXPECT_EQ(ExecutiveText('1'), "YES");
    EXPECT_EQ(ExecutiveText('0'), "NO");
    EXPECT_EQ(ExecutiveText('Y'), "Unknown");
    EXPECT_EQ(DatabaseText('0'), "Production");
    EXPECT_EQ(DatabaseText('1'), "Test");
    EXPECT_EQ(DatabaseText('\0'), "Unknown");
    EXPECT_STREQ(EmulatorName("AFWIN"), "AFFINITY");
    EXPECT_STREQ(EmulatorName("GLK1"), "GLINK");
    EXPECT_STREQ(EmulatorName("A"), "GLINK");
}

TEST(HostInfoTexts, FilterNamesOfCompleteRecords)
{
    std::string file;
    for (const char* name : {"ZETA            ", "ALPHA           ", "MIDDLE          "})
        file += std::string("\x01\x00", 2) + name;
    file += "12345"; // an incomplete record
    std::vector<std::string> names =
        FilterNames(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    EXPECT_EQ(names, (std::vector<std::string>{"ZETA            ", "ALPHA           ", "MIDDLE          "}));
    EXPECT_TRUE(FilterNames(nullptr, 0).empty());
    EXPECT_TRUE(FilterNames(reinterpret_cast<const unsigned char*>(file.data()), 17).empty());
}
