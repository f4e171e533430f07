// The host information texts from any HostInfoRecord, and the names of any
// filter file the dialog lists: every text is one of the record's few forms
// and no longer than its field allows.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_bytes.h"
#include "requests/model/host_info.h"

namespace {

namespace hostinfo = kwil::requests::hostinfo;

// Compares by content, since each word is a plain C string set against a std::string.
bool OneOf(const std::string& text, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (text == w)
            return true;
    return false;
}

// A text that ends before from + count fails instead of being read past its end.
bool Digits(const std::string& text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

// The input's first kRecordSize bytes are the host record and whatever is left is the filter file,
// so a seed needs a full record before any filter name is reached.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    unsigned char record[hostinfo::kRecordSize];
    in.Fill(record, sizeof record);
    // The same bytes as char for the text functions; the time and date parts are taken from record
    // instead, so a byte of 200 stays 200 and does not turn negative.
    const char* r = reinterpret_cast<const char*>(record);

    const std::string version = hostinfo::VersionText(r[hostinfo::kVersionMajor], r[hostinfo::kVersionMinor]).text;
    FUZZ_CHECK(version == hostinfo::kUnknown || (version.size() <= 3 && version[1] == '.'));
    const std::string format = hostinfo::DateFormatText(r + hostinfo::kDateFormat).text;
    // A known format must be a non-empty prefix of the record's own field, byte for byte.
    FUZZ_CHECK(format == hostinfo::kUnknown ||
               (!format.empty() && format.size() <= static_cast<std::size_t>(hostinfo::kDateFormatWidth) &&
                std::memcmp(format.data(), r + hostinfo::kDateFormat, format.size()) == 0));
    FUZZ_CHECK(OneOf(hostinfo::ExecutiveText(r[hostinfo::kExecutive]).text, {"YES", "NO", hostinfo::kUnknown}));
    FUZZ_CHECK(OneOf(hostinfo::DatabaseText(r[hostinfo::kDatabase]).text, {"Production", "Test", hostinfo::kUnknown}));

    const unsigned hour = record[hostinfo::kHour], minute = record[hostinfo::kMinute];
    const std::string time = hostinfo::TimeText(hour, minute).text;
    // "HH:MM ( hh:MM AM )"; a host byte past 99 widens its part.
    FUZZ_CHECK(Digits(time, 0, 2) && time.find(':') >= 2 && time.find(':') <= 3 &&
               time.find(" ( ") != std::string::npos);
    // The check before this one proves two digits, a colon and " ( ", at least six characters, so
    // size() - 4 cannot wrap.
    FUZZ_CHECK(time.compare(time.size() - 4, 4, "AM )") == 0 || time.compare(time.size() - 4, 4, "PM )") == 0);
    if (hour < 24) {
        // Skips the three characters of " ( "; atoi then stops at the colon, so hour 13 shown as
        // "01:" gives 1.
        const unsigned clock = static_cast<unsigned>(std::atoi(time.c_str() + time.find(" ( ") + 3));
        // Taking both sides modulo 12 lets midnight (0) and noon (12) both match a clock of 12.
        FUZZ_CHECK(clock >= 1 && clock <= 12 && (clock % 12) == hour % 12);
        FUZZ_CHECK((time.find("PM") != std::string::npos) == (hour >= 12));
    }
    const std::string date =
        hostinfo::DateText(record[hostinfo::kYear], record[hostinfo::kMonth], record[hostinfo::kDay]).text;
    // "MM/DD/YYYY"; a host byte past 99 widens its part.
    FUZZ_CHECK(date.size() >= 10 && date.size() <= 12 && std::count(date.begin(), date.end(), '/') == 2);
    // Years above 95 count from 1900, the rest from 2000: 96 gives 1996, 95 gives 2095 and 255
    // gives 2155, so the year always fills exactly the last four characters.
    FUZZ_CHECK(date.substr(date.size() - 4) == std::to_string((record[hostinfo::kYear] > 95 ? 1900 : 2000) +
                                                               record[hostinfo::kYear]));
    FUZZ_CHECK(OneOf(hostinfo::EmulatorName(r + hostinfo::kTopic), {"AFFINITY", "GLINK"}));

    const std::size_t length = in.Left();
    std::vector<unsigned char> file(length);
    if (!file.empty())
        in.Fill(file.data(), length);
    // Steps over whole records only; a shorter tail is ignored.
    for (std::size_t at = 0; at + hostinfo::kFilterRecordSize <= length; at += hostinfo::kFilterRecordSize) {
        const std::string n = hostinfo::FilterNameOf(file.data() + at).text;
        FUZZ_CHECK(n.size() <= static_cast<std::size_t>(hostinfo::kFilterNameWidth) &&
                   std::memcmp(n.data(), file.data() + at + hostinfo::kFilterNameOffset, n.size()) == 0);
    }
    return 0;
}
