/*
 * Checks a button's state record without any window: how presses, releases and pointer moves
 * change it, which picture it selects, and how configuration codes alter it. Each test builds its
 * own Record and hands the raw bytes to the model's functions, so nothing carries over between
 * tests. Apply turns the model's separate outcome types into one word, which lets a single table
 * cover all three kinds of event. The remaining checks read back the state, picture or names after
 * each call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/model/button_model.h"

using namespace kwil::controls::button;

namespace {

// Zeroed bytes leave the three names empty, but a zero state is not kUp, so the constructor sets
// the state explicitly.
struct Record {
    uint8_t bytes[kRecordSize] = {};
    explicit Record(int32_t state = kUp) { SetState(bytes, state); }
};

enum Event { PressEv, ReleaseIn, ReleaseOut, MoveIn, MoveOut, MoveInNoFlag };

struct Transition {
    int32_t from;
    Event event;
    int32_t to;
    const char* output;  // "", "repaint", "repaint now", "click", "beep", "default"
};

// Only the strongest outcome is reported: a beep hides a repaint, and a click hides an immediate
// repaint.
std::string Apply(uint8_t* r, Event e)
{
    switch (e) {
    case PressEv: {
        PressOutcome o = Press(r);
        return o.beep ? "beep" : o.repaint ? "repaint" : "";
    }
    case ReleaseIn: case ReleaseOut: {
        ReleaseOutcome o = Release(r, e == ReleaseIn);
        return o.click ? "click" : o.repaintNow ? "repaint now" : "";
    }
    case MoveIn: case MoveOut: case MoveInNoFlag: {
        // MoveInNoFlag counts as inside as well; it differs from MoveIn only in the missing button
        // flag.
        MoveOutcome o = Move(r, e == MoveInNoFlag ? 0 : 0x0001 /* MK_LBUTTON */, e != MoveOut);
        return o == MoveOutcome::Changed ? "repaint" : o == MoveOutcome::Default ? "default" : "";
    }
    }
    // Matches no output in the table, so an event without a case would fail its row.
    return "?";
}

// Rows are independent, each starting from a fresh record. For example, a move inside with the
// button flag set takes kUp to kDown and asks for a repaint, while the same move without the flag
// leaves kUp and reports "default".
const Transition kTransitions[] = {
    {kUp, PressEv, kDown, "repaint"},
    {kUp, MoveIn, kDown, "repaint"},
    {kUp, MoveOut, kUp, ""},
    {kUp, MoveInNoFlag, kUp, "default"},
    {kUp, ReleaseIn, kUp, ""},           // no press reached the button: nothing
    {kDown, MoveOut, kUp, "repaint"},
    {kDown, MoveIn, kDown, ""},
    {kDown, ReleaseIn, kUp, "click"},
    {kDown, ReleaseOut, kUp, "repaint now"},
    {kDown, PressEv, kDown, "repaint"},
    {kDisabled, PressEv, kDisabled, "beep"},
    {kDisabled, MoveIn, kDisabled, ""},
    {kDisabled, MoveOut, kDisabled, ""},
    {kDisabled, ReleaseIn, kDisabled, ""},
    {7, PressEv, kDown, "repaint"},        // any other value presses without a beep
    {7, MoveIn, 7, ""},
    {0, PressEv, kDown, "repaint"},
};

TEST(ButtonStates, Transitions)
{
    for (const Transition& t : kTransitions) {
        Record r(t.from);
        // Apply changes the record, so it has to run before the state is compared.
        const std::string out = Apply(r.bytes, t.event);
        EXPECT_EQ(State(r.bytes), t.to) << "from " << t.from << " event " << t.event;
        EXPECT_EQ(out, t.output) << "from " << t.from << " event " << t.event;
    }
}

TEST(ButtonStates, HeldButtonFollowsThePointer)
{
    // One record goes through the whole gesture, so each step depends on the state left by the one
    // before.
    Record r;
    Press(r.bytes);
    EXPECT_EQ(Apply(r.bytes, MoveOut), "repaint");
    EXPECT_EQ(PictureFor(r.bytes), Picture::Up);
    EXPECT_EQ(Apply(r.bytes, MoveIn), "repaint");
    EXPECT_EQ(PictureFor(r.bytes), Picture::Down);
    EXPECT_EQ(Apply(r.bytes, ReleaseIn), "click");
    EXPECT_EQ(PictureFor(r.bytes), Picture::Up);
}

TEST(ButtonStates, InsideCountsRightAndBottomEdges)
{
    EXPECT_TRUE(Inside(0, 0, 40, 20));
    // A 40 by 20 button accepts x from 0 to 40 and y from 0 to 20, both ends included.
    EXPECT_TRUE(Inside(40, 20, 40, 20));
    EXPECT_FALSE(Inside(41, 10, 40, 20));
    EXPECT_FALSE(Inside(10, 21, 40, 20));
    EXPECT_FALSE(Inside(-1, 10, 40, 20));
    EXPECT_FALSE(Inside(10, -1, 40, 20));
}

TEST(ButtonPictures, StateChoosesThePicture)
{
    Record r;
    EXPECT_EQ(PictureFor(r.bytes), Picture::Up);
    SetState(r.bytes, kDown);
    EXPECT_EQ(PictureFor(r.bytes), Picture::Down);
    // With no disabled name set, any state other than up or down falls back to the inverted up
    // picture.
    for (int32_t s : {kDisabled, 7, 0, -1}) {
        SetState(r.bytes, s);
        EXPECT_EQ(PictureFor(r.bytes), Picture::InvertedUp) << s;
    }
    // The loop left the state at -1, so this shows that the disabled picture is not reserved for
    // kDisabled.
    SetName(r.bytes, kDisabledNameOffset, "GREY");
    EXPECT_EQ(PictureFor(r.bytes), Picture::Disabled);
}

TEST(ButtonConfigure, Codes)
{
    Record r;
    EXPECT_EQ(Configure(r.bytes, kCodeUpBitmap, "UP", 0), 1);
    EXPECT_EQ(Configure(r.bytes, kCodeDownBitmap, "DOWN", 0), 1);
    EXPECT_EQ(Configure(r.bytes, kCodeDisabledBitmap, "OFF", 0), 1);
    EXPECT_STREQ(Name(r.bytes, kUpNameOffset), "UP");
    EXPECT_STREQ(Name(r.bytes, kDownNameOffset), "DOWN");
    EXPECT_STREQ(Name(r.bytes, kDisabledNameOffset), "OFF");
    // A null name is refused with 0, and the up name stored earlier stays.
    for (uint32_t code : {kCodeUpBitmap, kCodeDownBitmap, kCodeDisabledBitmap})
        EXPECT_EQ(Configure(r.bytes, code, nullptr, 0), 0);
    EXPECT_STREQ(Name(r.bytes, kUpNameOffset), "UP");
    EXPECT_EQ(Configure(r.bytes, kCodeDisable, nullptr, 0), 1);
    EXPECT_EQ(State(r.bytes), kDisabled);
    // The value is stored as given, even one that is not a named state.
    EXPECT_EQ(Configure(r.bytes, kCodeSetState, nullptr, 7), 1);
    EXPECT_EQ(State(r.bytes), 7);
    EXPECT_EQ(Configure(r.bytes, kCodeSetState, nullptr, kUp), 1);
    EXPECT_EQ(State(r.bytes), kUp);
    // The snapshot follows the last accepted change; unknown codes must then leave every byte as
    // it was, despite the non-empty arguments.
    uint8_t before[kRecordSize];
    std::memcpy(before, r.bytes, kRecordSize);
    for (uint32_t code : {0u, 13u, 19u, 22u, 0xFFFFFFFFu})
        EXPECT_EQ(Configure(r.bytes, code, "X", 9), 0);
    EXPECT_EQ(std::memcmp(before, r.bytes, kRecordSize), 0);
}

TEST(ButtonConfigure, LongNamesAreCutToTheirField)
{
    Record r;
    std::memset(r.bytes + kDownNameOffset, 'D', kNameSize);  // the neighbour field
    Configure(r.bytes, kCodeUpBitmap, "ABCDEFGHIJKLMNO", 0);  // 15: kept
    EXPECT_STREQ(Name(r.bytes, kUpNameOffset), "ABCDEFGHIJKLMNO");
    // 21 characters are cut to 15 plus the terminator, and the first 'D' behind them must survive.
    Configure(r.bytes, kCodeUpBitmap, "ABCDEFGHIJKLMNOPQRSTU", 0);
    EXPECT_STREQ(Name(r.bytes, kUpNameOffset), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(r.bytes[kDownNameOffset], 'D');
    Configure(r.bytes, kCodeDisabledBitmap, "0123456789ABCDEFG", 0);  // the last field
    EXPECT_STREQ(Name(r.bytes, kDisabledNameOffset), "0123456789ABCDE");
}

TEST(ButtonConfigure, AdoptStartsUpAndEndsEveryName)
{
    Record r(kDisabled);
    // One fill covers all three names, which relies on the fields lying side by side from the up
    // name on. Adopt must end each one, leaving 15 characters, before Name can be read as text.
    std::memset(r.bytes + kUpNameOffset, 'N', 3 * kNameSize);  // no terminators at all
    Adopt(r.bytes);
    EXPECT_EQ(State(r.bytes), kUp);
    for (int off : {kUpNameOffset, kDownNameOffset, kDisabledNameOffset})
        EXPECT_EQ(std::string(Name(r.bytes, off)), std::string(15, 'N'));
}

} // namespace
