// The help topics of the library's dialogs, in English and French.
#pragma once

struct HelpTopic {
    const char* title; // UTF-8
    const char* body;  // UTF-8, lines separated by CR LF
};

// The topic's texts in the language (2 French, anything else English);
// null for a topic without help.
const HelpTopic* FindHelpTopic(unsigned topic, int language);
