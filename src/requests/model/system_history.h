// The system history request: the dialog's values as last confirmed (the
// 220 bytes of "SHISTORY.OLD"), the host version code that picks the
// dialog, and the "GN" request composed on OK. Portable: no platform headers.
#pragma once

#include <cstdint>

namespace kwil::requests::history {

constexpr int kStateSize = 220;
// Offsets of the state's fields: seven terminated texts, the Last Run byte,
// the start and end stamps (a 32-bit year, then day, month, hour, minute
// bytes) and the host version code (32-bit).
constexpr int kApplication = 0, kStartDate = 32, kStartTime = 48, kEndDate = 64, kEndTime = 80,
              kHistoryType = 96, kTaskFile = 112, kLastRun = 193, kStart = 194, kEnd = 204, kVersion = 216;
constexpr int kRecordBytes = 80;     // of the HostInfoRecord, copied into the working block
constexpr int kWorkingBlockSize = 84; // the record bytes and the caller's flag
constexpr int kResultBlockSize = 256;
// The longest request: the file form with every field at its longest
// (path 80, application 31, dates 14 and 15, times 14), and its terminator.
constexpr int kLongestRequest = 176;

// Widths of the fields read from the dialog.
constexpr int kApplicationChars = 31;
constexpr int kStartDateChars = 14;
constexpr int kStartTimeChars = 14;
constexpr int kEndDateChars = 15;
constexpr int kEndTimeChars = 14;
constexpr int kTaskFileChars = 80;
constexpr int kAverageChars = 2;

struct Date {
    std::int32_t year = 0;
    int month = 0;
    int day = 0;
};
struct Time {
    int hour = 0;
    int minute = 0;
};

// SystemHistoryState. Texts are terminated (at most the field's width - 1
// characters once read); the numbers are what the file holds.
struct State {
    char application[32] = {};
    char startDate[16] = {};
    char startTime[16] = {};
    char endDate[16] = {};
    char endTime[16] = {};
    char historyType[16] = {};
    char taskFile[81] = {};
    bool lastRun = false;
    Date start, end;
    Time startAt, endAt;
    std::int32_t hostVersion = 0;
};

// The 220 bytes as the file holds them, and back. Reading takes each text
// no further than its field and each number from its own bytes.
State ReadState(const unsigned char bytes[kStateSize]);
void WriteState(const State& state, unsigned char bytes[kStateSize]);

// The host version code of the record's positions 25 and 26 (a two-character
// decimal number; no digits give 0).
int RecordVersionCode(const char record[kRecordBytes]);
// The code saved in a state: 10 or 11, anything else 0.
int SavedVersionCode(const State& state);
// The template of a code: 11 the version 1.1 dialog, anything else 1.0.
const char* TemplateFor(int code);

// What the dialog opens with: today as start and end date, now as end time,
// 00:00 as start time; the loaded state (when there is one) over it.
State Defaults(const Date& today, const Time& now);

// Texts of a date ("%04d-%02d-%02d") and a time ("%02d:%02d"), held in
// place so that showing them takes nothing from the heap.
struct ShortText {
    char text[48] = {};
};
ShortText DateText(const Date& date);
ShortText TimeText(const Time& time);

// What the dialog shows of a state besides the dates and times.
struct Shown {
    const char* application = nullptr; // into 750, or null
    const char* taskFile = nullptr;    // into 757, or null
    bool lastRun = false;
    const char* average = nullptr;     // into 759, or null
};
Shown WhatToShow(const State& state);

// The dialog's fields as read on OK (each at most its width, terminated).
struct Fields {
    char application[kApplicationChars + 1] = {};
    char startDate[kStartDateChars + 1] = {};
    char startTime[kStartTimeChars + 1] = {};
    char endDate[kEndDateChars + 1] = {};
    char endTime[kEndTimeChars + 1] = {};
    char taskFile[kTaskFileChars + 1] = {};
    char average[kAverageChars + 1] = {};
    bool lastRun = false;
};

// Composing takes nothing from the heap: the request is written in place.
struct Outcome {
    bool averageOutOfRange = false; // the dialog stays open, nothing saved
    State state;
    char request[kLongestRequest + 1] = {}; // terminated
    int length = 0;
};

// Composes the state and the request from the fields, the host version code
// and the caller's flag.
Outcome Compose(const Fields& fields, int hostVersion, bool flag);

// The average field keeps digits only: true when its text holds a character
// above blank and any character that is not a digit.
bool AverageRejected(const char* text);
// True when the text holds a character above blank.
bool HoldsText(const char* text);

} // namespace kwil::requests::history
