// The slide's rules over arbitrary message sequences: slides created and
// destroyed, keys, presses, drags and releases anywhere, and every command
// with any argument, on one table with a platform that only records.
#include <memory>

#include "controls/model/slide_rules.h"
#include "fuzz_bytes.h"

namespace {

class RecordingPlatform : public slide::SlidePlatform {
public:
    void Draw(const slide::SlideEntry& e) override
    {
        char caption[16];
        slide::SlideCaption(e, caption, sizeof caption);
        FUZZ_CHECK(caption[0] != '\0');
    }
    void Beep() override {}
    void Invalidate(bool) override {}
    void UpdateNow() override {}
    void ShowPointer(bool) override {}
    void SetPointer(slide::SlideCursor) override {}
    void SendToParent(std::uint32_t, std::int32_t) override {}
    void PostToParent(std::uint32_t) override {}
    void Destroy() override { destroyed = true; }
    bool Minimized() override { return minimized; }
    void TakeFocusAndCapture() override { capture = true; }
    bool ReleaseHeldCapture() override
    {
        const bool had = capture;
        capture = false;
        return had;
    }
    bool destroyed = false;
    bool minimized = false;
    bool capture = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    auto table = std::make_unique<slide::SlideTable>();
    RecordingPlatform platform;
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
                slide::SlideCreate(*table, window, platform);
            break;
        case 1:
            if (e)
                slide::SlideDestroyed(*table, window, platform);
            break;
        case 2: {
            const std::uint8_t k = in.Byte();
            const std::uint32_t code = k < 0xE0 ? kKeys[k % 9] : k;
            platform.destroyed = false;
            settles = e && e->active && !(op & 0x80) && code != 27 && code != 13 && code < 0xE0;
            if (op & 0x80)
                slide::SlideKeyUp(e, code, platform);
            else
                slide::SlideKey(e, code, platform);
            if (platform.destroyed)
                slide::SlideDestroyed(*table, window, platform);
            break;
        }
        case 3:
            platform.minimized = op & 0x80;
            slide::SlideButtonDown(e, static_cast<std::int16_t>(in.U16()), static_cast<std::int16_t>(in.U16()),
                                   platform);
            break;
        case 4:
            settles = e && e->active && e->held && (op & 0x80);
            slide::SlideMouseMove(e, op & 0x80, static_cast<std::int16_t>(in.U16()),
                                  static_cast<std::int16_t>(in.U16()), platform);
            break;
        case 5:
            slide::SlideButtonUp(e, platform);
            break;
        case 6: {
            const std::uint8_t c = in.Byte();
            const std::uint32_t code = c < 0xF0 ? kCommands[c % 7] : 1200u + c % 16;
            slide::SlideCommand(e, code, in.U32(), platform);
            break;
        }
        case 7:
            slide::SlidePaint(e, platform);
            break;
        }
        // A slide whose range is in order shows a value inside it after a
        // navigation key or a drag step.
        if (settles && e->minimum <= e->maximum)
            FUZZ_CHECK(e->value >= e->minimum && e->value <= e->maximum);
    }
    return 0;
}
