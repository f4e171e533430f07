// The tool windows' screen rule over any remembered place and any screen: a
// place is kept exactly when it leaves the window in reach, a rewritten one
// is the centred 200 x 200 place, and on any real screen that place is kept.
#include <cstdint>

#include "fuzz_bytes.h"
#include "settings/model/keep_on_screen.h"

namespace place = kwil::settings::place;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    place::Place p{in.I32(), in.I32(), in.I32(), in.I32()};
    const std::int32_t w = in.I32(), h = in.I32();
    const place::Place before = p;
    const std::int64_t l = p.left, t = p.top, pw = p.width, ph = p.height;
    const bool inReach = l - 5 < w && t + 5 < h && l + pw - 5 > 0 && t + ph - 5 > 50;
    const bool rewrote = place::KeepOnScreen(p, w, h);
    FUZZ_CHECK(rewrote == !inReach);
    if (!rewrote) {
        FUZZ_CHECK(p.left == before.left && p.top == before.top && p.width == before.width &&
                   p.height == before.height);
        return 0;
    }
    FUZZ_CHECK(p.width == 200 && p.height == 200);
    // Half the screen less 100, truncated toward zero.
    const double left = w / 2.0 - 100, top = h / 2.0 - 100;
    FUZZ_CHECK(p.left - left < 1 && left - p.left < 1 && (p.left == 0 || (p.left < 0) == (left < 0)));
    FUZZ_CHECK(p.top - top < 1 && top - p.top < 1 && (p.top == 0 || (p.top < 0) == (top < 0)));
    if (w >= 0 && h >= 0)
        FUZZ_CHECK(!place::KeepOnScreen(p, w, h));
    return 0;
}
