// The texts of the host information dialog, made from the client's
// HostInfoRecord, and the filter names of a filter file. Portable: no
// platform headers.
#pragma once

#include <cstddef>

namespace kwil::requests::hostinfo {

// Record layout (checked against kwil.h's HostInfoRecord in the binding).
constexpr int kExecutive = 4;
constexpr int kDateFormat = 5, kDateFormatWidth = 10;
constexpr int kVersionMajor = 25, kVersionMinor = 26;
constexpr int kYear = 27, kMonth = 28, kDay = 29;
constexpr int kDatabase = 34, kHour = 35, kMinute = 36;
constexpr int kTopic = 80, kTopicWidth = 80;
constexpr int kMonitorFilterInUse = 160, kMonitorFilterFile = 164, kMonitorFilterFileWidth = 16;
constexpr int kTaskFilterInUse = 180, kTaskFilterFile = 184, kTaskFilterFileWidth = 32;
constexpr int kRecordSize = 216;

constexpr int kFilterRecordSize = 18;
constexpr int kFilterNameOffset = 2, kFilterNameWidth = 16;

// "Unknown", "YES", "NO", "Production", "Test": the same words in every language.
extern const char kUnknown[];

// A text of the dialog, built in place: no memory is taken for it.
struct HostText {
    char text[48] = {};
};

HostText VersionText(char major, char minor);
HostText DateFormatText(const char* field); // kDateFormatWidth bytes
HostText ExecutiveText(char executive);
HostText DatabaseText(char database);
// "HH:MM ( hh:MM AM )": the 24-hour time, then the 12-hour one, noon as 12 PM
// and midnight as 12 AM.
HostText TimeText(unsigned hour, unsigned minute);
// "MM/DD/YYYY": a year byte above 95 is 19xx, any other 20xx.
HostText DateText(unsigned yearOfCentury, unsigned month, unsigned day);
// "AFFINITY" for a topic that begins with "AF", "GLINK" for any other.
const char* EmulatorName(const char* topic);

// The filter name of one complete 18-byte record of a filter file.
struct FilterName {
    char text[kFilterNameWidth + 1] = {};
};
FilterName FilterNameOf(const unsigned char* record);

} // namespace kwil::requests::hostinfo
