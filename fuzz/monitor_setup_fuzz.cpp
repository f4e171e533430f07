// The monitor setup rules over any 232-byte settings record, both ways: what
// the dialog opens with, the interval field corrected as typed, what OK makes
// of any state of the controls, written into the record and read back, and
// the colour buttons' choices over any id.
#include <cstring>

#include "fuzz_bytes.h"
#include "settings/model/field_text.h"
#include "settings/model/monitor_setup.h"

namespace {

namespace monitor = kwil::settings::monitor;

std::int32_t Get32(const unsigned char* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Put32(unsigned char* p, std::int32_t v) { std::memcpy(p, &v, 4); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    unsigned char record[monitor::kRecordSize];
    in.Fill(record, sizeof record);

    const monitor::Opening o = monitor::OpenWith(Get32(record + monitor::kDisplayModeOffset),
                                                 Get32(record + monitor::kIntervalOffset),
                                                 Get32(record + monitor::kIncludeTitlesOffset),
                                                 Get32(record + monitor::kAutoCenterOffset));
    FUZZ_CHECK(o.checkedMode == 400 || o.checkedMode == 401);
    FUZZ_CHECK(o.singleListOptions == (o.checkedMode == 400));
    FUZZ_CHECK(o.interval == Get32(record + monitor::kIntervalOffset));

    // The interval field as it opens ("%d", limited to two characters), then
    // keys typed into it one at a time.
    char field[monitor::kIntervalChars + 1] = {};
    std::snprintf(field, sizeof field, "%d", static_cast<int>(o.interval));
    monitor::CorrectIntervalText(field); // the field's change as it is set
    bool single = o.checkedMode == 400, titles = o.includeTitles, center = o.autoCenter;
    while (!in.Done()) {
        const std::uint8_t key = in.Byte();
        switch (key % 4) {
        case 0: { // a character typed at the end (when there is room) or the field replaced
            const std::size_t n = std::strlen(field);
            if (key & 4)
                std::memset(field, 0, sizeof field);
            else if (n < static_cast<std::size_t>(monitor::kIntervalChars))
                field[n] = static_cast<char>(in.Byte() | 1);
            break;
        }
        case 1: single = !single; break;
        case 2: titles = !titles; break;
        case 3: center = !center; break;
        }
        char before[sizeof field];
        std::memcpy(before, field, sizeof field);
        const bool changed = monitor::CorrectIntervalText(field);
        FUZZ_CHECK(changed == (std::memcmp(before, field, sizeof field) != 0));
        FUZZ_CHECK(std::strlen(field) <= static_cast<std::size_t>(monitor::kIntervalChars));
        FUZZ_CHECK(kwil::settings::LeadingValue(field, monitor::kIntervalChars) <= monitor::kIntervalFieldMax);
        FUZZ_CHECK(!monitor::CorrectIntervalText(field));
    }

    const monitor::Confirmed c = monitor::ConfirmWith(single, titles, center, field);
    FUZZ_CHECK(c.displayMode == (single ? monitor::kSingleList : monitor::kSeparateWindows));
    FUZZ_CHECK(c.interval >= 0 && c.interval <= monitor::kIntervalMax);
    FUZZ_CHECK(c.includeTitles == (titles ? 1u : 0u) && c.autoCenter == (center ? 1u : 0u));
    Put32(record + monitor::kDisplayModeOffset, c.displayMode);
    Put32(record + monitor::kIntervalOffset, c.interval);
    Put32(record + monitor::kIncludeTitlesOffset, static_cast<std::int32_t>(c.includeTitles));
    Put32(record + monitor::kAutoCenterOffset, static_cast<std::int32_t>(c.autoCenter));
    const monitor::Opening again = monitor::OpenWith(c.displayMode, c.interval, c.includeTitles, c.autoCenter);
    FUZZ_CHECK(again.checkedMode == (single ? 400 : 401) && again.includeTitles == titles &&
               again.autoCenter == center && again.interval == c.interval);

    const int id = static_cast<int>(Get32(record + 20)) % 1200;
    monitor::ColourChoice choice;
    const bool known = monitor::ColourChoiceOf(id, choice);
    FUZZ_CHECK(known == (monitor::RowOf(id) != nullptr || (id >= 550 && id <= 555)));
    if (known) {
        FUZZ_CHECK(choice.slot >= 0 && choice.slot < (choice.text ? 6 : 4));
        FUZZ_CHECK(monitor::RowOf(choice.repaint[0]) != nullptr);
        for (int r : choice.repaint)
            FUZZ_CHECK(r == 0 || monitor::RowOf(r) != nullptr);
    }
    return 0;
}
