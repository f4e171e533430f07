#include "requests/model/monitor_request.h"

#include <cstring>

#include "core/model/text.h"

namespace kwil::requests::monitor {

namespace {

// Copies `length` record bytes into a terminated text and trims it, as the
// dialog shows a fixed-width field.
void CopyTrimmed(const char* field, int length, char* out)
{
    std::memcpy(out, field, static_cast<size_t>(length));
    out[length] = '\0';
    kwil::core::TrimBlanks(out);
}

// Writes a field text, trimmed and left-justified, into a fixed-width field;
// the rest of the field is left for the final blank fill.
void WriteField(const char* text, int length, char* field)
{
    char work[kGroupLength + 1] = {};
    int n = 0;
    while (n < length && text[n] != '\0')
        ++n;
    std::memcpy(work, text, static_cast<size_t>(n));
    int trimmed = kwil::core::TrimBlanks(work);
    std::memcpy(field, work, static_cast<size_t>(trimmed));
}

} // namespace

Choices ReadRequest(const char record[kRequestLength])
{
    Choices c;
    // The group name's first character decides when it is printable,
    // otherwise the application part's.
    char selection = static_cast<signed char>(record[kGroupOffset]) > 0x20 ? record[kGroupOffset]
                                                                          : record[kApplicationOffset];
    if (selection == ' ') {
        c.applications = Applications::SystemVariable;
    } else if (selection == '*') {
        c.applications = Applications::All;
    } else {
        c.applications = Applications::ByName;
        CopyTrimmed(record + kApplicationOffset, kApplicationLength, c.applicationName);
        CopyTrimmed(record + kGroupOffset, kGroupLength, c.groupName);
    }

    switch (record[kPlannedOffset]) {
    case 'Y': c.planned = Planned::Yes; break;
    case 'N': c.planned = Planned::No; break;
    default: c.planned = Planned::SystemVariable; break;
    }
    c.noStatus = record[kNoStatusOffset] == 'Y';

    switch (record[kTermOffset]) {
    case 'T': c.term = Term::Today; break;
    case 'Y': c.term = Term::Yesterday; break;
    default:
        c.term = Term::Hours;
        CopyTrimmed(record + kTermOffset, kTermLength, c.hours);
        break;
    }
    c.filters = record[kFiltersOffset] == 'Y';
    return c;
}

void ComposeRequest(const Choices& c, char record[kRequestLength])
{
    std::memset(record, 0, kRequestLength);

    switch (c.applications) {
    case Applications::All: record[kApplicationOffset] = '*'; break;
    case Applications::SystemVariable: record[kApplicationOffset] = ' '; break;
    case Applications::ByName:
        // A field of blanks is not empty: it wins over the group name.
        if (c.applicationName[0] != '\0')
            WriteField(c.applicationName, kApplicationLength, record + kApplicationOffset);
        else
            WriteField(c.groupName, kGroupLength, record + kGroupOffset);
        break;
    }

    switch (c.term) {
    case Term::Today: record[kTermOffset] = 'T'; break;
    case Term::Yesterday: record[kTermOffset] = 'Y'; break;
    case Term::Hours:
        WriteField(c.hours, kTermLength, record + kTermOffset);
        if (static_cast<signed char>(record[kTermOffset]) < '0')
            record[kTermOffset] = 'T';
        break;
    }

    switch (c.planned) {
    case Planned::Yes: record[kPlannedOffset] = 'Y'; break;
    case Planned::No: record[kPlannedOffset] = 'N'; break;
    case Planned::SystemVariable: record[kPlannedOffset] = ' '; break;
    case Planned::None: break; // becomes a blank below
    }
    record[kFiltersOffset] = c.filters ? 'Y' : 'N';
    record[kNoStatusOffset] = c.noStatus ? 'Y' : 'N';
    record[kKindOffset] = 'M';
    record[kKindOffset + 1] = 'L';
    kwil::core::BlankFill(record, kRequestLength);
    record[kOneOffset] = '1';
}

bool DropTrailingNonDigit(char* text)
{
    size_t len = text ? std::strlen(text) : 0;
    if (len == 0 || (text[len - 1] >= '0' && text[len - 1] <= '9'))
        return false;
    text[len - 1] = '\0';
    return true;
}

} // namespace kwil::requests::monitor
