// Filter files of any bytes, and names typed into the filter setup: the
// names read are at most ten of at most 16 characters with no ending byte;
// the check lists the same names and reports inside the file; a file written
// from any list reads back as that list's names; a typed name once cleaned
// stays as it is; the change rule holds for every kind of old file.
#include <cstring>

#include "fuzz_bytes.h"
#include "settings/model/filter_check.h"
#include "settings/model/filter_file.h"

namespace {

namespace filters = kwil::settings::filters;

bool CleanName(const std::string& name)
{
    if (name.size() > static_cast<std::size_t>(filters::kNameSize))
        return false;
    for (char c : name)
        if (filters::EndsName(c))
            return false;
    return true;
}

// What the list keeps of an item once written: cut at its first ending byte
// and to 16 characters; an item that starts with one is dropped.
std::vector<std::string> Kept(const std::vector<std::string>& items)
{
    std::vector<std::string> out;
    for (const std::string& item : items) {
        std::size_t n = 0;
        while (n < item.size() && n < static_cast<std::size_t>(filters::kNameSize) && !filters::EndsName(item[n]))
            ++n;
        if (n)
            out.push_back(item.substr(0, n));
    }
    if (out.size() > static_cast<std::size_t>(filters::kMaxNames))
        out.resize(filters::kMaxNames);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    const std::uint16_t cut = in.U16();
    std::vector<char> file(cut && cut < in.Left() ? cut : in.Left());
    if (!file.empty())
        in.Fill(file.data(), file.size());

    const std::vector<std::string> names = filters::ReadNames(file.data(), file.size());
    FUZZ_CHECK(names.size() == std::min<std::size_t>(file.size() / filters::kRecordSize, filters::kMaxNames));
    for (const std::string& n : names)
        FUZZ_CHECK(CleanName(n));

    kwil::core::FileProblems problems;
    FUZZ_CHECK(filters::CheckFilterFile(file.data(), file.size(), &problems) == names);
    for (const auto& p : problems)
        FUZZ_CHECK(p.offset <= file.size() && !p.field.empty() && !p.found.empty() && !p.expected.empty());
    // A file the setup itself wrote has nothing to report.
    const std::string rewritten = filters::WriteNames(names);
    kwil::core::FileProblems none;
    const std::vector<std::string> back = filters::CheckFilterFile(rewritten.data(), rewritten.size(), &none);
    FUZZ_CHECK(none.empty());
    FUZZ_CHECK(back == Kept(names));

    // The list the user edits: typed names, each cleaned as typed or not.
    std::vector<std::string> items;
    while (!in.Done() && items.size() < 14) {
        std::string typed = in.Text();
        if (in.Byte() & 1) {
            std::vector<char> text(typed.begin(), typed.end());
            text.push_back('\0');
            filters::CleanTypedName(text.data());
            const std::string clean(text.data());
            FUZZ_CHECK(clean.size() <= typed.size());
            for (char c : clean)
                FUZZ_CHECK(!filters::EndsName(c) && !(c >= 'a' && c <= 'z'));
            FUZZ_CHECK(!filters::CleanTypedName(text.data()));
            typed = clean;
        }
        items.push_back(typed);
    }
    const std::string written = filters::WriteNames(items);
    FUZZ_CHECK(written.size() % filters::kRecordSize == 0 &&
               written.size() <= static_cast<std::size_t>(filters::kMaxFileSize));
    FUZZ_CHECK(filters::ReadNames(written.data(), written.size()) == Kept(items));

    const std::string old(file.begin(), file.end());
    FUZZ_CHECK(filters::Changed(filters::Before::Missing, old, written));
    FUZZ_CHECK(!filters::Changed(filters::Before::Unreadable, old, written));
    FUZZ_CHECK(filters::Changed(filters::Before::Read, old, written) == (old != written));
    FUZZ_CHECK(!filters::Changed(filters::Before::Read, written, written));
    return 0;
}
