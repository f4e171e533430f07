#include "requests/model/command_table.h"

namespace kwil::requests::koj {

const Command kCommands[kCommandCount] = {
    {2200, Parameter::Required}, // VIEW a task or event network
    {2201, Parameter::Required}, // DELETE an event
    {2202, Parameter::Required}, // DELETE a task
    {2203, Parameter::Required}, // ADD an event
    {2204, Parameter::Required}, // ADD a Task
    {2205, Parameter::None},     // ORVA Status
    {2206, Parameter::Optional}, // Get a task HISTORY
    {2207, Parameter::Required}, // EDIT a task or event
    {2208, Parameter::Optional}, // Retrieve a Task List
    {2209, Parameter::Optional}, // Retrieve an Event List
    {2210, Parameter::None},     // Update monitor status file
    {2211, Parameter::None},     // applications with tasks
    {2212, Parameter::None},     // applications with events
    {2213, Parameter::None},     // Hold All
    {2214, Parameter::None},     // Allow All
    {2215, Parameter::Required}, // Occur TRUE
    {2216, Parameter::Required}, // Occur FALSE
    {2217, Parameter::Required}, // Demand NORMAL
    {2218, Parameter::Required}, // Demand ONLY
    {2219, Parameter::Required}, // error number to text
    {2220, Parameter::None},     // Terminate ORVA Executive
};

const Command* CommandOf(int listId)
{
    if (listId < kFirstListId || listId > kLastListId)
        return nullptr;
    return &kCommands[listId - kFirstListId];
}

int PromptId(int listId)
{
    // The commands that need nothing more share one prompt.
    const Command* c = CommandOf(listId);
    return c && c->parameter == Parameter::None ? kNoMorePrompt : listId + 100;
}

int TemplateId(int listId) { return listId + 200; }

bool PassesWithoutParameter(int listId)
{
    const Command* c = CommandOf(listId);
    return c && c->parameter != Parameter::Required;
}

bool ParameterGiven(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (static_cast<signed char>(*p) > 0x20)
            return true;
    return false;
}

const char* SkipLeadingBlanks(const char* text)
{
    while (*text == ' ')
        ++text;
    return text;
}

int FormatCommand(const char* templateText, const char* parameter, char* out, int size)
{
    int n = 0;
    auto put = [&](char c) {
        if (n < size - 1)
            out[n++] = c;
    };
    for (const char* p = templateText; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            for (const char* q = parameter; *q; ++q)
                put(*q);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else {
            put(*p);
        }
    }
    out[n] = '\0';
    return n;
}

} // namespace kwil::requests::koj
