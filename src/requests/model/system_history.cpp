/*
 * Converts the history dialog's values between three forms: typed fields, a State, and the 220
 * file bytes. ReadState and WriteState use the same offsets and must change together. Compose does
 * the main work: each typed text is cut and cleaned by Take, and the resulting Piece goes both
 * into the state and, padded, into the request. The host version code decides whether the task
 * file, last run and average take part. Texts are built in fixed arrays, so the widths passed
 * between the helpers are what keeps them in bounds.
 */
#include "requests/model/system_history.h"

#include <cstdio>
#include <cstring>

#include "core/model/fixed_field.h"

namespace kwil::requests::history {

namespace {

using core::CopyField;
using core::FieldNumber;


// Lowest byte first, whatever the machine's own order: E8 07 00 00 is 2024. The bytes are widened
// to unsigned before shifting so that the top one can reach the sign bit without a signed
// overflow.
std::int32_t GetInt(const unsigned char* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// The inverse of GetInt; going through unsigned keeps the bit pattern of a negative value.
void PutInt(unsigned char* p, std::int32_t value)
{
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A text field: at most width - 1 characters, so it stays terminated.
template <std::size_t N>
void ReadText(const unsigned char* bytes, int offset, char (&out)[N])
{
    // N is deduced from the State member, so each member's array must be as large as its field in
    // the file. Changing one size without the offsets would shift what is read.
    CopyField(reinterpret_cast<const char*>(bytes + offset), static_cast<int>(N) - 1, out);
}

template <std::size_t N>
void WriteText(unsigned char* bytes, int offset, const char (&text)[N])
{
    // The field's last byte is left alone; WriteState has already zeroed it, which terminates a
    // full-length text.
    core::PadField(reinterpret_cast<char*>(bytes + offset), static_cast<int>(N) - 1, text, '\0');
}

// A text of at most `width` characters, held in place.
struct Piece {
    // Sized for the task file, the longest field. Take does not check against this size, so no
    // caller may ask for a width above kTaskFileChars.
    char text[kTaskFileChars + 1] = {};
    std::size_t size = 0;
};

// The first `width` characters of a typed text, upper-cased if asked, and
// without dashes if asked.
Piece Take(const char* typed, std::size_t width, bool upper, bool dropDashes)
{
    Piece p;
    // The width counts typed characters, including dashes that are then dropped: "2024-05-17" uses
    // ten of them and leaves the eight of "20240517".
    for (std::size_t i = 0; i < width && typed[i]; ++i) {
        char c = typed[i];
        if (dropDashes && c == '-')
            continue;
        // ASCII letters only; accented characters pass unchanged, independent of the locale.
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        p.text[p.size++] = c;
    }
    p.text[p.size] = '\0';
    return p;
}

// Numbers from characters of a text that may be shorter than asked.
int Part(const Piece& text, std::size_t from, int count)
{
    // A part that begins past the end counts as 0, so the typed date "2024" gives month 0 and day
    // 0.
    return from < text.size ? FieldNumber(text.text + from, count) : 0;
}

template <std::size_t N>
void Put(char (&field)[N], const Piece& text)
{
    // A text too long for the field is cut to leave room for the terminator.
    std::size_t n = text.size < N - 1 ? text.size : N - 1;
    std::memcpy(field, text.text, n);
    field[n] = '\0';
}

// A typed date, its first `width` characters without dashes: kept in the
// state's field and read as YYYYMMDD. Returns the kept text.
template <std::size_t N>
Piece TakeDate(const char* typed, std::size_t width, char (&field)[N], Date& date)
{
    const Piece text = Take(typed, width, false, true);
    Put(field, text);
    // Positions hold for the text without dashes: "20240517" gives 2024, 5 and 17. Nothing here
    // checks that the month or day exists.
    date = {Part(text, 0, 4), Part(text, 4, 2), Part(text, 6, 2)};
    return text;
}

// A typed time, its first `width` characters: kept in the state's field and
// read as HH?MM. Returns the kept text.
template <std::size_t N>
Piece TakeTime(const char* typed, std::size_t width, char (&field)[N], Time& time)
{
    const Piece text = Take(typed, width, false, false);
    Put(field, text);
    // Position 2 is the separator, skipped whatever it is: "14:30" gives 14 and 30, and so does
    // "14.30".
    time = {Part(text, 0, 2), Part(text, 3, 2)};
    return text;
}

// Appends to the outcome's request, never past its end.
void Append(Outcome& out, const char* text, std::size_t size)
{
    // Stopping at kLongestRequest leaves the array's last element for the terminator, which is
    // rewritten after every append.
    for (std::size_t i = 0; i < size && out.length < kLongestRequest; ++i)
        out.request[out.length++] = text[i];
    out.request[out.length] = '\0';
}

// wsprintf's "%-Ns": the text whole, blank-padded to at least N.
void AppendLeft(Outcome& out, const Piece& text, std::size_t width)
{
    Append(out, text.text, text.size);
    for (std::size_t n = text.size; n < width; ++n)
        Append(out, " ", 1);
}

} // namespace

State ReadState(const unsigned char bytes[kStateSize])
{
    State s;
    ReadText(bytes, kApplication, s.application);
    ReadText(bytes, kStartDate, s.startDate);
    ReadText(bytes, kStartTime, s.startTime);
    ReadText(bytes, kEndDate, s.endDate);
    ReadText(bytes, kEndTime, s.endTime);
    ReadText(bytes, kHistoryType, s.historyType);
    ReadText(bytes, kTaskFile, s.taskFile);
    s.lastRun = bytes[kLastRun] != 0;
    // The file has the day before the month, while Date lists the month first, hence byte 5 before
    // byte 4.
    s.start = {GetInt(bytes + kStart), bytes[kStart + 5], bytes[kStart + 4]};
    s.startAt = {bytes[kStart + 6], bytes[kStart + 7]};
    s.end = {GetInt(bytes + kEnd), bytes[kEnd + 5], bytes[kEnd + 4]};
    s.endAt = {bytes[kEnd + 6], bytes[kEnd + 7]};
    s.hostVersion = GetInt(bytes + kVersion);
    return s;
}

void WriteState(const State& s, unsigned char bytes[kStateSize])
{
    // Clears the gaps between fields too (bytes 202, 203 and 212 to 215), so equal states give
    // equal files.
    std::memset(bytes, 0, kStateSize);
    WriteText(bytes, kApplication, s.application);
    WriteText(bytes, kStartDate, s.startDate);
    WriteText(bytes, kStartTime, s.startTime);
    WriteText(bytes, kEndDate, s.endDate);
    WriteText(bytes, kEndTime, s.endTime);
    WriteText(bytes, kHistoryType, s.historyType);
    WriteText(bytes, kTaskFile, s.taskFile);
    bytes[kLastRun] = s.lastRun ? 1 : 0;
    // Holds references into s, which is fine because the table does not outlive this call.
    const struct { int at; const Date& d; const Time& t; } stamps[] = {{kStart, s.start, s.startAt},
                                                                      {kEnd, s.end, s.endAt}};
    for (const auto& st : stamps) {
        PutInt(bytes + st.at, st.d.year);
        bytes[st.at + 4] = static_cast<unsigned char>(st.d.day);
        bytes[st.at + 5] = static_cast<unsigned char>(st.d.month);
        bytes[st.at + 6] = static_cast<unsigned char>(st.t.hour);
        bytes[st.at + 7] = static_cast<unsigned char>(st.t.minute);
    }
    PutInt(bytes + kVersion, s.hostVersion);
}

int RecordVersionCode(const char record[kRecordBytes])
{
    // The characters '1' and '1' at positions 25 and 26 give 11, the code that turns on the task
    // file, last run and average in Compose.
    return FieldNumber(record + 25, 2);
}

int SavedVersionCode(const State& state)
{
    // Compose stores the code it was given unfiltered, so the filter is applied here, when the
    // code is used again.
    return state.hostVersion == 10 || state.hostVersion == 11 ? state.hostVersion : 0;
}

const char* TemplateFor(int code)
{
    return code == 11 ? "GET_SYS_HISTORY_11" : "GET_SYS_HISTORY_10";
}

State Defaults(const Date& today, const Time& now)
{
    // The start time stays at 00:00 from Time's own initialisers, and the text fields stay empty.
    State s;
    s.start = today;
    s.end = today;
    s.endAt = now;
    return s;
}

ShortText DateText(const Date& d)
{
    ShortText out;
    std::snprintf(out.text, sizeof out.text, "%04d-%02d-%02d", static_cast<int>(d.year), d.month, d.day);
    return out;
}

ShortText TimeText(const Time& t)
{
    ShortText out;
    std::snprintf(out.text, sizeof out.text, "%02d:%02d", t.hour, t.minute);
    return out;
}

Shown WhatToShow(const State& s)
{
    Shown shown;
    // The application wins, and the task file is offered only without one, as in Compose. The
    // signed comparison makes a first byte of 0x80 or above count as blank. The pointers lead into
    // s, so the state must outlive the result.
    if (static_cast<signed char>(s.application[0]) > 0x20)
        shown.application = s.application;
    else if (static_cast<signed char>(s.taskFile[0]) > 0x20)
        shown.taskFile = s.taskFile;
    shown.lastRun = s.lastRun;
    // Compose writes 00 for neither choice and 01 for the last run, so an average starts at 2.
    if (!s.lastRun && FieldNumber(s.historyType, static_cast<int>(sizeof s.historyType)) >= 2)
        shown.average = s.historyType;
    return shown;
}

Outcome Compose(const Fields& f, int hostVersion, bool flag)
{
    Outcome out;
    State& s = out.state;
    s.hostVersion = hostVersion;

    // Each call fills three places: the text kept in the state, the numbers of the stamp, and the
    // Piece used in the request further down.
    const Piece startDate = TakeDate(f.startDate, kStartDateChars, s.startDate, s.start);
    const Piece startTime = TakeTime(f.startTime, kStartTimeChars, s.startTime, s.startAt);
    const Piece endDate = TakeDate(f.endDate, kEndDateChars, s.endDate, s.end);
    const Piece endTime = TakeTime(f.endTime, kEndTimeChars, s.endTime, s.endAt);

    const Piece application = Take(f.application, kApplicationChars, true, false);
    Put(s.application, application);

    // For a host version other than 11 the type stays 0 and the task file stays empty, whatever
    // the fields hold.
    int type = 0;
    Piece taskFile;
    if (hostVersion == 11) {
        // A typed application makes the task file count as empty, so the request never carries
        // both.
        if (application.size == 0)
            taskFile = Take(f.taskFile, kTaskFileChars, true, false);
        Put(s.taskFile, taskFile);
        s.lastRun = f.lastRun;
        if (f.lastRun) {
            type = 1;
        } else if (f.average[0]) {
            const Piece average = Take(f.average, kAverageChars, false, false);
            int value = FieldNumber(average.text, static_cast<int>(average.size));
            // A typed "1" is refused because type 1 already means the last run. The early return
            // leaves the request empty and the state incomplete, so the caller must test
            // averageOutOfRange first.
            if (value < 2 || value > 99) {
                out.averageOutOfRange = true;
                return out;
            }
            type = value;
        }
    }
    char typeText[16];
    std::snprintf(typeText, sizeof typeText, "%02d", type);
    Put(s.historyType, Take(typeText, sizeof s.historyType - 1, false, false));

    // "GN%-12s %-10s%-05s%-10s%-05s%c%s"; the file form puts "\x01<path>\r" first.
    if (taskFile.size) {
        Append(out, "\x01", 1);
        Append(out, taskFile.text, taskFile.size);
        Append(out, "\r", 1);
    }
    // Application PAYROLL, 2024-05-17 from 08:00 to 17:30, no flag and average 5 give "GNPAYROLL",
    // five blanks, one more blank, "20240517  08:0020240517  17:30N05": 48 characters. Widths are
    // minimums, so a longer name pushes the later parts to the right.
    Append(out, "GN", 2);
    AppendLeft(out, application, 12);
    Append(out, " ", 1);
    AppendLeft(out, startDate, 10);
    AppendLeft(out, startTime, 5);
    AppendLeft(out, endDate, 10);
    AppendLeft(out, endTime, 5);
    Append(out, flag ? "Y" : "N", 1);
    Append(out, typeText, std::strlen(typeText));
    return out;
}

bool HoldsText(const char* text)
{
    for (const char* c = text; *c; ++c)
        if (static_cast<signed char>(*c) > 0x20)
            return true;
    return false;
}

bool AverageRejected(const char* text)
{
    // Blanks alone are accepted as an empty field, but " 5" is rejected for its blank.
    if (!HoldsText(text))
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return true;
    return false;
}

} // namespace kwil::requests::history
