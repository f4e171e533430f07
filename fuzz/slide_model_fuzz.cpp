// The slide's rules over arbitrary message sequences: slides created and
// destroyed, keys, presses, drags and releases anywhere, and every command
// with any argument, on one table; each outcome carried out as the window
// procedure does (capture, drawing, destruction).
#include <memory>

#include "controls/model/slide_rules.h"
#include "fuzz_bytes.h"

namespace slide = kwil::controls::slide;

namespace {

struct Window {
    bool capture = false;
};

// Drawing comes before destruction because it looks the entry up in the table, and that lookup
// must fail once the destroy step has run.
void CarryOut(const slide::Outcome& out, slide::SlideTable& table, slide::SlideWindow window, Window& w)
{
    if (out.focusAndCapture)
        w.capture = true;
    if (out.releaseCapture)
        w.capture = false;
    if (out.draw) {
        slide::SlideEntry* e = table.Find(window);
        FUZZ_CHECK(e != nullptr);
        char caption[16];
        slide::Caption(*e, caption, sizeof caption);
        FUZZ_CHECK(caption[0] != '\0');
    }
    if (out.destroy) {
        slide::Destroyed(table, window);
        FUZZ_CHECK(table.Find(window) == nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    auto table = std::make_unique<slide::SlideTable>();
    // Indexed directly by window number, 1 to 24, so slot 0 stays unused.
    Window windows[25];
    static const std::uint32_t kKeys[] = {27, 33, 34, 35, 36, 38, 40, 112, 13};
    while (!in.Done()) {
        const std::uint8_t op = in.Byte();
        const slide::SlideWindow window = 1 + in.Byte() % 24; // more windows than the table holds
        Window& w = windows[window];
        slide::SlideEntry* e = table->Find(window);
        // The remainder picks the action while bit 0x80 doubles as its flag: op 2 is a key press,
        // op 132 (0x84) also leaves 2 but is a key release.
        if (op % 10 == 0) {
            if (!e)
                CarryOut(slide::Create(*table, window), *table, window, w);
            continue;
        }
        // No entry: never created, refused by the table, or already destroyed.
        if (!e)
            continue;
        bool settles = false; // a navigation key or a drag step must leave the value in range
        slide::Outcome out;
        switch (op % 10) {
        case 1:
            out = slide::Destroyed(*table, window);
            break;
        case 2: {
            const std::uint8_t k = in.Byte();
            // Bytes below 0xE0 pick a listed key (10 gives index 1, code 33); the rest go through
            // as raw codes.
            const std::uint32_t code = k < 0xE0 ? kKeys[k % 9] : k;
            // Worked out before the call, which may itself change the active state.
            settles = !(op & 0x80) && e->active && code != 27 && code != 13 && k < 0xE0;
            out = op & 0x80 ? slide::KeyUp(*e, code) : slide::KeyDown(*e, code);
            break;
        }
        case 3:
            out = slide::ButtonDown(*e, op & 0x80, static_cast<std::int16_t>(in.U16()),
                                    static_cast<std::int16_t>(in.U16()));
            break;
        case 4:
            settles = e->active && e->held && (op & 0x80);
            out = slide::MouseMove(*e, op & 0x80, static_cast<std::int16_t>(in.U16()));
            break;
        case 5:
            // The capture flag is what CarryOut recorded from earlier outcomes.
            out = slide::ButtonUp(*e, w.capture);
            break;
        case 6: {
            // Read in its own statement so that the low bound takes the earlier input bytes.
            // Nothing orders the two bounds, hence the minimum <= maximum guard below.
            const std::uint16_t low = in.U16();
            slide::SetRange(*e, low, in.U16());
            slide::PackedRange(*e);
            slide::Position(*e);
            break;
        }
        case 7:
            out = op & 0x80 ? slide::Activate(*e) : slide::Inactivate(*e);
            break;
        case 8: {
            const bool redraw = op & 0x80;
            // Carried out at once, before the position changes and before `out` receives the
            // second outcome.
            if (redraw)
                CarryOut(slide::BeginRedraw(*e), *table, window, w);
            out = slide::SetPosition(*e, in.U16(), redraw);
            break;
        }
        case 9:
            out = slide::Paint(*e);
            break;
        }
        // Must precede CarryOut, which may remove the entry `e` points to.
        if (settles && e->minimum <= e->maximum)
            FUZZ_CHECK(e->value >= e->minimum && e->value <= e->maximum);
        CarryOut(out, *table, window, w);
    }
    return 0;
}
