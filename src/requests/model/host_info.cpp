/*
 * Turns raw bytes of the host's record into short display texts. Each builder fills a HostText of
 * its own and returns it by value, so the functions share no state and can be called in any order.
 * Codes outside the expected ones become kUnknown instead of an error.
 */
#include "requests/model/host_info.h"

#include <cstdio>

#include "core/model/fixed_field.h"

namespace kwil::requests::hostinfo {

const char kUnknown[] = "Unknown";

namespace {
HostText Text(const char* words)
{
    HostText t;
    std::snprintf(t.text, sizeof t.text, "%s", words);
    return t;
}
} // namespace

HostText VersionText(char major, char minor)
{
    // The major character alone decides: '1' and '1' give "1.1", while a zero major gives
    // "Unknown" whatever the minor is.
    if (major == '\0')
        return Text(kUnknown);
    HostText t;
    t.text[0] = major;
    t.text[1] = '.';
    t.text[2] = minor; // none: the text ends here
    return t;
}

HostText DateFormatText(const char* field)
{
    if (field[0] == '\0')
        return Text(kUnknown);
    // Strictly less, because the terminator needs a byte beyond the 10 copied.
    static_assert(kDateFormatWidth < sizeof(HostText::text), "date format fits");
    HostText t;
    core::CopyField(field, kDateFormatWidth, t.text);
    return t;
}

HostText ExecutiveText(char executive)
{
    return Text(executive == '1' ? "YES" : executive == '0' ? "NO" : kUnknown);
}

HostText DatabaseText(char database)
{
    return Text(database == '0' ? "Production" : database == '1' ? "Test" : kUnknown);
}

HostText TimeText(unsigned hour, unsigned minute)
{
    // Midnight is 12 AM, noon 12 PM; later hours count from noon.
    unsigned clock = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    const char* half = hour >= 12 ? "PM" : "AM";
    HostText t;
    std::snprintf(t.text, sizeof t.text, "%02u:%02u ( %02u:%02u %s )", hour, minute, clock, minute, half);
    return t;
}

HostText DateText(unsigned yearOfCentury, unsigned month, unsigned day)
{
    // 96 gives 1996, 95 gives 2095 and 0 gives 2000.
    unsigned year = (yearOfCentury > 95 ? 1900 : 2000) + yearOfCentury;
    HostText t;
    std::snprintf(t.text, sizeof t.text, "%02u/%02u/%04u", month, day, year);
    return t;
}

const char* EmulatorName(const char* topic)
{
    // An empty topic fails on its first byte, so the second is not read.
    return topic[0] == 'A' && topic[1] == 'F' ? "AFFINITY" : "GLINK";
}

FilterName FilterNameOf(const unsigned char* record)
{
    // The name fills bytes 2 to 17, so the caller must supply all 18 bytes.
    FilterName name;
    core::CopyField(reinterpret_cast<const char*>(record + kFilterNameOffset), kFilterNameWidth, name.text);
    return name;
}

} // namespace kwil::requests::hostinfo
