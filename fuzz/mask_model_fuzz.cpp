// The masked-edit field's text model: any mask, then any sequence of typing,
// backspaces, clearing and values set from any text.
#include "fuzz_bytes.h"
#include "mask_model.h"

namespace {

// The shown text keeps the mask's literals in place and shows a digit or the
// unfilled mark in every slot.
void CheckText(const hostenv::MaskModel& m)
{
    const std::string shown = m.text('_');
    const std::string value = m.value();
    FUZZ_CHECK(shown.size() == m.length() && value.size() == m.length());
    for (std::size_t i = 0; i < m.length(); ++i) {
        if (m.isSlot(i)) {
            FUZZ_CHECK((shown[i] >= '0' && shown[i] <= '9') || shown[i] == '_');
            FUZZ_CHECK(value[i] == (shown[i] == '_' ? ' ' : shown[i]));
        } else {
            FUZZ_CHECK(shown[i] == m.mask()[i] && value[i] == m.mask()[i]);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    hostenv::MaskModel m(in.Text());
    std::size_t caret = in.Byte();
    while (!in.Done()) {
        const std::uint8_t op = in.Byte();
        switch (op % 5) {
        case 0: {
            const std::size_t before = caret;
            if (m.type(caret, static_cast<char>(in.Byte()))) {
                FUZZ_CHECK(caret <= m.length());
                FUZZ_CHECK(caret > 0 && m.isSlot(m.prevSlot(caret)));
            } else {
                FUZZ_CHECK(caret == before);
            }
            break;
        }
        case 1:
            if (m.backspace(caret))
                FUZZ_CHECK(m.isSlot(caret));
            break;
        case 2: {
            std::size_t from = in.Byte(), to = in.Byte();
            m.clear(from, to);
            break;
        }
        case 3: {
            m.setValue(in.Text());
            // A value read back sets the same value.
            const std::string value = m.value();
            m.setValue(value);
            FUZZ_CHECK(m.value() == value);
            break;
        }
        case 4:
            caret = in.Byte(); // a click anywhere, also past the text
            break;
        }
        CheckText(m);
    }
    return 0;
}
