/*
 * Holds the decisions behind the monitor setup dialog, apart from the controls themselves.
 * OpenWith turns stored settings into control states and ConfirmWith turns control states into
 * what is stored, while CorrectIntervalText adjusts the interval during typing. The colour
 * functions look buttons up in kRows, the one table that ties a row to its colour slots.
 */
#include "settings/model/monitor_setup.h"

#include <cstring>

#include "settings/model/field_text.h"

namespace kwil::settings::monitor {

const StatusRow kRows[kRowCount] = {
    {500, 550, 4076, 0, 0}, // NO STATUS
    {501, 551, 4077, 1, 1}, // NOT EXECUTING
    {502, 552, 4078, 2, 2}, // EXECUTING
    {503, 553, 4079, 3, 3}, // TERMINATED
    {504, 554, 4080, 3, 4}, // Normal Termination: the terminated background
    {505, 555, 4081, 3, 5}, // Abnormal Termination: the same
};

Opening OpenWith(std::int32_t displayMode, std::int32_t interval, std::uint32_t includeTitles,
                 std::uint32_t autoCenter)
{
    // Any mode other than 400 opens as separate windows.
    const bool single = displayMode == kSingleList;
    return {single ? 400 : 401, single, includeTitles != 0, autoCenter != 0, interval};
}

Confirmed ConfirmWith(bool singleListChecked, bool titlesChecked, bool centerChecked, const char* intervalText)
{
    std::int32_t interval = LeadingValue(intervalText, kIntervalChars);
    // The limit is lower than the one for typing: "45" stays in the field but is stored as 32.
    if (interval > kIntervalMax)
        interval = kIntervalMax;
    if (interval < 0)
        interval = 0;
    return {singleListChecked ? kSingleList : kSeparateWindows, interval, titlesChecked ? 1u : 0u,
            centerChecked ? 1u : 0u};
}

bool CorrectIntervalText(char text[kIntervalChars + 1])
{
    // An empty field is left alone, so the user can clear it before typing a new number.
    if (strnlen(text, kIntervalChars) == 0)
        return false;
    bool changed = DropTrailingNonDigit(text, kIntervalChars);
    if (LeadingValue(text, kIntervalChars) > kIntervalFieldMax) {
        std::strcpy(text, "60");
        changed = true;
    }
    return changed;
}

const StatusRow* RowOf(int button)
{
    for (const StatusRow& row : kRows)
        if (row.button == button)
            return &row;
    return nullptr;
}

bool ColourChoiceOf(int id, ColourChoice& out)
{
    out = {};
    for (const StatusRow& row : kRows) {
        if (row.textButton == id) {
            out.text = true;
            out.slot = row.textSlot;
            // The other two entries stay 0 from the reset above, as a text colour belongs to one
            // row.
            out.repaint[0] = row.button;
            out.repaintCancelled = true;
            return true;
        }
        if (row.button == id) {
            out.slot = row.backgroundSlot;
            // Rows that share a background repaint together.
            int n = 0;
            // Row 504 uses background slot 3, so 503, 504 and 505 are listed; row 500 lists only
            // itself. The n < 3 test guards the array should more rows share a slot.
            for (const StatusRow& other : kRows)
                if (other.backgroundSlot == row.backgroundSlot && n < 3)
                    out.repaint[n++] = other.button;
            return true;
        }
    }
    return false;
}

} // namespace kwil::settings::monitor
