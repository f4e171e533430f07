// The slide's rules over arbitrary message sequences: slides created and
// destroyed, keys, presses, drags and releases anywhere, and every command
// with any argument, on one table, each rule's outcome carried out as the window would.
#include <memory>

#include "controls/model/slide_rules.h"
#include "fuzz_bytes.h"

namespace slide = kwil::controls::slide;

namespace {

// Plays the window: carries out what a rule asked, as far as the rules can
// see it (the capture, a destruction), and checks every drawing's caption.
struct Window {
    bool destroyed = false;
    bool minimized = false;
    bool capture = false;

    void Carry(const slide::Outcome& out, const slide::SlideEntry* e)
    {
        if (out.focusAndCapture)
            capture = true;
        if (out.releaseCapture)
            capture = false;
        if (out.draw) {
            FUZZ_CHECK(e != nullptr);
            char caption[16];
            slide::Caption(*e, caption, sizeof caption);
            FUZZ_CHECK(caption[0] != '\0');
        }
        if (out.destroy)
            destroyed = true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    auto table = std::make_unique<slide::SlideTable>();
    Window platform;
    static const std::uint32_t kKeys[] = {27, 33, 34, 35, 36, 38, 40, 112, 13};
    static const std::uint32_t kCommands[] = {slide::kSlmGetPos,   slide::kSlmSetRange,  slide::kSlmSetPos,
                                              slide::kSlmGetRange, slide::kSlmIdentify,  slide::kSlmActivate,
                                              slide::kSlmInactivate};
    while (!in.Done()) {
        const std::uint8_t op = in.Byte();
        const slide::SlideWindow window = 1 + in.Byte() % 24; // more windows than the table holds
        slide::SlideEntry* e = table->Find(window);
        bool settles = false; // a key or a drag that must leave the value in range
        switch (op % 8) {
        case 0:
            if (!e)
                platform.Carry(slide::Create(*table, window), nullptr);
            break;
        case 1:
            if (e)
                platform.Carry(slide::Destroyed(*table, window), nullptr);
            break;
        case 2: {
            const std::uint8_t k = in.Byte();
            const std::uint32_t code = k < 0xE0 ? kKeys[k % 9] : k;
            platform.destroyed = false;
            settles = e && e->active && !(op & 0x80) && code != 27 && code != 13 && code < 0xE0;
            if (!e) // the window sends a slide without an entry to the default
                break;
            if (op & 0x80)
                platform.Carry(slide::KeyUp(*e, code), e);
            else
                platform.Carry(slide::KeyDown(*e, code), e);
            if (platform.destroyed)
                platform.Carry(slide::Destroyed(*table, window), nullptr);
            break;
        }
        case 3:
        {
            platform.minimized = op & 0x80;
            const auto x = static_cast<std::int16_t>(in.U16());
            const auto y = static_cast<std::int16_t>(in.U16());
            if (e)
                platform.Carry(slide::ButtonDown(*e, platform.minimized, x, y), e);
            break;
        }
        case 4:
            settles = e && e->active && e->held && (op & 0x80);
        {
            in.U16(); // x: the rules read only y
            const auto y = static_cast<std::int16_t>(in.U16());
            if (e)
                platform.Carry(slide::MouseMove(*e, op & 0x80, y), e);
            break;
        }
        case 5:
            if (e)
                platform.Carry(slide::ButtonUp(*e, platform.capture), e);
            break;
        case 6: {
            const std::uint8_t c = in.Byte();
            const std::uint32_t code = c < 0xF0 ? kCommands[c % 7] : 1200u + c % 16;
            const std::uint32_t lParam = in.U32();
            const auto low = static_cast<std::uint16_t>(lParam & 0xFFFF);
            const auto high = static_cast<std::uint16_t>(lParam >> 16);
            if (!e) // answered by the window: the identity, or 0
                break;
            // As the window dispatches a command.
            switch (code) {
            case slide::kSlmGetPos: slide::Position(*e); break;
            case slide::kSlmSetRange: slide::SetRange(*e, low, high); break;
            case slide::kSlmSetPos:
                if (low)
                    platform.Carry(slide::BeginRedraw(*e), e);
                platform.Carry(slide::SetPosition(*e, high, low != 0), e);
                break;
            case slide::kSlmGetRange: slide::PackedRange(*e); break;
            case slide::kSlmActivate: platform.Carry(slide::Activate(*e), e); break;
            case slide::kSlmInactivate: platform.Carry(slide::Inactivate(*e), e); break;
            default: break;
            }
            break;
        }
        case 7:
            if (e)
                platform.Carry(slide::Paint(*e), e);
            break;
        }
        // A slide whose range is in order shows a value inside it after a
        // navigation key or a drag step.
        if (settles && e->minimum <= e->maximum)
            FUZZ_CHECK(e->value >= e->minimum && e->value <= e->maximum);
    }
    return 0;
}
