// The monitor request: any 81 bytes read into the dialog's choices, and any
// choices and field texts composed into a record.
#include <cstring>
#include <memory>

#include "fuzz_bytes.h"
#include "requests/model/monitor_check.h"
#include "requests/model/monitor_request.h"

namespace {

void CheckComposed(const char* r)
{
    for (int i = 0; i < kwil::requests::monitor::kRequestLength; ++i)
        FUZZ_CHECK(r[i] != '\0');
    FUZZ_CHECK(r[0] == 'M' && r[1] == 'L' && r[kwil::requests::monitor::kOneOffset] == '1');
    FUZZ_CHECK(r[kwil::requests::monitor::kFiltersOffset] == 'Y' || r[kwil::requests::monitor::kFiltersOffset] == 'N');
    FUZZ_CHECK(r[kwil::requests::monitor::kNoStatusOffset] == 'Y' || r[kwil::requests::monitor::kNoStatusOffset] == 'N');
    const char planned = r[kwil::requests::monitor::kPlannedOffset];
    FUZZ_CHECK(planned == 'Y' || planned == 'N' || planned == ' ');
}

void CheckTexts(const kwil::requests::monitor::Choices& c)
{
    FUZZ_CHECK(strnlen(c.applicationName, sizeof c.applicationName) < sizeof c.applicationName);
    FUZZ_CHECK(strnlen(c.groupName, sizeof c.groupName) < sizeof c.groupName);
    FUZZ_CHECK(strnlen(c.hours, sizeof c.hours) < sizeof c.hours);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    // The record exactly as long as it is, so a read past it is caught.
    std::unique_ptr<char[]> record(new char[kwil::requests::monitor::kRequestLength]);
    in.Fill(record.get(), kwil::requests::monitor::kRequestLength);

    kwil::requests::monitor::Choices read = kwil::requests::monitor::ReadRequest(record.get());
    CheckTexts(read);
    std::unique_ptr<char[]> out(new char[kwil::requests::monitor::kRequestLength]);
    kwil::requests::monitor::ComposeRequest(read, out.get());
    CheckComposed(out.get());
    // What was composed reads back, and checks as a stored request with no
    // problem at all.
    kwil::requests::monitor::Choices again = kwil::requests::monitor::ReadRequest(out.get());
    CheckTexts(again);
    kwil::core::FileProblems problems;
    FUZZ_CHECK(kwil::requests::monitor::CheckRequest(reinterpret_cast<const unsigned char*>(out.get()),
                                                     kwil::requests::monitor::kRequestLength, &again, &problems));
    FUZZ_CHECK(problems.empty());
    // The stored request as read from any file: the whole input, exactly as long.
    {
        std::unique_ptr<unsigned char[]> stored(new unsigned char[size ? size : 1]);
        if (size)
            std::memcpy(stored.get(), data, size);
        kwil::core::FileProblems found;
        kwil::requests::monitor::Choices c;
        if (kwil::requests::monitor::CheckRequest(stored.get(), size, &c, &found))
            CheckTexts(c);
        for (const auto& p : found)
            FUZZ_CHECK(p.offset < 81);
    }

    // Choices as the dialog may hold them: every enumerator, and field texts
    // as long as their arrays with no terminator where the field ends.
    kwil::requests::monitor::Choices c;
    c.applications = static_cast<kwil::requests::monitor::Applications>(in.Byte() % 3);
    c.planned = static_cast<kwil::requests::monitor::Planned>(in.Byte() % 4);
    c.term = static_cast<kwil::requests::monitor::Term>(in.Byte() % 3);
    const std::uint8_t flags = in.Byte();
    c.noStatus = flags & 1;
    c.filters = flags & 2;
    in.Fill(c.applicationName, sizeof c.applicationName - 1);
    in.Fill(c.groupName, sizeof c.groupName - 1);
    in.Fill(c.hours, sizeof c.hours - 1);
    kwil::requests::monitor::ComposeRequest(c, out.get());
    CheckComposed(out.get());

    // The hours field's filter over any text.
    std::string hours = in.Text();
    std::string before = hours.c_str();
    bool dropped = kwil::requests::monitor::DropTrailingNonDigit(hours.data());
    FUZZ_CHECK(std::strlen(hours.c_str()) + (dropped ? 1 : 0) == before.size());
    return 0;
}
