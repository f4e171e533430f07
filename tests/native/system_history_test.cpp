/*
 * Checks how a system history request is composed, saved, read back and shown again. Typed texts
 * go into a Fields record; Compose turns them into the request bytes, with an explicit length, and
 * into a State. WriteState lays a State out as 220 bytes, ReadState takes it back, and WhatToShow
 * picks what the dialog is filled with. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "requests/model/system_history.h"

using namespace kwil::requests::history;

namespace {

// string::copy adds no terminator but returns how many characters it copied, which is where the
// zero goes: PAYROLL copies 7 and ends at index 7. A text too long for the field is cut to N - 1
// characters.
template <std::size_t N>
void Type(char (&field)[N], const std::string& text)
{
    field[text.copy(field, N - 1)] = '\0';
}

Fields Typed(const std::string& app, const std::string& sd, const std::string& st, const std::string& ed,
             const std::string& et)
{
    Fields f;
    Type(f.application, app);
    Type(f.startDate, sd);
    Type(f.startTime, st);
    Type(f.endDate, ed);
    Type(f.endTime, et);
    return f;
}

// The buffer starts as 0x55, so a byte that WriteState left unset would show up in comparisons
// that expect zeros behind the texts.
std::string StateBytes(const State& s)
{
    unsigned char bytes[kStateSize];
    std::memset(bytes, 0x55, sizeof bytes);
    WriteState(s, bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

} // namespace

TEST(SystemHistoryRequest, PlainAndFileForms)
{
    struct Case {
        const char* what;
        Fields fields;
        int version;
        bool flag;
        std::string request;
    };
    Fields lastRun = Typed("PAYROLL", "2026-12-06", "08:00", "2026-12-07", "08:30");
    lastRun.lastRun = true;
    Fields average = lastRun;
    average.lastRun = false;
    Type(average.average, "12");
    Fields file = Typed("", "2026-12-06", "08:00", "2026-12-07", "08:30");
    Type(file.taskFile, "d:\\tasks.txt");
    // A plain request is GN, the name padded to 12 and a blank, twice a date padded to 10 with a
    // time padded to 5, the flag and two digits: 2 + 13 + 15 + 15 + 1 + 2 = 48 bytes. Dashes leave
    // the dates, and names go to upper case.
    const Case cases[] = {
        {"version 1.0", Typed("PAYROLL", "2026-12-06", "08:00", "2026-12-07", "08:30"), 10, false,
         "GNPAYROLL      20261206  08:0020261207  08:30N00"},
        {"lower case name, flag", Typed("payroll", "2026-12-06", "08:00", "2026-12-07", "08:30"), 10, true,
         "GNPAYROLL      20261206  08:0020261207  08:30Y00"},
        {"last run", lastRun, 11, false, "GNPAYROLL      20261206  08:0020261207  08:30N01"},
        {"average", average, 11, true, "GNPAYROLL      20261206  08:0020261207  08:30Y12"},
        {"last run ignored by version 1.0", lastRun, 10, false, "GNPAYROLL      20261206  08:0020261207  08:30N00"},
        {"task-name file", file, 11, false,
         "\x01" "D:\\TASKS.TXT\rGN             20261206  08:0020261207  08:30N00"},
        {"file only with an empty name", [&] { Fields f = file; Type(f.application, " "); return f; }(), 11, false,
         "GN             20261206  08:0020261207  08:30N00"},
        // Widths are minimums: a longer text moves what follows it.
        {"long texts", Typed("ABCDEFGHIJKLMNOP", "12345678901234", "123456", "2026-12-07", "8:3"), 10, false,
         "GNABCDEFGHIJKLMNOP 1234567890123412345620261207  8:3  N00"},
        {"empty fields", Typed("", "", "", "", ""), 10, false, "GN" + std::string(43, ' ') + "N00"},
    };
    for (const Case& c : cases) {
        Outcome o = Compose(c.fields, c.version, c.flag);
        EXPECT_FALSE(o.averageOutOfRange) << c.what;
        EXPECT_EQ(std::string(o.request, o.length), c.request) << c.what;
    }
    EXPECT_EQ(Compose(cases[0].fields, 10, false).length, 48);
}

TEST(SystemHistoryRequest, AverageRange)
{
    // 0 and 1 are refused although they are numbers, while an empty text means no average and
    // gives type 00.
    struct { const char* text; bool out; const char* type; } cases[] = {
        {"1", true, ""}, {"0", true, ""}, {"2", false, "02"}, {"99", false, "99"}, {"", false, "00"}, {"12", false, "12"},
    };
    for (const auto& c : cases) {
        Fields f = Typed("PAY", "2026-01-01", "00:00", "2026-01-01", "10:00");
        Type(f.average, c.text);
        Outcome o = Compose(f, 11, false);
        EXPECT_EQ(o.averageOutOfRange, c.out) << c.text;
        if (!c.out) {
            EXPECT_STREQ(o.state.historyType, c.type) << c.text;
            EXPECT_EQ(std::string(o.request, o.length).substr(o.length - 2), c.type);
        }
    }
    // Version 1.0 has no average: any text is ignored.
    Fields f = Typed("PAY", "", "", "", "");
    Type(f.average, "1");
    EXPECT_FALSE(Compose(f, 10, false).averageOutOfRange);
}

TEST(SystemHistoryState, LayoutOfTheFile)
{
    Fields f = Typed("pay", "2026-12-06", "08:05", "2026-12-07", "23:59");
    f.lastRun = true;
    State s = Compose(f, 11, false).state;
    const std::string bytes = StateBytes(s);
    // The texts take 32 + 4 x 16 + 16 + 81 bytes, so the last-run byte sits at 193. The two
    // moments then take 10 and 12 bytes and the version 4, which makes 220.
    ASSERT_EQ(bytes.size(), 220u);
    EXPECT_EQ(bytes.substr(0, 32), "PAY" + std::string(29, '\0'));
    EXPECT_EQ(bytes.substr(32, 16), "20261206" + std::string(8, '\0'));
    EXPECT_EQ(bytes.substr(48, 16), "08:05" + std::string(11, '\0'));
    EXPECT_EQ(bytes.substr(64, 9), std::string("20261207\0", 9));
    EXPECT_EQ(bytes.substr(80, 6), std::string("23:59\0", 6));
    EXPECT_EQ(bytes.substr(96, 3), std::string("01\0", 3));
    EXPECT_EQ(bytes.substr(112, 81), std::string(81, '\0'));
    EXPECT_EQ(bytes[193], 1);
    // year 2026 little-endian, day, month, hour, minute, two zeros
    EXPECT_EQ(bytes.substr(194, 10), std::string("\xEA\x07\0\0\x06\x0C\x08\x05\0\0", 10));
    EXPECT_EQ(bytes.substr(204, 12), std::string("\xEA\x07\0\0\x07\x0C\x17\x3B\0\0\0\0", 12));
    EXPECT_EQ(bytes.substr(216, 4), std::string("\x0B\0\0\0", 4));

    // Writing what was read must give the same 220 bytes, so a field that only one of the two
    // functions handles shows here.
    State back = ReadState(reinterpret_cast<const unsigned char*>(bytes.data()));
    EXPECT_EQ(StateBytes(back), bytes);
}

TEST(SystemHistoryState, UnterminatedTextsStayInTheirFields)
{
    unsigned char bytes[kStateSize];
    std::memset(bytes, 'A', sizeof bytes); // no terminator anywhere
    // Each text gives up its last byte to a terminator: 32 bytes give 31 characters, 16 give 15
    // and 81 give 80. The version bytes are read as they stand, and SavedVersionCode turns the
    // unknown number into 0.
    State s = ReadState(bytes);
    EXPECT_EQ(std::strlen(s.application), 31u);
    EXPECT_EQ(std::strlen(s.startDate), 15u);
    EXPECT_EQ(std::strlen(s.taskFile), 80u);
    EXPECT_EQ(s.hostVersion, 0x41414141);
    EXPECT_EQ(SavedVersionCode(s), 0);
}

TEST(SystemHistoryState, WhatTheDialogShows)
{
    State s;
    std::strcpy(s.application, "PAY");
    std::strcpy(s.taskFile, "T.TXT");
    std::strcpy(s.historyType, "12");
    Shown shown = WhatToShow(s);
    EXPECT_STREQ(shown.application, "PAY");
    EXPECT_EQ(shown.taskFile, nullptr);
    EXPECT_STREQ(shown.average, "12");
    // The name is now a blank followed by AY and still counts as empty, so the task file shows
    // instead. The last-run mark also hides the average, although the history type is still 12.
    s.application[0] = ' ';
    s.lastRun = true;
    shown = WhatToShow(s);
    EXPECT_EQ(shown.application, nullptr);
    EXPECT_STREQ(shown.taskFile, "T.TXT");
    EXPECT_EQ(shown.average, nullptr);
    for (const char* type : {"00", "01", ""}) {
        State t;
        std::strcpy(t.historyType, type);
        EXPECT_EQ(WhatToShow(t).average, nullptr) << type;
    }
}

TEST(SystemHistoryVersion, CodesAndTemplates)
{
    // The code is ten times the major digit plus the minor. A blank major counts as nothing, so
    // blank and 9 give 9, while a zero byte ends the text and gives 0. Among these codes 11 alone
    // picks the _11 template.
    struct { char major, minor; int code; const char* name; } cases[] = {
        {'1', '1', 11, "GET_SYS_HISTORY_11"}, {'1', '0', 10, "GET_SYS_HISTORY_10"}, {' ', ' ', 0, "GET_SYS_HISTORY_10"},
        {'2', '0', 20, "GET_SYS_HISTORY_10"}, {'\0', '1', 0, "GET_SYS_HISTORY_10"}, {' ', '9', 9, "GET_SYS_HISTORY_10"},
    };
    for (const auto& c : cases) {
        char record[kRecordBytes] = {};
        record[25] = c.major;
        record[26] = c.minor;
        EXPECT_EQ(RecordVersionCode(record), c.code) << c.major << c.minor;
        EXPECT_STREQ(TemplateFor(c.code), c.name);
    }
    for (int saved : {10, 11, 0, 12, -11}) {
        State s;
        s.hostVersion = saved;
        EXPECT_EQ(SavedVersionCode(s), saved == 10 || saved == 11 ? saved : 0) << saved;
    }
}

TEST(SystemHistoryFields, AverageKeepsDigitsOnly)
{
    // The slash and the colon are the characters just before 0 and just after 9, so they test both
    // ends of the digit range. Blanks alone are not rejected but hold no text; a blank after a
    // digit is rejected.
    struct { const char* text; bool rejected; bool holds; } cases[] = {
        {"12", false, true}, {"0", false, true}, {"9", false, true}, {"1a", true, true},
        {"/", true, true},   {":", true, true},  {"", false, false}, {"  ", false, false}, {"1 ", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AverageRejected(c.text), c.rejected) << c.text;
        EXPECT_EQ(HoldsText(c.text), c.holds) << c.text;
    }
    EXPECT_STREQ(DateText({2026, 3, 7}).text, "2026-03-07");
    EXPECT_STREQ(TimeText({8, 5}).text, "08:05");
    State d = Defaults({2026, 12, 25}, {7, 30});
    EXPECT_STREQ(DateText(d.start).text, "2026-12-25");
    EXPECT_STREQ(TimeText(d.startAt).text, "00:00");
    EXPECT_STREQ(TimeText(d.endAt).text, "07:30");
}

// Every field at its width, in both forms: each text whole, within the
// caller's buffer and terminated.
TEST(SystemHistoryRequest, WidestFieldsInBothForms)
{
    Fields f = Typed(std::string(31, 'a'), std::string(14, '1'), std::string(14, '2'), std::string(15, '3'),
                     std::string(14, '4'));
    Outcome o = Compose(f, 11, true);
    EXPECT_EQ(o.length, 31 + 2 + 1 + 14 + 14 + 15 + 14 + 1 + 2);
    // The task-file form needs an empty name, hence the clearing first. The file name adds 80
    // characters, a leading 0x01 and a carriage return, and the empty name takes 12 blanks: 157
    // characters against 94 before.
    Type(f.application, "");
    Type(f.taskFile, std::string(80, 'p'));
    o = Compose(f, 11, true);
    ASSERT_EQ(o.length, 1 + 80 + 1 + 2 + 12 + 1 + 14 + 14 + 15 + 14 + 1 + 2);
    EXPECT_EQ(std::string(o.request, o.length),
              "\x01" + std::string(80, 'P') + "\rGN" + std::string(12, ' ') + " " + std::string(14, '1') +
                  std::string(14, '2') + std::string(15, '3') + std::string(14, '4') + "Y00");
    EXPECT_EQ(o.request[o.length], '\0');
}
