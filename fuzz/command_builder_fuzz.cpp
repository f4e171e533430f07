// The command builder's table and parameter rule over any list id, typed
// parameter and command template: a command is found exactly for the ids of
// the table, the prompt and the check follow its parameter kind, and the
// command made never exceeds the caller's 100-byte buffer.
#include <cstring>
#include <string>

#include "fuzz_bytes.h"
#include "requests/model/command_table.h"

namespace koj = kwil::requests::koj;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    // Mostly ids near the table, sometimes any value.
    const std::uint8_t form = in.Byte();
    const int listId = form & 0x80 ? in.I32() : koj::kFirstListId - 4 + (form & 0x1F);
    const koj::Command* c = koj::CommandOf(listId);
    FUZZ_CHECK((c != nullptr) == (listId >= koj::kFirstListId && listId <= koj::kLastListId));
    if (c) {
        FUZZ_CHECK(c->listId == listId);
        FUZZ_CHECK(koj::PromptId(listId) == (c->parameter == koj::Parameter::None ? koj::kNoMorePrompt : listId + 100));
        FUZZ_CHECK(koj::PassesWithoutParameter(listId) == (c->parameter != koj::Parameter::Required));
    } else {
        FUZZ_CHECK(!koj::PassesWithoutParameter(listId));
    }

    // The parameter as the field holds it: at most 78 characters, no zero byte.
    std::string typed = in.Text();
    if (typed.size() > static_cast<std::size_t>(koj::kParameterChars))
        typed.resize(koj::kParameterChars);
    typed = typed.c_str();
    const char* parameter = koj::SkipLeadingBlanks(typed.c_str());
    FUZZ_CHECK(parameter >= typed.c_str() && parameter <= typed.c_str() + typed.size() && *parameter != ' ');
    const bool given = koj::ParameterGiven(typed.c_str());
    bool above = false;
    for (char ch : typed)
        above = above || static_cast<signed char>(ch) > 0x20;
    FUZZ_CHECK(given == above);
    FUZZ_CHECK(!koj::ParameterGiven(nullptr));

    const std::string templ = in.Text().c_str();
    // The result block, with a guard byte after it.
    char block[koj::kResultSize + 1];
    block[koj::kResultSize] = '#';
    const int length = koj::FormatCommand(templ.c_str(), parameter, block, koj::kResultSize);
    const std::string command = block;
    FUZZ_CHECK(block[koj::kResultSize] == '#');
    FUZZ_CHECK(command.size() == static_cast<std::size_t>(length));
    FUZZ_CHECK(command.size() <= static_cast<std::size_t>(koj::kResultSize) - 1);
    if (templ.find('%') == std::string::npos)
        FUZZ_CHECK(command == templ.substr(0, koj::kResultSize - 1));
    // A template of one placeholder: the parameter in its place.
    koj::FormatCommand("/DO %s", parameter, block, koj::kResultSize);
    FUZZ_CHECK(std::string(block) == ("/DO " + std::string(parameter)).substr(0, koj::kResultSize - 1));
    return 0;
}
