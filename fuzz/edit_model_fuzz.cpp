// The KWILEDIT field's rules over arbitrary message sequences: keys with the
// Insert toggle either way, texts set and read into buffers of every size,
// and mouse presses, drags and releases anywhere, with character widths
// from the input.
#include <memory>

#include "controls/model/edit_model.h"
#include "fuzz_bytes.h"

namespace {

using kwil::controls::edit::EditFieldState;

void CheckField(const EditFieldState& f)
{
    const int length = kwil::controls::edit::Length(f);
    FUZZ_CHECK(length <= kwil::controls::edit::kMaxLength && f.text[length] == '\0');
    FUZZ_CHECK(f.caret >= 1 && f.caret <= length + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    std::uint8_t widths[256];
    const std::uint8_t widthSeed = in.Byte();
    for (int c = 0; c < 256; ++c)
        widths[c] = static_cast<std::uint8_t>((c * (widthSeed | 1)) % 17);
    const kwil::controls::edit::CharWidth width = [&](unsigned char c) { return widths[c]; };

    auto field = std::make_unique<EditFieldState>();
    kwil::controls::edit::Reset(*field);
    field->controlId = 7;
    bool focused = true;
    while (!in.Done()) {
        EditFieldState& f = *field;
        const std::uint8_t op = in.Byte();
        switch (op % 8) {
        case 0: // a key: the ones with rules of their own, or any code
            kwil::controls::edit::KeyDown(f, op & 0x80 ? in.U32() : in.Byte(), op & 0x40);
            break;
        case 1: {
            std::string text = in.Text();
            if (op & 0x80)
                text.append(100 + in.Byte(), 'W'); // at and past the record's room
            const EditFieldState before = f;
            const int n = kwil::controls::edit::SetText(f, text.c_str());
            if (n < 0)
                FUZZ_CHECK(std::memcmp(&before, &f, sizeof f) == 0);
            else
                FUZZ_CHECK(n == static_cast<int>(text.size()) || text.find('\0') != std::string::npos);
            break;
        }
        case 2: {
            const int room = in.Byte() % 140;
            std::unique_ptr<char[]> buffer(new char[room ? room : 1]);
            const int n = kwil::controls::edit::GetText(f, room ? buffer.get() : nullptr, room);
            FUZZ_CHECK(n >= 0 && (room == 0 ? n == 0 : n < room && buffer[n] == '\0'));
            break;
        }
        case 3:
            kwil::controls::edit::MouseDown(f, focused, static_cast<std::int16_t>(in.U16()), width);
            break;
        case 4:
            kwil::controls::edit::MouseMove(f, op & 0x80, static_cast<std::int16_t>(in.U16()), width);
            break;
        case 5:
            kwil::controls::edit::MouseUp(f, static_cast<std::int16_t>(in.U16()), width);
            break;
        case 6:
            focused = op & 0x80;
            break;
        case 7:
            kwil::controls::edit::CaretX(f, width);
            kwil::controls::edit::BoundaryX(f, in.I32(), width);
            kwil::controls::edit::HitIndex(f, in.I32(), width);
            break;
        }
        CheckField(f);
    }
    return 0;
}
