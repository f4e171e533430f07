// The monitor setup rules: the 232-byte monitor settings record, what the
// dialog opens with, what OK makes of the controls, the interval field and
// which colour slot each status row's buttons choose. Portable: no platform
// headers.
#pragma once

#include <cstdint>

namespace kwil::settings::monitor {

// Record layout (checked against kwil.h's MonitorSettings in the binding).
constexpr int kRecordSize = 232;
constexpr int kDisplayModeOffset = 0;
constexpr int kIntervalOffset = 4;
constexpr int kIncludeTitlesOffset = 8;
constexpr int kAutoCenterOffset = 12;
constexpr int kBackgroundOffset = 20;   // 4 colours
constexpr int kTextOffset = 36;         // 6 colours
constexpr int kFontOffset = 76;         // LOGFONTA, 60 bytes
constexpr int kFontQualityOffset = kFontOffset + 26;
constexpr int kFiltersChangedOffset = 200;
constexpr int kFilterFileOffset = 201;
constexpr int kFilterFileSize = 31;

constexpr std::int32_t kSingleList = 400;
constexpr std::int32_t kSeparateWindows = 401;
constexpr int kIntervalChars = 2;        // the field's limit
constexpr std::int32_t kIntervalMax = 32; // what OK stores at most
constexpr int kIntervalFieldMax = 60;    // what the field shows at most
constexpr std::uint8_t kDraftQuality = 1; // set on the font before it is chosen

// What the dialog shows when it opens.
struct Opening {
    int checkedMode;            // 400 or 401
    bool singleListOptions;     // 404 and 405 enabled
    bool includeTitles;
    bool autoCenter;
    std::int32_t interval;      // written with "%d"
};
Opening OpenWith(std::int32_t displayMode, std::int32_t interval, std::uint32_t includeTitles,
                 std::uint32_t autoCenter);

// What OK stores.
struct Confirmed {
    std::int32_t displayMode;
    std::int32_t interval;
    std::uint32_t includeTitles;
    std::uint32_t autoCenter;
};
// intervalText: the field's text (only its first two characters count).
Confirmed ConfirmWith(bool singleListChecked, bool titlesChecked, bool centerChecked, const char* intervalText);

// The interval field as the user types: a last character that is not a digit
// is dropped, then a value above 60 becomes "60". text holds at most two
// characters; true when it was changed (and must be written back).
bool CorrectIntervalText(char text[kIntervalChars + 1]);

// One status row of the colour panel.
struct StatusRow {
    int button;          // owner-drawn row, 500..505
    int textButton;      // its "<-" button, 550..555
    int catalogId;       // label
    int backgroundSlot;  // 0..3
    int textSlot;        // 0..5
};
constexpr int kRowCount = 6;
extern const StatusRow kRows[kRowCount];
// The row drawn by a button, or null for an id that is not a row.
const StatusRow* RowOf(int button);

// What a click on a colour button asks for: which colour to start the
// chooser from, where a chosen colour goes and which rows to repaint.
struct ColourChoice {
    bool text;            // a text slot, else a background slot
    int slot;
    int repaint[3];       // row buttons, 0 = none
    bool repaintCancelled; // repaint even when the chooser is cancelled
};
// False for an id that is neither a row nor a "<-" button.
bool ColourChoiceOf(int id, ColourChoice& out);

} // namespace kwil::settings::monitor
