// ShowTemplateMessage as KWIL.DLL's client calls it, with the recording
// CORDEX.DLL beside it: which service it calls, with what.
#include <gtest/gtest.h>

#include <string>

#include "kwil.h"
#include "recording_cordex.h"

namespace {
// Drives ShowTemplateMessage and checks what reached the recording library: which service was
// chosen, the finished text and the numbers passed along. The fixture empties the record before
// each test, and tests that make several calls reset it between them, so the call of interest is
// at index 0. The language is state that outlasts a call, so it is put back to English after each
// test.
HWND const kOwner = reinterpret_cast<HWND>(0x1234);

class TemplateMessage : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = CordexRecording();
        ASSERT_NE(rec, nullptr) << "not the recording CORDEX.DLL";
        ResetCordexRecording();
    }
    void TearDown() override { SetLanguage(KWIL_ENGLISH); }
    CordexRecordingData* rec = nullptr;
};
} // namespace

TEST_F(TemplateMessage, FaceZeroGoesToMyMessageBox)
{
    // The extra value 77 is given although face zero has no use for it: the recorded call carries
    // only text and style.
    EXPECT_EQ(ShowTemplateMessage(kOwner, 4046, 3, 0, 77), 1);
    ASSERT_EQ(rec->count, 1);
    const CordexCall& call = rec->calls[0];
    EXPECT_EQ(call.function, kMyMessageBox);
    EXPECT_EQ(call.owner, kOwner);
    EXPECT_STREQ(call.text, "Print Aborted on copy 3");
    EXPECT_EQ(call.args[0], 0u); // the style is always 0
}

TEST_F(TemplateMessage, NonzeroFacePassesFaceAndExtraUnchanged)
{
    const DWORD faces[][2] = {{1, 0}, {2, 0xABCD1234}, {0xFFFFFFFF, 0xFFFFFFFF}};
    for (const auto& f : faces) {
        ResetCordexRecording();
        // The text argument travels as a pointer in a DWORD, which works only where pointers have
        // 32 bits.
        EXPECT_EQ(ShowTemplateMessage(kOwner, 354, reinterpret_cast<DWORD>("PAYROLL1"), f[0], f[1]), 1);
        ASSERT_EQ(rec->count, 1);
        const CordexCall& call = rec->calls[0];
        EXPECT_EQ(call.function, kPopMessageFace);
        EXPECT_EQ(call.owner, kOwner);
        EXPECT_STREQ(call.text, "Change specifics about TASK\r\nPAYROLL1");
        EXPECT_EQ(call.args[0], f[0]);
        EXPECT_EQ(call.args[1], f[1]);
    }
}

TEST_F(TemplateMessage, FrenchUsesTheFrenchTemplate)
{
    char expected[128];
    SetLanguage(KWIL_FRENCH);
    // The expected text comes from the catalog through GetTemplateMessage, so this test holds no
    // French wording of its own.
    ASSERT_EQ(GetTemplateMessage(nullptr, 4046, 3, expected), 1);
    EXPECT_EQ(ShowTemplateMessage(kOwner, 4046, 3, 0, 0), 1);
    ASSERT_EQ(rec->count, 1);
    EXPECT_STREQ(rec->calls[0].text, expected);
    SetLanguage(KWIL_ENGLISH);
    char english[128];
    GetTemplateMessage(nullptr, 4046, 3, english);
    // Without this check the test would also pass if both languages gave the same text.
    EXPECT_STRNE(expected, english);
}

TEST_F(TemplateMessage, NoTextOrUnknownLanguageShowsNothing)
{
    EXPECT_EQ(ShowTemplateMessage(kOwner, 1426, 0, 0, 0), 0); // a gap in the catalog
    EXPECT_EQ(ShowTemplateMessage(kOwner, 1426, 0, 2, 0), 0);
    // A language without a catalog; TearDown sets English again.
    SetLanguage(3);
    EXPECT_EQ(ShowTemplateMessage(kOwner, 4046, 3, 0, 0), 0);
    EXPECT_EQ(ShowTemplateMessage(kOwner, 4046, 3, 1, 0), 0);
    EXPECT_EQ(rec->count, 0);
}

TEST_F(TemplateMessage, LongMessageIsCutAt127InsideTheBlock)
{
    std::string name(200, 'T');
    EXPECT_EQ(ShowTemplateMessage(kOwner, 354, reinterpret_cast<DWORD>(name.c_str()), 2, 5), 1);
    ASSERT_EQ(rec->count, 1);
    const CordexCall& call = rec->calls[0];
    std::string full = "Change specifics about TASK\r\n" + name;
    EXPECT_EQ(call.textLength, 127);
    // The template part takes 29 characters, line break included, so 98 of the 200 letters remain.
    EXPECT_EQ(std::string(call.text), full.substr(0, 127));
    // The text lives in the 128-byte message block, terminator included.
    EXPECT_EQ(call.textBlock, 128u);

    // A template longer than the default load size arrives cut at 78.
    ResetCordexRecording();
    char whole[256];
    // Makes sure the template really is longer than 78, or the cut below would prove nothing.
    ASSERT_GT(MyLoadString(352, whole, sizeof whole), 100);
    EXPECT_EQ(ShowTemplateMessage(kOwner, 352, 0, 0, 0), 1);
    ASSERT_EQ(rec->count, 1);
    EXPECT_EQ(rec->calls[0].textLength, 78);
    EXPECT_EQ(std::string(rec->calls[0].text), std::string(whole).substr(0, 78));
}

TEST_F(TemplateMessage, PlaceholdersPastTheOneArgumentShowDefinedValues)
{
    // Only one argument is supplied: later number placeholders come out as 0 and later text as
    // empty. The French literal is split after \xE9 because the following e would be read as
    // another hex digit.
    const struct { int language; int id; DWORD argument; const char* text; } cases[] = {
        {KWIL_ENGLISH, 4009, 3, "TRANSACTION [ 3 of 0] logged at "},
        {KWIL_FRENCH, 4009, 3, "TRANSACTION [ 3 sur 0] enregistr\xE9" "e \xE0 "},
        {KWIL_ENGLISH, 606, reinterpret_cast<DWORD>("X.EL"), "CANNOT OPEN X.EL FOR READING REASON: "},
    };
    for (const auto& c : cases) {
        ResetCordexRecording();
        SetLanguage(c.language);
        EXPECT_EQ(ShowTemplateMessage(kOwner, c.id, c.argument, 0, 0), 1) << c.id;
        ASSERT_EQ(rec->count, 1);
        EXPECT_STREQ(rec->calls[0].text, c.text) << c.id;
    }
}
