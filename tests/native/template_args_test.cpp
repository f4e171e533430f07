#include <gtest/gtest.h>

#include <string>

#include "core/model/template_args.h"

using kwil::core::TemplateSlot;
using kwil::core::TemplateSlots;

namespace {
// One letter per slot: n number, c char, s text, w wide text.
std::string Slots(const char* format, int max = kwil::core::kMaxTemplateSlots)
{
    TemplateSlot slots[kwil::core::kMaxTemplateSlots];
    int n = TemplateSlots(format, slots, max);
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "ncsw"[static_cast<int>(slots[i])];
    return out;
}
} // namespace

TEST(TemplateSlots, EveryPlaceholderFormReadsItsSlots)
{
    const struct { const char* format; const char* slots; } cases[] = {
        {"READY", ""},
        {"", ""},
        {"Print Aborted on copy %d", "n"},
        {"CANNOT OPEN %s FOR WRITING REASON: %s", "ss"},
        {"TRANSACTION [ %d of %d] logged at %s", "nns"},
        {"%c%02d/%02d/%04d  %d:%02d %s", "cnnnnns"},
        {"NC%-35s%06d", "sn"},
        {"100%% done %u", "n"},         // "%%" reads nothing
        {"%%%d", "n"},
        {"%i %x %X %p", "nnnn"},
        {"%hd %ld %lu %hx", "nnnn"},
        {"%#x %-#08x %5.2d", "nnn"},
        {"%S %ls %ws %hS %hs %lS", "wwwssw"},
        {"%C %lc %hc", "ccc"},
        {"%I64d then %s", "nns"},       // a 64-bit number takes two slots
        {"50%", ""},                    // a '%' at the end reads nothing
        {"%q %s", "s"},                 // an unknown type reads nothing
        {"%-", ""},
        {"%08", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Slots(c.format), c.slots) << c.format;
}

TEST(TemplateSlots, CountIsCappedAndNullReadsNothing)
{
    EXPECT_EQ(Slots("%d%d%d%d", 3), "nnn");
    EXPECT_EQ(Slots("%d", 0), "");
    TemplateSlot slots[4];
    EXPECT_EQ(TemplateSlots(nullptr, slots, 4), 0);
    EXPECT_EQ(TemplateSlots("%d", nullptr, 4), 0);
    // A 78-character template of the densest kind stays within the maximum.
    std::string dense;
    while (dense.size() + 2 <= 78)
        dense += "%d";
    EXPECT_LE(Slots(dense.c_str()).size(), static_cast<size_t>(kwil::core::kMaxTemplateSlots));
    EXPECT_EQ(Slots(dense.c_str()).size(), 39u);
}
