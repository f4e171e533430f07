// "SHISTORY.OLD" of any size and content, as the system history dialog reads
// it and composes from it: the check reads exactly the state's size, every
// text it gives is terminated inside its field, the state written back reads
// back the same, what the dialog shows points into the state, and the request
// composed from the shown values and typed texts fits the result block.
#include <cstring>

#include "fuzz_bytes.h"
#include "requests/model/system_history.h"
#include "requests/model/system_history_check.h"

namespace {

namespace history = kwil::requests::history;

template <std::size_t N>
bool Terminated(const char (&text)[N])
{
    return std::memchr(text, 0, N) != nullptr;
}

bool SameState(const history::State& a, const history::State& b)
{
    return std::strcmp(a.application, b.application) == 0 && std::strcmp(a.startDate, b.startDate) == 0 &&
           std::strcmp(a.startTime, b.startTime) == 0 && std::strcmp(a.endDate, b.endDate) == 0 &&
           std::strcmp(a.endTime, b.endTime) == 0 && std::strcmp(a.historyType, b.historyType) == 0 &&
           std::strcmp(a.taskFile, b.taskFile) == 0 && a.lastRun == b.lastRun && a.start.year == b.start.year &&
           a.start.month == b.start.month && a.start.day == b.start.day && a.end.year == b.end.year &&
           a.end.month == b.end.month && a.end.day == b.end.day && a.startAt.hour == b.startAt.hour &&
           a.startAt.minute == b.startAt.minute && a.endAt.hour == b.endAt.hour &&
           a.endAt.minute == b.endAt.minute && a.hostVersion == b.hostVersion;
}

void CheckTexts(const history::State& s)
{
    FUZZ_CHECK(Terminated(s.application) && Terminated(s.startDate) && Terminated(s.startTime) &&
               Terminated(s.endDate) && Terminated(s.endTime) && Terminated(s.historyType) &&
               Terminated(s.taskFile));
}

// A field's text as the dialog reads it back: at most `width` characters, no
// zero byte (an edit control holds none).
std::string Typed(FuzzBytes& in)
{
    std::string t = in.Text();
    for (char& c : t)
        if (c == '\0')
            c = ' ';
    return t;
}

// A text into a field of the dialog, as much as it holds.
template <std::size_t N>
void Put(char (&field)[N], const std::string& text)
{
    field[text.copy(field, N - 1)] = '\0';
}

bool Within(const char* p, const void* block, std::size_t size)
{
    const char* b = static_cast<const char*>(block);
    return p >= b && p < b + size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    // Front: how the file is cut (0: all that is left), today and now, the
    // caller's flag and the host version the record names.
    const std::uint16_t cut = in.U16();
    history::Date today{static_cast<std::int32_t>(in.U16()), in.Byte(), in.Byte()};
    history::Time now{in.Byte(), in.Byte()};
    const std::uint8_t control = in.Byte();
    const bool flag = control & 1;
    const int hostVersion = (control & 6) == 0 ? 10 : (control & 6) == 2 ? 11 : static_cast<std::int8_t>(control);

    std::vector<std::uint8_t> file(cut && cut < in.Left() ? cut : in.Left());
    if (!file.empty())
        in.Fill(file.data(), file.size());

    history::State state = history::Defaults(today, now);
    kwil::core::FileProblems problems;
    const bool read = history::CheckState(file.data(), file.size(), &state, &problems);
    FUZZ_CHECK(read == (file.size() == static_cast<std::size_t>(history::kStateSize)));
    for (const auto& p : problems)
        FUZZ_CHECK(p.offset <= file.size() && !p.field.empty() && !p.found.empty() && !p.expected.empty());
    if (!read) {
        FUZZ_CHECK(problems.size() == 1);
        return 0;
    }
    CheckTexts(state);
    FUZZ_CHECK(SameState(state, history::ReadState(file.data())));

    // Written back and read again: the same state.
    unsigned char again[history::kStateSize];
    history::WriteState(state, again);
    FUZZ_CHECK(SameState(history::ReadState(again), state));
    const int saved = history::SavedVersionCode(state);
    FUZZ_CHECK(saved == 0 || saved == 10 || saved == 11);
    FUZZ_CHECK(std::strlen(history::DateText(state.start).text) < 48);
    FUZZ_CHECK(history::TimeText(state.endAt).text[0] != '\0');

    const history::Shown shown = history::WhatToShow(state);
    FUZZ_CHECK(!(shown.application && shown.taskFile));
    FUZZ_CHECK(!shown.application || shown.application == state.application);
    FUZZ_CHECK(!shown.taskFile || shown.taskFile == state.taskFile);
    FUZZ_CHECK(!shown.average || (Within(shown.average, state.historyType, sizeof state.historyType) && !shown.lastRun));
    FUZZ_CHECK(shown.lastRun == state.lastRun);

    // OK with what was shown, then typed texts over some of it.
    history::Fields f;
    Put(f.application, shown.application ? shown.application : "");
    Put(f.taskFile, shown.taskFile ? shown.taskFile : "");
    Put(f.average, shown.average ? shown.average : "");
    f.lastRun = shown.lastRun;
    Put(f.startDate, history::DateText(state.start).text);
    Put(f.startTime, history::TimeText(state.startAt).text);
    Put(f.endDate, history::DateText(state.end).text);
    Put(f.endTime, history::TimeText(state.endAt).text);
    for (int round = 0; round < 2; ++round) {
        const history::Outcome out = history::Compose(f, hostVersion, flag);
        CheckTexts(out.state);
        if (out.averageOutOfRange) {
            FUZZ_CHECK(hostVersion == 11 && out.length == 0);
        } else {
            FUZZ_CHECK(out.length <= history::kLongestRequest - 1);
            FUZZ_CHECK(std::strncmp(out.request, "GN", 2) == 0 || out.request[0] == '\x01');
            FUZZ_CHECK(out.state.hostVersion == hostVersion);
            // Saved and loaded again, it saves to the same bytes (a stamp
            // holds its day, month, hour and minute in a byte each).
            unsigned char bytes[history::kStateSize], twice[history::kStateSize];
            history::WriteState(out.state, bytes);
            history::WriteState(history::ReadState(bytes), twice);
            FUZZ_CHECK(std::memcmp(bytes, twice, sizeof bytes) == 0);
            FUZZ_CHECK(std::strcmp(history::ReadState(bytes).taskFile, out.state.taskFile) == 0 &&
                       std::strcmp(history::ReadState(bytes).application, out.state.application) == 0);
        }
        if (in.Done())
            break;
        Put(f.application, Typed(in));
        Put(f.startDate, Typed(in));
        Put(f.startTime, Typed(in));
        Put(f.endDate, Typed(in));
        Put(f.endTime, Typed(in));
        Put(f.taskFile, Typed(in));
        Put(f.average, Typed(in));
        f.lastRun = in.Byte() & 1;
        FUZZ_CHECK(!history::AverageRejected(f.average) || history::HoldsText(f.average));
    }
    return 0;
}
