// The command builder's vocabulary: the 21 operations of the host's command
// interface by their catalog ids, each with its prompt, its command
// template and whether it needs a parameter. The texts themselves are in the
// catalog (list id n; prompt n + 100; template n + 200). Portable.
#pragma once

namespace kwil::requests::koj {

constexpr int kFirstListId = 2200;
constexpr int kLastListId = 2220;
constexpr int kCommandCount = kLastListId - kFirstListId + 1;
constexpr int kNoMorePrompt = 2299;     // "No additional information is needed ..."
constexpr int kParameterMessage = 2223; // "This command requires a parameter"
constexpr int kParameterChars = 78;
constexpr int kResultSize = 100;        // the command, at most 99 characters

// Required: the parameter is checked. Optional: an empty one is fine.
// None: the template has no placeholder, whatever was typed is dropped.
enum class Parameter { Required, Optional, None };

struct Command {
    int listId;
    Parameter parameter;
};
extern const Command kCommands[kCommandCount];

// The command of a list id; null outside 2200..2220.
const Command* CommandOf(int listId);
// The catalog id of the prompt shown for a list id.
int PromptId(int listId);
// The catalog id of the command template.
int TemplateId(int listId);
// True when the list id needs no look at the parameter field.
bool PassesWithoutParameter(int listId);
// True when a typed parameter counts as given: a character above blank.
bool ParameterGiven(const char* text);
// The parameter as it goes into the command: leading blanks (0x20 only)
// dropped, trailing ones kept.
const char* SkipLeadingBlanks(const char* text);
// The command from a template with one "%s" (or none): the parameter in its
// place, written terminated into out (size bytes, at most size - 1
// characters: 99 in the result block). Takes no memory of its own, so it
// cannot fail inside the dialog. Returns the length.
int FormatCommand(const char* templateText, const char* parameter, char* out, int size);

} // namespace kwil::requests::koj
