// The platform's colour and font choosers as the settings dialogs run them.
#pragma once

#include <windows.h>

namespace kwil::settings::win {

// Runs the font chooser on a monitor font: the quality byte is set to draft
// first; the chooser works on a copy that is written back only when the
// user confirms a font. The chooser's result.
BOOL ChooseMonitorFont(HWND owner, LOGFONTA* font);

} // namespace kwil::settings::win
