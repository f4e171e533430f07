/*
 * Plays keys and mouse events into a one-line text field without any window and compares the text,
 * the caret and the notifications that result. A table of cases runs through Play, which feeds the
 * steps in order to one shared state; separate tests cover the full field, copying text in and
 * out, pixel positions and mouse rules. The caret counts from 1 and stands at length + 1 behind
 * the last character. After a drag to the right the selection is characters anchor + 1 to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/model/edit_model.h"

using namespace kwil::controls::edit;

namespace {

// Every character 10 pixels wide: character k spans x (10(k-1), 10k].
int Ten(unsigned char) { return 10; }

// The value is a key code for KeyDown and an x position in pixels for the three mouse kinds.
struct Step {
    enum Kind { KeyDown, Down, Move, Up } kind;
    int32_t value;
};
// The cast is needed because braces refuse a narrowing conversion from unsigned to signed; Play
// casts back and gets the same code.
Step K(uint32_t key) { return {Step::KeyDown, static_cast<int32_t>(key)}; }
Step Press(int32_t x) { return {Step::Down, x}; }
Step Drag(int32_t x) { return {Step::Move, x}; }
Step Release(int32_t x) { return {Step::Up, x}; }

// A null start and an empty one differ: null leaves the field as Reset made it, without a call of
// SetText.
struct Case {
    const char* name;
    const char* start;  // set with SetText (caret at the end); null: a new field
    bool insert;
    std::vector<Step> steps;
    const char* text;
    int32_t caret;
    const char* notes;  // one letter per notification: S sent, P posted
};

// Changes the caller's field, so the caller can check text and caret afterwards. Only key steps
// can add a letter; a key that notifies nobody adds none, so silent keys give an empty string. The
// true passed to the mouse calls means focused for MouseDown and button held for MouseMove.
std::string Play(EditFieldState& f, const Case& c)
{
    std::string notes;
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::KeyDown: {
            const KeyOutcome out = KeyDown(f, static_cast<uint32_t>(s.value), c.insert);
            if (out.notify == Notify::Send) notes += 'S';
            if (out.notify == Notify::Post) notes += 'P';
            break;
        }
        case Step::Down: MouseDown(f, true, s.value, Ten); break;
        case Step::Move: MouseMove(f, true, s.value, Ten); break;
        case Step::Up: MouseUp(f, s.value, Ten); break;
        }
    }
    return notes;
}

// With insert off a character goes to the end wherever the caret is: Home, then R, turns PQ into
// PQR. Press(15) hits character 2 and sets anchor 1, Drag(35) sets end 4, so Q, R and S are
// selected; typing x then gives PXT with insert on and PTX with it off. Dragging back from the end
// to x = 15 keeps Q, but dragging back onto the first character takes that one too. Delete after
// the press at 25 leaves the caret at 3, while Backspace after the press at 35 moves it from 4 to
// 1.
const std::vector<Case> kCases = {
    {"letter key", nullptr, false, {K('A')}, "A", 2, "P"},
    {"keypad 1 code is a", nullptr, false, {K(0x61)}, "A", 2, "P"},
    {"F2 code is q", nullptr, false, {K(0x71)}, "Q", 2, "P"},
    {"minus key", nullptr, false, {K(189)}, "-", 2, "P"},
    {"digit", nullptr, false, {K('1')}, "1", 2, "P"},
    {"high code kept", nullptr, false, {K(0xE9)}, "\xE9", 2, "P"},
    {"tab changes nothing", nullptr, false, {K(9)}, "", 1, "P"},
    // A code whose low byte is 0 stores no zero byte, which would cut the text.
    {"code 256 inserts nothing", "PQ", true, {K(kHome), K(0x100)}, "PQ", 1, "P"},
    {"code 0x3200 appends nothing", "PQ", false, {K(0x3200)}, "PQ", 3, "P"},
    {"code 512 keeps the selection's text", "PQRST", false, {Press(15), Drag(35), Release(35), K(0x200)}, "PQRST", 2, "P"},
    {"shift key posts", "PQ", false, {K(16)}, "PQ", 3, "P"},
    {"append from start", "PQ", false, {K(kHome), K('R')}, "PQR", 4, "P"},
    {"insert at start", "PQ", true, {K(kHome), K('R')}, "RPQ", 2, "P"},
    {"insert in middle", "PQ", true, {K(kLeft), K('r')}, "PRQ", 3, "P"},
    {"backspace at start", "PQ", false, {K(kHome), K(kBackspace)}, "PQ", 1, "P"},
    {"delete at end", "PQ", false, {K(kDelete)}, "PQ", 3, "S"},
    {"backspace after set text", "PQR", false, {K(kBackspace)}, "PQ", 3, "P"},
    {"delete at caret", "PQR", false, {K(kHome), K(kDelete)}, "QR", 1, "S"},
    {"new field backspace", nullptr, false, {K(kBackspace)}, "", 1, "P"},
    {"new field delete", nullptr, false, {K(kDelete)}, "", 1, "S"},
    {"new field typing", nullptr, false, {K('A'), K('B'), K(kBackspace), K('C')}, "AC", 3, "PPPP"},
    {"sent keys change nothing", "PQ", false,
     {K(kPageUp), K(kPageDown), K(kUp), K(kDown), K(kF1)}, "PQ", 3, "SSSSS"},
    {"moving keys are silent", "PQ", false, {K(kHome), K(kRight), K(kEnd), K(kLeft), K(kInsert)}, "PQ", 2, ""},
    {"left stops at start", "PQ", false, {K(kHome), K(kLeft)}, "PQ", 1, ""},
    {"right stops at end", "PQ", false, {K(kRight)}, "PQ", 3, ""},
    {"drag then type, insert on", "PQRST", true, {Press(15), Drag(35), Release(35), K('x')}, "PXT", 3, "P"},
    {"drag then type, insert off", "PQRST", false, {Press(15), Drag(35), Release(35), K('x')}, "PTX", 4, "P"},
    {"drag then backspace", "PQRST", false, {Press(15), Drag(35), Release(35), K(kBackspace)}, "PT", 2, "P"},
    {"drag then delete", "PQRST", false, {Press(15), Drag(35), Release(35), K(kDelete)}, "PT", 2, "S"},
    {"press alone then delete", "PQRST", false, {Press(15), Release(15), K(kDelete)}, "PRST", 2, "S"},
    {"press alone then type", "PQRST", true, {Press(15), Release(15), K('x')}, "PXQRST", 3, "P"},
    {"drag out to the left", "PQRST", false, {Press(25), Drag(-40), Release(-40), K(kDelete)}, "RST", 3, "S"},
    {"drag onto first char", "PQRST", false, {Press(35), Drag(5), Release(5), K(kBackspace)}, "ST", 1, "P"},
    {"left drops the selection", "PQRST", false, {Press(15), Drag(35), K(kLeft), K(kDelete)}, "QRST", 1, "S"},
    {"right drops the selection", "PQRST", false, {Press(15), Drag(35), K(kRight), K(kDelete)}, "PQST", 3, "S"},
    // A press past the end and a move there make an empty selection at
    // length + 1; the caret stays at the end of the text.
    {"empty selection past the end", "PQR", true, {Press(100), Drag(100), K('x')}, "PQRX", 5, "P"},
    {"delete of a selection behind the caret", "PQRST", false,
     {Press(100), Drag(15), Release(15), K(kDelete), K('x')}, "PQX", 4, "SP"},
    // The removal leaves the caret at the new end, so Backspace then acts.
    {"backspace after deleting a selection behind the caret", "PQRST", false,
     {Press(100), Drag(15), Release(15), K(kDelete), K(kBackspace)}, "P", 2, "SP"},
};

} // namespace

class EditSequence : public ::testing::TestWithParam<Case> {};

TEST_P(EditSequence, TextCaretAndNotifications)
{
    const Case& c = GetParam();
    EditFieldState f;
    Reset(f);
    if (c.start) {
        // A start text that was refused would make the checks below meaningless, so the case stops
        // here.
        ASSERT_EQ(SetText(f, c.start), static_cast<int>(std::string(c.start).size()));
    }
    const std::string notes = Play(f, c);
    EXPECT_STREQ(f.text, c.text);
    EXPECT_EQ(f.caret, c.caret);
    EXPECT_EQ(notes, c.notes);
}

// Test names may hold only letters, digits and underscores and must be unique, so "letter key"
// becomes letter_key. Two case names that differ only in punctuation or blanks would collide.
INSTANTIATE_TEST_SUITE_P(Keys, EditSequence, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // isalnum is undefined for negative values, which a plain char can
                             // hold; hence the cast.
                             for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(EditFieldState, FullTextRefusesACharacterAndBeeps)
{
    EditFieldState f;
    Reset(f);
    const std::string full(kMaxLength, 'A');
    ASSERT_EQ(SetText(f, full.c_str()), 127);
    // The refused key changes nothing, so the second pass starts from the same full field. The
    // notification is posted even though no character was taken.
    for (bool insert : {false, true}) {
        KeyOutcome out = KeyDown(f, 'B', insert);
        EXPECT_TRUE(out.beep);
        EXPECT_EQ(out.notify, Notify::Post);
        EXPECT_EQ(std::string(f.text), full);
        EXPECT_EQ(f.caret, 128);
        EXPECT_EQ(f.text[kTextSize - 1], '\0');
    }
    // A selection makes room: the character replaces it.
    MouseDown(f, true, 15, Ten);
    MouseMove(f, true, 25, Ten);
    KeyOutcome out = KeyDown(f, 'B', true);
    EXPECT_FALSE(out.beep);
    // The press sets anchor 1 and the move sets end 3, so two characters go and one comes: 127 - 2
    // + 1 = 126.
    EXPECT_EQ(Length(f), 126);
    EXPECT_EQ(f.text[1], 'B');
}

TEST(EditFieldState, SetTextAndGetText)
{
    EditFieldState f;
    Reset(f);
    EXPECT_EQ(SetText(f, "PQRST"), 5);
    EXPECT_EQ(f.caret, 6);
    char buf[8] = "zzzzzzz";
    // The size includes the terminator, so 3 leaves room for two characters.
    EXPECT_EQ(GetText(f, buf, 3), 2);
    EXPECT_STREQ(buf, "PQ");
    // With size 0 not even a terminator is written; the buffer still holds PQ from the call
    // before.
    EXPECT_EQ(GetText(f, buf, 0), 0);
    EXPECT_STREQ(buf, "PQ");
    EXPECT_EQ(GetText(f, buf, 8), 5);
    EXPECT_STREQ(buf, "PQRST");

    const std::string s127(127, 'x'), s128(128, 'y');
    // A text of 128 characters is refused whole, not cut to 127, and the old text and caret stay.
    // Null is refused the same way, while an empty string is a valid text that clears the field.
    EXPECT_EQ(SetText(f, s128.c_str()), -1);
    EXPECT_STREQ(f.text, "PQRST");
    EXPECT_EQ(SetText(f, nullptr), -1);
    EXPECT_STREQ(f.text, "PQRST");
    EXPECT_EQ(f.caret, 6);
    EXPECT_EQ(SetText(f, s127.c_str()), 127);
    EXPECT_EQ(f.caret, 128);
    EXPECT_EQ(SetText(f, ""), 0);
    EXPECT_STREQ(f.text, "");
    EXPECT_EQ(f.caret, 1);
}

TEST(EditFieldState, SetTextKeepsTheSelection)
{
    EditFieldState f;
    Reset(f);
    SetText(f, "PQRST");
    MouseDown(f, true, 15, Ten);
    MouseMove(f, true, 35, Ten);
    SetText(f, "AB");
    // The numbers stay as the drag left them although AB has only two characters, so anchor and
    // end can lie past the end of the text after a SetText.
    EXPECT_EQ(f.anchor, 1);
    EXPECT_EQ(f.end, 4);
}

TEST(EditFieldState, HitIndexAndPixels)
{
    // Widths 7, 3, 7: right edges at 7, 10, 17.
    const CharWidth width = [](unsigned char c) { return c == 'I' ? 3 : 7; };
    EditFieldState f;
    Reset(f);
    EXPECT_EQ(HitIndex(f, 50, width), 1);  // empty text
    SetText(f, "AIB");
    // The right edge belongs to its character: x = 7 still hits the first one and x = 8 the
    // second. Left of the text gives 1, and right of it gives length + 1, here 4.
    const struct { int32_t x, k; } hits[] = {{-5, 1}, {0, 1}, {7, 1}, {8, 2}, {10, 2}, {11, 3}, {17, 3}, {18, 4}};
    for (auto h : hits) EXPECT_EQ(HitIndex(f, h.x, width), h.k) << "x=" << h.x;
    // The sum of the first n widths, with n held between 0 and the length: 2 gives 7 + 3 = 10, and
    // both 3 and 4 give 17.
    const struct { int32_t n; int x; } xs[] = {{-1, 0}, {0, 0}, {1, 7}, {2, 10}, {3, 17}, {4, 17}};
    for (auto b : xs) EXPECT_EQ(BoundaryX(f, b.n, width), b.x) << "n=" << b.n;
    EXPECT_EQ(CaretX(f, width), 17);
    // Half of what the caret height leaves free: (20 - 13) / 2 = 3.5, cut to 3.
    EXPECT_EQ(CaretY(20, 13), 3);
    EXPECT_EQ(CaretY(10, 13), -1);  // truncated toward zero
}

// The calls build on one another: each starts from the caret, anchor and end that the ones before
// it left, so their order matters.
TEST(EditFieldState, MouseRules)
{
    EditFieldState f;
    Reset(f);
    SetText(f, "PQRST");
    // An unfocused field only drops the selection; the caret stays.
    f.anchor = 1; f.end = 3;
    EXPECT_FALSE(MouseDown(f, false, 15, Ten));
    EXPECT_EQ(f.caret, 6);
    EXPECT_EQ(f.anchor, kNone);
    EXPECT_EQ(f.end, kNone);
    EXPECT_FALSE(MouseMove(f, true, 15, Ten));  // no anchor: nothing
    EXPECT_TRUE(MouseDown(f, true, 15, Ten));
    EXPECT_EQ(f.caret, 2);
    EXPECT_EQ(f.anchor, 1);
    EXPECT_FALSE(MouseMove(f, false, 35, Ten)); // button not held
    EXPECT_EQ(f.end, kNone);
    // Without an end from an earlier move there is nothing to finish, and a plain click selects
    // nothing.
    EXPECT_FALSE(MouseUp(f, 35, Ten));          // anchor only
    EXPECT_TRUE(MouseMove(f, true, 35, Ten));
    EXPECT_EQ(f.end, 4);
    // x = 32 and x = 35 both lie in character 4, so end does not change and the result is false.
    EXPECT_FALSE(MouseMove(f, true, 32, Ten));  // same character
    EXPECT_TRUE(MouseUp(f, 45, Ten));
    EXPECT_EQ(f.end, 5);
    // Past the end of the text: caret and anchor at length + 1.
    EXPECT_TRUE(MouseDown(f, true, 200, Ten));
    EXPECT_EQ(f.caret, 6);
    EXPECT_EQ(f.anchor, 6);
}
