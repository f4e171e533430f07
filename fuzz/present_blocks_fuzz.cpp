// The presentation helpers' rules over any host records and names: a
// history title fits its 38-byte buffer exactly and names only what the
// record holds, an edit block gets its slots, name and code and nothing
// else, a raw line fits its 76 bytes, and the raw window's place follows
// the screen. Every buffer is a heap block of exactly its size, so a byte
// read or written past one is caught.
#include <cstring>
#include <memory>

#include "chain_input.h"
#include "fuzz_bytes.h"
#include "lists/model/record_chain.h"
#include "present/model/edit_blocks.h"
#include "present/model/history_title.h"
#include "present/model/raw_window.h"

namespace {

namespace present = kwil::present;

// Draws a record class and 80 record bytes, has the title composed into a pre-marked buffer, then
// judges the result by class: a class outside the three history ones must leave the buffer alone,
// and the others must give a fixed title or a prefixed name.
void Title(FuzzBytes& in)
{
    const std::uint8_t cls = in.Byte();
    // Mostly the history classes.
    const std::uint8_t recordClass = cls < 0xC0 ? std::uint8_t(present::kSystemHistoryClass + cls % 4) : cls;
    std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[80]);
    in.Fill(record.get(), 80);
    std::unique_ptr<char[]> out(new char[present::kHistoryTitleSize]);
    // The 0x55 marker is not zero, so a terminator found later must have been written by the
    // helper, and an untouched buffer can be told from a written one.
    std::memset(out.get(), 0x55, present::kHistoryTitleSize);
    const int n = present::ComposeHistoryTitle(recordClass, record.get(), out.get());
    const bool history = recordClass == present::kSystemHistoryClass ||
                         recordClass == present::kSystemHistoryClass2 || recordClass == present::kRecordHistoryClass;
    if (!history) {
        FUZZ_CHECK(n == 0);
        for (int i = 0; i < present::kHistoryTitleSize; ++i)
            FUZZ_CHECK(out[i] == 0x55);
        return;
    }
    // A length below the buffer size leaves room for the terminator, and the equal strlen rules
    // out a zero byte inside the title.
    FUZZ_CHECK(n >= 0 && n < present::kHistoryTitleSize && std::strlen(out.get()) == static_cast<std::size_t>(n));
    const std::string title(out.get());
    // The prefix is 12 characters long, which is also where the name is cut out below. Only the
    // system classes may do without it, by using one of three fixed titles.
    if (title.compare(0, 12, "HISTORY FOR ") != 0) {
        FUZZ_CHECK(recordClass != present::kRecordHistoryClass);
        FUZZ_CHECK(title == "SYSTEM HISTORY" || title == "LAST RUN SYSTEM HISTORY" ||
                   title == "AVERAGE SYSTEM HISTORY");
        return;
    }
    const std::string name = title.substr(12);
    const std::size_t max = recordClass == present::kRecordHistoryClass ? present::kRecordNameMax
                                                                         : present::kSystemNameMax;
    FUZZ_CHECK(name.size() <= max);
    // The name must match the record's leading name bytes; an empty name compares zero bytes and
    // passes.
    FUZZ_CHECK(std::memcmp(name.data(), record.get() + present::kHistoryName, name.size()) == 0);
}

// Fills a block through the helper and builds the expected block by hand beside it. Both start
// zeroed, so the comparison of the whole block at the end also catches a stray write between the
// expected fields.
void EditBlock(FuzzBytes& in)
{
    const present::EditBlockLayout& layout = in.Byte() & 1 ? present::kEditTask : present::kEditEvent;
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[layout.size]());
    std::unique_ptr<std::uint8_t[]> want(new std::uint8_t[layout.size]());
    if (in.Byte() & 1) {
        // A name of any length; one as long as the limit or longer has no terminator.
        const std::string typed = in.Text();
        std::unique_ptr<char[]> name(new char[typed.size() + 1]);
        std::memcpy(name.get(), typed.data(), typed.size());
        name[typed.size()] = '\0';
        // With a limit of 8, say, a 10-character text is passed as exactly 8 bytes with no
        // terminator, so a helper that looks for one past the limit leaves the heap block.
        const bool cut = typed.size() >= static_cast<std::size_t>(layout.nameMax);
        std::unique_ptr<char[]> exact;
        const char* given = name.get();
        if (cut) {
            exact.reset(new char[layout.nameMax]);
            std::memcpy(exact.get(), typed.data(), static_cast<std::size_t>(layout.nameMax));
            given = exact.get();
        }
        present::FillEditFromName(block.get(), layout, given);
        // Measured on the terminated copy, because the one handed over may have no terminator. A
        // zero byte inside the text ends the name early: "AB", zero, "CD" gives 2.
        const std::size_t n = std::min(std::strlen(name.get()), static_cast<std::size_t>(layout.nameMax));
        std::memcpy(want.get() + present::kEditName, typed.data(), n);
        kwil::lists::PutLe32(present::kEditFromName, want.get() + layout.codeAt);
    } else {
        FuzzChain chain;
        // The length given runs from the class byte through the end of the node's 80-byte record.
        chain.Read(in, 10, kwil::lists::kNodeRecordClass, kwil::lists::kNodeRecord + 80 - kwil::lists::kNodeRecordClass, 0);
        const int filled = present::FillEditFromList<FuzzNodeAccess>(block.get(), layout, chain.First());
        // A chain longer than the layout's slots is cut to the slots; a shorter one leaves the
        // remaining slots zero.
        FUZZ_CHECK(filled == static_cast<int>(std::min<std::size_t>(chain.Size(), layout.slots)));
        for (int i = 0; i < filled; ++i)
            std::memcpy(want.get() + i * present::kEditSlotSize, kwil::lists::NodeRecord(chain.At(i)->bytes.get()),
                        present::kEditSlotSize);
        kwil::lists::PutLe32(present::kEditFromList, want.get() + layout.codeAt);
        // Only the task layout has the extra slot. The deciding byte is drawn for that layout
        // alone, so the two layouts consume the input differently.
        if (&layout == &present::kEditTask && (in.Byte() & 1)) {
            std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[present::kEditSlotSize]);
            in.Fill(record.get(), present::kEditSlotSize);
            present::FillEditTaskExtra(block.get(), record.get());
            std::memcpy(want.get() + present::kEditTaskExtraSlot, record.get(), present::kEditSlotSize);
        }
    }
    FUZZ_CHECK(std::memcmp(block.get(), want.get(), static_cast<std::size_t>(layout.size)) == 0);
}

// Checks the text line taken from a record, then the window placement for arbitrary font and
// screen sizes.
void RawLine(FuzzBytes& in)
{
    std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[80]);
    in.Fill(record.get(), 80);
    std::unique_ptr<char[]> line(new char[present::kRawLineSize]);
    const int n = present::RawRecordLine(record.get(), line.get());
    FUZZ_CHECK(n >= 0 && n <= present::kRawLineMax && std::strlen(line.get()) == static_cast<std::size_t>(n));
    FUZZ_CHECK(std::memcmp(line.get(), record.get() + present::kRawLineFirst, static_cast<std::size_t>(n)) == 0);
    // A line shorter than the maximum must have stopped at a zero byte in the record, so text
    // cannot be dropped early.
    FUZZ_CHECK(n == present::kRawLineMax || record[present::kRawLineFirst + n] == 0);

    // What GDI can report of a font and a screen: 16-bit sizes.
    const int cw = in.U16() & 0x7FFF, ch = in.U16() & 0x7FFF, sw = in.U16(), sh = in.U16(), cap = in.U16() & 0x7FFF;
    const present::RawWindowRect r = present::RawWindowPlacement(cw, ch, sw, sh, cap);
    FUZZ_CHECK(r.width == 80 * cw && r.height == cap + 8 * ch);
    // The window is centred on 80 columns by 8 rows; the caption adds to the height but does not
    // shift the top. A 1024-wide screen with 8-wide characters gives 512 - 320 = 192. An odd width
    // of 1023 gives 191.5, and the tolerance accepts 191 or 192. A window larger than the screen
    // gets a negative corner.
    const double left = sw / 2.0 - 40.0 * cw, top = sh / 2.0 - 4.0 * ch;
    FUZZ_CHECK(r.left - left < 1 && left - r.left < 1 && r.top - top < 1 && top - r.top < 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    // The first byte picks one helper per input, so 7 runs EditBlock, and the bytes after it feed
    // that helper alone.
    switch (in.Byte() % 3) {
    case 0: Title(in); break;
    case 1: EditBlock(in); break;
    case 2: RawLine(in); break;
    }
    return 0;
}
