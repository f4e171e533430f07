// The monitor request: the 81-character record that says what the host's
// monitor reports, read into the Request Monitor dialog's choices and composed
// back from them. Portable: no platform headers.
#pragma once

#include <cstdint>

namespace kwil::requests::monitor {

// Record layout (checked against kwil.h's MonitorRequest in the binding).
constexpr int kRequestLength = 81;
constexpr int kKindOffset = 0;          // "ML"
constexpr int kApplicationOffset = 2;   // "*", blanks or a name
constexpr int kApplicationLength = 12;
constexpr int kPlannedOffset = 14;      // 'Y', 'N' or blank
constexpr int kNoStatusOffset = 15;     // 'Y' or 'N'
constexpr int kFiltersOffset = 16;      // 'Y' or 'N'
constexpr int kOneOffset = 17;          // '1'
constexpr int kTermOffset = 18;         // "T", "Y" or hours
constexpr int kTermLength = 6;
constexpr int kGroupOffset = 24;
constexpr int kGroupLength = 32;
constexpr int kReservedOffset = 56;

// Which applications: the two choices, or neither (then the name fields speak).
enum class Applications : std::uint8_t { ByName, All, SystemVariable };
// Planned statuses: Yes, No, Use System Variable, or no choice at all.
enum class Planned : std::uint8_t { None, Yes, No, SystemVariable };
// Term range: Today, Yesterday, or neither (then the hours field speaks).
enum class Term : std::uint8_t { Hours, Today, Yesterday };

// What the dialog shows: its choices and the texts of its three fields.
struct Choices {
    Applications applications = Applications::ByName;
    char applicationName[kApplicationLength + 1] = {};
    char groupName[kGroupLength + 1] = {};
    Planned planned = Planned::None;
    bool noStatus = false;   // "Yes" for tasks with no status; else "No"
    bool filters = false;    // "Filters Active"
    Term term = Term::Hours;
    char hours[kTermLength + 1] = {};
};

// Reads a record into the choices the dialog opens with.
Choices ReadRequest(const char record[kRequestLength]);

// Composes the record from the choices and the field texts (each taken up to
// its field's width). Every byte of the result is written; none is zero.
void ComposeRequest(const Choices& choices, char record[kRequestLength]);

// The hours field accepts only digits at its end: drops the last character of
// a nonempty text when it is not a digit. Returns true when it dropped one.
bool DropTrailingNonDigit(char* text);

} // namespace kwil::requests::monitor
