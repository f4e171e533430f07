#include "requests/model/host_info.h"

#include <cstdio>

#include "core/model/fixed_field.h"

namespace kwil::requests::hostinfo {

const char kUnknown[] = "Unknown";

std::string VersionText(char major, char minor)
{
    if (major == '\0')
        return kUnknown;
    std::string text(1, major);
    text += '.';
    if (minor != '\0')
        text += minor;
    return text;
}

std::string DateFormatText(const char* field)
{
    if (field[0] == '\0')
        return kUnknown;
    char text[kDateFormatWidth + 1];
    core::CopyField(field, kDateFormatWidth, text);
    return text;
}

std::string ExecutiveText(char executive)
{
    return executive == '1' ? "YES" : executive == '0' ? "NO" : kUnknown;
}

std::string DatabaseText(char database)
{
    return database == '0' ? "Production" : database == '1' ? "Test" : kUnknown;
}

std::string TimeText(unsigned hour, unsigned minute)
{
    // Midnight is 12 AM, noon 12 PM; later hours count from noon.
    unsigned clock = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    const char* half = hour >= 12 ? "PM" : "AM";
    char text[48];
    std::snprintf(text, sizeof text, "%02u:%02u ( %02u:%02u %s )", hour, minute, clock, minute, half);
    return text;
}

std::string DateText(unsigned yearOfCentury, unsigned month, unsigned day)
{
    unsigned year = (yearOfCentury > 95 ? 1900 : 2000) + yearOfCentury;
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04u", month, day, year);
    return text;
}

const char* EmulatorName(const char* topic)
{
    return topic[0] == 'A' && topic[1] == 'F' ? "AFFINITY" : "GLINK";
}

std::vector<std::string> FilterNames(const unsigned char* bytes, std::size_t size)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at + kFilterRecordSize <= size; at += kFilterRecordSize) {
        char name[kFilterNameWidth + 1];
        core::CopyField(reinterpret_cast<const char*>(bytes + at + kFilterNameOffset), kFilterNameWidth, name);
        names.push_back(name);
    }
    return names;
}

} // namespace kwil::requests::hostinfo
