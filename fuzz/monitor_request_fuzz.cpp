// The monitor request: any 81 bytes read into the dialog's choices, and any
// choices and field texts composed into a record.
#include <cstring>
#include <memory>

#include "fuzz_bytes.h"
#include "requests/model/monitor_request.h"

namespace {

void CheckComposed(const char* r)
{
    for (int i = 0; i < monitor::kRequestLength; ++i)
        FUZZ_CHECK(r[i] != '\0');
    FUZZ_CHECK(r[0] == 'M' && r[1] == 'L' && r[monitor::kOneOffset] == '1');
    FUZZ_CHECK(r[monitor::kFiltersOffset] == 'Y' || r[monitor::kFiltersOffset] == 'N');
    FUZZ_CHECK(r[monitor::kNoStatusOffset] == 'Y' || r[monitor::kNoStatusOffset] == 'N');
    const char planned = r[monitor::kPlannedOffset];
    FUZZ_CHECK(planned == 'Y' || planned == 'N' || planned == ' ');
}

void CheckTexts(const monitor::Choices& c)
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
    std::unique_ptr<char[]> record(new char[monitor::kRequestLength]);
    in.Fill(record.get(), monitor::kRequestLength);

    monitor::Choices read = monitor::ReadRequest(record.get());
    CheckTexts(read);
    std::unique_ptr<char[]> out(new char[monitor::kRequestLength]);
    monitor::ComposeRequest(read, out.get());
    CheckComposed(out.get());
    // What was composed reads back.
    monitor::Choices again = monitor::ReadRequest(out.get());
    CheckTexts(again);

    // Choices as the dialog may hold them: every enumerator, and field texts
    // as long as their arrays with no terminator where the field ends.
    monitor::Choices c;
    c.applications = static_cast<monitor::Applications>(in.Byte() % 3);
    c.planned = static_cast<monitor::Planned>(in.Byte() % 4);
    c.term = static_cast<monitor::Term>(in.Byte() % 3);
    const std::uint8_t flags = in.Byte();
    c.noStatus = flags & 1;
    c.filters = flags & 2;
    in.Fill(c.applicationName, sizeof c.applicationName - 1);
    in.Fill(c.groupName, sizeof c.groupName - 1);
    in.Fill(c.hours, sizeof c.hours - 1);
    monitor::ComposeRequest(c, out.get());
    CheckComposed(out.get());

    // The hours field's filter over any text.
    std::string hours = in.Text();
    std::string before = hours.c_str();
    bool dropped = monitor::DropTrailingNonDigit(hours.data());
    FUZZ_CHECK(std::strlen(hours.c_str()) + (dropped ? 1 : 0) == before.size());
    return 0;
}
