/*
 * Walks the whole range of list ids to pin the prompt, template and blank-field rule of the
 * commands, then follows a typed parameter on its way into a command: judged, stripped of leading
 * blanks and set into a template of limited size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "requests/model/command_table.h"

using namespace kwil::requests::koj;

TEST(CommandTable, PromptsTemplatesAndParameters)
{
    // The commands that need nothing more: one shared prompt, no look at the field.
    const std::set<int> none = {2205, 2210, 2211, 2212, 2213, 2214, 2220};
    const std::set<int> optional = {2206, 2208, 2209};
    for (int id = kFirstListId; id <= kLastListId; ++id) {
        // Must stop the test on null, since the next line reads through the pointer.
        ASSERT_NE(CommandOf(id), nullptr) << id;
        EXPECT_EQ(CommandOf(id)->listId, id);
        // 2205 is in none and gets the shared 2299; 2206 is only optional and gets 2206 + 100 =
        // 2306.
        EXPECT_EQ(PromptId(id), none.count(id) ? 2299 : id + 100) << id;
        EXPECT_EQ(TemplateId(id), id + 200);
        EXPECT_EQ(PassesWithoutParameter(id), none.count(id) + optional.count(id) > 0) << id;
    }
    EXPECT_EQ(CommandOf(2199), nullptr);
    EXPECT_EQ(CommandOf(2221), nullptr);
    EXPECT_FALSE(PassesWithoutParameter(2221));
}

TEST(CommandTable, ParameterRuleAndComposition)
{
    struct { const char* text; bool given; } cases[] = {
        {"", false}, {"  ", false}, {"\t", false}, {" 5", true}, {"\xE9", false}, {"!", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParameterGiven(c.text), c.given) << c.text;
    EXPECT_STREQ(SkipLeadingBlanks("  PAY01  "), "PAY01  ");
    EXPECT_STREQ(SkipLeadingBlanks("\tPAY"), "\tPAY");
    struct { const char* templateText; std::string parameter; std::string command; } commands[] = {
        {"DT %s", SkipLeadingBlanks("  PAY01"), "DT PAY01"},
        {"HI %s", "", "HI "},
        {"HA", "IGNORED", "HA"},
        {"ERROR %s", "5 ", "ERROR 5 "},
        {"100%% %s", "X", "100% X"},
        {"%s", std::string(99, 'X'), std::string(99, 'X')},  // exactly the block
        {"%s", std::string(150, 'X'), std::string(99, 'X')}, // cut to it
        {"DT %s", std::string(97, 'Y'), "DT " + std::string(96, 'Y')},
    };
    for (const auto& c : commands) {
        // One byte more than the formatter is told about, so that a write past the block would
        // overwrite the '#'.
        char out[kResultSize + 1];
        std::memset(out, '#', sizeof out);
        int n = FormatCommand(c.templateText, c.parameter.c_str(), out, kResultSize);
        EXPECT_EQ(std::string(out), c.command) << c.templateText;
        // The count is that of the text after the cut: 150 characters in give 99, not 150.
        EXPECT_EQ(n, static_cast<int>(c.command.size()));
        EXPECT_EQ(out[kResultSize], '#') << "nothing past the block";
    }
}
