// The bitmap button's rules over an arbitrary creation record and message
// sequence: presses, releases, moves and configuration with any name text.
#include <memory>

#include "controls/model/button_model.h"
#include "fuzz_bytes.h"

namespace {

namespace button = kwil::controls::button;

void CheckNames(const std::uint8_t* record)
{
    for (int offset : {button::kUpNameOffset, button::kDownNameOffset, button::kDisabledNameOffset})
        FUZZ_CHECK(strnlen(button::Name(record, offset), button::kNameSize) < button::kNameSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    // The creator's record exactly as long as it is, names unterminated.
    std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[button::kRecordSize]);
    in.Fill(record.get(), button::kRecordSize);
    button::Adopt(record.get());
    FUZZ_CHECK(button::State(record.get()) == button::kUp);
    CheckNames(record.get());
    while (!in.Done()) {
        const std::uint8_t op = in.Byte();
        std::uint8_t* r = record.get();
        switch (op % 5) {
        case 0:
            button::Press(r);
            break;
        case 1:
            button::Release(r, op & 0x80);
            break;
        case 2:
            button::Move(r, in.U32(), op & 0x80);
            break;
        case 3: {
            const std::string name = in.Text();
            const std::uint32_t code = 10 + in.Byte() % 12;
            button::Configure(r, code, op & 0x80 ? nullptr : name.c_str(), in.I32());
            break;
        }
        case 4:
            button::Inside(in.I32(), in.I32(), in.I32(), in.I32());
            break;
        }
        button::PictureFor(r);
        CheckNames(r);
    }
    return 0;
}
