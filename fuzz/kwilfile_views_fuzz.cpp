// kwilfile's views over any bytes, as every format and list kind, and as the
// format its name and content suggest: every record and problem lies inside
// the file, the view names the format it was asked for, and nothing shown
// holds a raw control byte (texts are escaped).
#include <string>
#include <vector>

#include "file_views.h"
#include "fuzz_bytes.h"

namespace {

using kwil::tools::Format;

const Format kFormats[] = {Format::Unknown, Format::El,      Format::Sort,  Format::Sr,
                           Format::Shistory, Format::Monitor, Format::Filter};
const char kKinds[] = {0, 'j', 'k', 'l', 'm', 't', 'x'};
const char* const kNames[] = {"LIST.EL", "SORT3", "SHISTORY.OLD", "dir\\shistory.old", "FILTERS", "sort", ""};

bool Printable(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

void CheckView(const kwil::tools::FileView& view, Format asked, std::size_t size)
{
    FUZZ_CHECK(view.format == asked);
    FUZZ_CHECK(asked == Format::Unknown || !view.summary.empty());
    FUZZ_CHECK(Printable(view.summary));
    for (const auto& section : view.sections) {
        FUZZ_CHECK(Printable(section.title));
        for (const auto& record : section.records) {
            FUZZ_CHECK(record.offset <= size);
            FUZZ_CHECK(Printable(record.what));
            for (const auto& field : record.fields)
                FUZZ_CHECK(Printable(field.name) && Printable(field.value));
        }
    }
    for (const auto& p : view.problems)
        FUZZ_CHECK(p.offset <= size && Printable(p.field) && Printable(p.found) && Printable(p.expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    const std::uint8_t how = in.Byte();
    std::vector<std::uint8_t> bytes(in.Left());
    if (!bytes.empty())
        in.Fill(bytes.data(), bytes.size());

    const Format format = kFormats[how % 7];
    const char kind = kKinds[(how / 7) % 7];
    CheckView(kwil::tools::ViewFile(format, bytes, kind), format, bytes.size());

    const Format recognised = kwil::tools::RecogniseFormat(kNames[(how / 49) % 7], bytes);
    if (recognised != format)
        CheckView(kwil::tools::ViewFile(recognised, bytes, 0), recognised, bytes.size());
    return 0;
}
