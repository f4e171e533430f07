/*
 * Drives the slide rules without a real window. Each rule call changes a SlideEntry and returns an
 * Outcome, which Recorder carries out in a fixed order and writes to a log, so the tests check
 * both the entry's state and the sequence of visible effects. Recorder also keeps the capture and
 * minimized state that the button rules take as input. Separate tests pin the drag arithmetic, on
 * x86 against the floating-point unit itself, and the twenty-entry table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#define SLIDE_HAVE_X87 1
#endif

#include "controls/model/slide_extended.h"
#include "controls/model/slide_rules.h"
#include "controls/model/slide_table.h"

using namespace kwil::controls::slide;
namespace slide = kwil::controls::slide;

namespace {

// Plays the window: carries out each outcome in the window's order and
// records what it did.
class Recorder {
public:
    std::vector<std::string> log;
    // Set by a test and never by Carry; capture below follows the outcomes, though a test may also
    // clear it.
    bool minimized = false;
    bool capture = false;

    // The order of these steps is the order the logs expect. A null entry is allowed for create
    // and destroy, but only while their outcomes ask for neither a pointer nor a draw, since both
    // read the entry. The outcome is handed back so that a test can check its result as well.
    Outcome Carry(const Outcome& out, const SlideEntry* e)
    {
        if (out.focusAndCapture) {
            capture = true;
            log.push_back("focus+capture");
        }
        if (out.releaseCapture) {
            capture = false;
            log.push_back("release capture");
        }
        if (out.beep)
            log.push_back("beep");
        if (out.setPointer)
            log.push_back(e->cursor == SlideCursor::Thumb ? "THUMB" : "THUMB2");
        if (out.invalidate)
            log.push_back("invalidate erase");
        if (out.updateNow) // the paint it brings: the held flag decides
            log.push_back(std::string("update held=") + (e && e->held ? "1" : "0"));
        if (out.draw) {
            if (out.hidePointer)
                log.push_back("hide");
            char caption[16];
            Caption(*e, caption, sizeof caption);
            // Logs the drawn top and not thumbTop: during a drag the two can differ by dragOffset.
            log.push_back("draw " + std::to_string(e->DrawnTop()) + " '" + caption + "'");
            if (out.hidePointer)
                log.push_back("show");
        }
        // A zero code means there is no notice to send; a zero value is still logged, as in "send
        // 1207 0".
        if (out.send.code)
            log.push_back("send " + std::to_string(out.send.code) + " " + std::to_string(out.send.value));
        if (out.post)
            log.push_back("post " + std::to_string(out.post));
        if (out.destroy)
            log.push_back("destroy");
        return out;
    }
    // Empties the log as it returns it, so each comparison covers only the steps since the
    // previous take.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

using Log = std::vector<std::string>;

// The window's handlers, one rule call each.
Outcome SlideCreate(SlideTable& table, SlideWindow w, Recorder& ui) { return ui.Carry(Create(table, w), nullptr); }
Outcome SlideDestroyed(SlideTable& table, SlideWindow w, Recorder& ui)
{
    return ui.Carry(Destroyed(table, w), nullptr);
}
void SlidePaint(SlideEntry* e, Recorder& ui) { ui.Carry(Paint(*e), e); }
Outcome SlideKey(SlideEntry* e, std::uint32_t code, Recorder& ui) { return ui.Carry(KeyDown(*e, code), e); }
Outcome SlideKeyUp(SlideEntry* e, std::uint32_t code, Recorder& ui) { return ui.Carry(KeyUp(*e, code), e); }
Outcome SlideButtonDown(SlideEntry* e, std::int16_t x, std::int16_t y, Recorder& ui)
{
    // The rule sees the minimized flag as it stands when the button goes down.
    return ui.Carry(ButtonDown(*e, ui.minimized, x, y), e);
}
Outcome SlideMouseMove(SlideEntry* e, bool buttonDown, std::int16_t y, Recorder& ui)
{
    return ui.Carry(MouseMove(*e, buttonDown, y), e);
}
// The capture flag is read before Carry clears it, so the rule learns whether the capture was held
// at the release.
Outcome SlideButtonUp(SlideEntry* e, Recorder& ui) { return ui.Carry(ButtonUp(*e, ui.capture), e); }
// SLM_SETPOS: with the redraw flag, the thumb is held through the erase.
Outcome SlideSetPos(SlideEntry* e, std::uint16_t value, bool redraw, Recorder& ui)
{
    if (redraw)
        ui.Carry(BeginRedraw(*e), e);
    return ui.Carry(SetPosition(*e, value, redraw), e);
}

// Gives each test a fresh table with window 1 created in it, and an empty log.
struct SlideFixture : ::testing::Test {
    SlideTable table;
    Recorder ui;
    SlideEntry* e = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(SlideCreate(table, 1, ui).result, 0);
        e = table.Find(1);
        ASSERT_NE(e, nullptr);
        // Drops the notice posted by the create, so no test has to expect it.
        ui.take();
    }
    void Activate(int minimum = 0, int maximum = 50)
    {
        SetRange(*e, std::uint16_t(minimum), std::uint16_t(maximum));
        // The qualifier is needed because this member function hides the rule of the same name.
        ui.Carry(slide::Activate(*e), e);
        ui.take();
    }
    // Grabs the thumb `grab` rows below its drawn top and drags it so that
    // its drawn top ends `distance` rows below the top stop.
    void Drag(int distance, int grab = 3)
    {
        // The grab distance is added to both the press and the move, so it cancels out. With the
        // top stop at 12, distance 11 and grab 3, the pointer moves to row 26 and the drawn top to
        // 23. Column 10 lies within the thumb.
        SlideButtonDown(e, 10, std::int16_t(e->DrawnTop() + grab), ui);
        SlideMouseMove(e, true, std::int16_t(kTopStop + distance + grab), ui);
    }
};

#ifdef SLIDE_HAVE_X87
// The hardware's own extended product, under the current control word.
std::int32_t HardwareSteps(std::int32_t distance, std::int32_t span)
{
    // Volatile makes the products run on the unit at run time, under the control word then set,
    // and not be folded by the compiler. The distance must be multiplied by 0.01 first, because
    // the rounding of that step decides the result.
    volatile long double d = distance, s = span, hundredth = 0.01L;
    volatile long double product = d * hundredth;
    product = product * s;
    return static_cast<std::int32_t>(product);
}

// Sets the unit's precision for one scope. The destructor restores the saved control word even
// when a failed ASSERT returns early, so later tests are not affected.
struct PrecisionScope {
    fpu_control_t saved;
    explicit PrecisionScope(fpu_control_t precision)
    {
        _FPU_GETCW(saved);
        // The extended setting has both precision bits on, so it also serves as the mask that
        // clears them.
        fpu_control_t cw = (saved & ~fpu_control_t(_FPU_EXTENDED)) | precision;
        _FPU_SETCW(cw);
    }
    ~PrecisionScope() { _FPU_SETCW(saved); }
};
#endif

} // namespace

TEST(SlideArithmetic, ExtendedProductsOfTheDrag)
{
    // Steps are distance x 0.01 x span, cut toward zero. 11 x 0.01 x 50 is 5.5 and gives 5, while
    // 99 x 0.01 x 100 ends just below 99 and gives 98.
    struct Case {
        int distance, span, steps;
    } cases[] = {
        {10, 50, 4},   // 10 x 0.01 lies just below 0.1: 4.999... truncates to 4
        {11, 50, 5},
        {100, 50, 50}, // 100 x 0.01 rounds to exactly 1
        {99, 100, 98},
        {-1, 50, 0},   // -0.5 truncates toward zero
        {-2, 50, -1},
        {0, 50, 0},
        {50, 1, 0},
        {100, 65535, 65535},
        {-32780, 65535, -21482373}, // pointer far above the window
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragSteps(c.distance, c.span), c.steps) << c.distance << " x 0.01 x " << c.span;
    EXPECT_EQ(ExtendedTruncate(ExtendedFromInt(-7)), -7);
    EXPECT_EQ(ExtendedTruncate(ExtendedFromInt(1)), 1);
}

#ifdef SLIDE_HAVE_X87
// The integer products agree with the x87 at full precision, and stay the same
// when the unit runs at 53 bits (as many Windows clients set it), where the
// hardware's own products round differently.
TEST(SlideArithmetic, MatchesTheX87AndIgnoresItsPrecision)
{
    const int spans[] = {1, 2, 3, 7, 10, 50, 99, 100, 255, 1000, 4095, 30000, 65535};
    // The first is the lowest 16-bit row, -32768, less the 12 rows above the top stop.
    std::vector<int> distances = {-32780, -32768, 32767, 20000};
    for (int d = -300; d <= 300; ++d)
        distances.push_back(d);
    // Holds the full-precision results in loop order, spans outside and distances inside. The
    // second pass reads them back by a running index, so both passes must nest their loops alike.
    std::vector<std::int32_t> full;
    {
        PrecisionScope p(_FPU_EXTENDED);
        for (int span : spans)
            for (int d : distances) {
                const std::int32_t ours = DragSteps(d, span);
                ASSERT_EQ(ours, HardwareSteps(d, span)) << d << " x 0.01 x " << span;
                full.push_back(ours);
            }
    }
    PrecisionScope p(_FPU_DOUBLE);
    // At 53 bits 10 x 0.01 rounds up to 0.1 and the product reaches 5, where full precision gives
    // 4. Without this check the loop below could pass with the precision unchanged.
    EXPECT_EQ(HardwareSteps(10, 50), 5) << "the 53-bit setting did not take effect";
    std::size_t i = 0;
    for (int span : spans)
        for (int d : distances)
            ASSERT_EQ(DragSteps(d, span), full[i++]) << d << " x 0.01 x " << span;
    EXPECT_EQ(DragValue(0, 50, 10), 4);
}
#endif

TEST(SlideArithmetic, PlacedThumbReadsBackUnderADrag)
{
    const int ranges[][2] = {{0, 50}, {0, 100}, {10, 60}, {0, 1}, {0, 7}, {100, 65535}, {0, 1000}};
    for (const auto& r : ranges) {
        // The cap of 2000 values keeps the range up to 65535 short.
        for (int v = r[0]; v <= r[1] && v <= r[0] + 2000; ++v) {
            const int top = ThumbTopForValue(r[0], r[1], v);
            ASSERT_GE(top, kTopStop);
            ASSERT_LE(top, kBottomStop);
            // The bottom stop is taken as the maximum itself and not computed from its row.
            const int read = top == kBottomStop ? r[1] : DragValue(r[0], r[1], top - kTopStop);
            // A range of 0 to 1000 has 1001 values but only 101 rows, 12 to 112, so many values
            // have no row of their own.
            if (read != v) // a value no row reads: the first row past it
                ASSERT_GT(read, v) << "range " << r[0] << ".." << r[1] << " value " << v;
            else
                ASSERT_TRUE(top == kTopStop || DragValue(r[0], r[1], top - kTopStop - 1) < v)
                    << "not the first row of " << v;
        }
    }
    EXPECT_EQ(ThumbTopForValue(0, 50, 0), 12);
    EXPECT_EQ(ThumbTopForValue(0, 50, 5), 23); // 10 rows read 4, 11 read 5
    // Values outside the range end at the nearer stop: 70 is past 50 and goes to the bottom, 3 is
    // below 10 and goes to the top.
    EXPECT_EQ(ThumbTopForValue(0, 50, 70), 112);
    EXPECT_EQ(ThumbTopForValue(10, 60, 3), 12);
    EXPECT_EQ(ThumbTopForValue(50, 10, 30), 12); // a reversed range neither divides nor loops
}

TEST(SlideTableTest, TwentySlidesThenFullThenReuse)
{
    SlideTable table;
    Recorder ui;
    for (SlideWindow w = 1; w <= 20; ++w)
        ASSERT_EQ(SlideCreate(table, w, ui).result, 0);
    EXPECT_EQ(SlideCreate(table, 21, ui).result, -1);
    EXPECT_EQ(table.Find(21), nullptr);
    for (SlideWindow w = 1; w <= 20; ++w)
        EXPECT_NE(table.Find(w), nullptr) << "all twenty in use";
    // Asked while the table is full, so no free entry is there to be mistaken for window 0.
    EXPECT_EQ(table.Find(0), nullptr);
    SlideDestroyed(table, 7, ui);
    SlideDestroyed(table, 99, ui); // no entry: still posts
    EXPECT_EQ(SlideCreate(table, 21, ui).result, 0);
    const SlideEntry* e = table.Find(21);
    ASSERT_NE(e, nullptr);
    // The windows took their entries in order, so the one just before window 8 is the one window 7
    // gave up.
    EXPECT_EQ(e, table.Find(8) - 1) << "took the first free entry";
    EXPECT_EQ(e->value, 0);
    EXPECT_EQ(e->minimum, 0);
    EXPECT_EQ(e->maximum, 50);
    EXPECT_EQ(e->active, 0);
    EXPECT_EQ(e->thumbLeft, 5);
    EXPECT_EQ(e->thumbTop, 12);
    EXPECT_EQ(e->cursor, SlideCursor::Thumb2);
    // The refused twenty-first create posts nothing: twenty creates are followed directly by the
    // two destroys and the create that reused an entry.
    Log expected(20, "post 1209");
    expected.insert(expected.end(), {"post 1210", "post 1210", "post 1209"});
    EXPECT_EQ(ui.log, expected);
}

TEST_F(SlideFixture, KeysChangeAndClampTheValue)
{
    // Codes 33 and 34 move by ten, 38 and 40 by one, and 35 and 36 go to the ends. Code 112 moves
    // nothing but still clamps, so 70 becomes 50.
    struct Case {
        int start, code, value;
    } cases[] = {
        {45, 34, 50}, {3, 33, 0}, {20, 33, 10}, {20, 34, 30}, {20, 35, 50}, {20, 36, 0},
        {20, 38, 19}, {0, 38, 0}, {20, 40, 21}, {50, 40, 50}, {70, 112, 50}, {25, 112, 25},
    };
    Activate();
    for (const Case& c : cases) {
        // Written directly, without moving the thumb, so the drawn top checked below is the work
        // of the key rule.
        e->value = c.start;
        Outcome r = SlideKey(e, c.code, ui);
        EXPECT_FALSE(r.defaultProcessing);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(e->value, c.value) << "key " << c.code << " from " << c.start;
        EXPECT_EQ(e->DrawnTop(), ThumbTopForValue(0, 50, c.value));
        EXPECT_EQ(ui.take(), Log{"draw " + std::to_string(e->DrawnTop()) + " '" + std::to_string(c.value) + "'"});
    }
    // A key without a meaning here counts as handled, yet its result is 0 and nothing is drawn.
    Outcome other = SlideKey(e, 65, ui); // 'A'
    EXPECT_FALSE(other.defaultProcessing);
    EXPECT_EQ(other.result, 0);
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(SlideFixture, KeyReleasesSettleOnlyForNavigationKeys)
{
    Activate();
    e->value = 20;
    SlideKey(e, 40, ui); // '(' typed: same number as Down
    EXPECT_EQ(e->value, 21);
    EXPECT_TRUE(SlideKeyUp(e, 57, ui).defaultProcessing); // its key is '9'
    for (int code : {33, 34, 35, 36, 38, 40})
        EXPECT_EQ(SlideKeyUp(e, code, ui).result, 1);
    EXPECT_TRUE(SlideKeyUp(e, 112, ui).defaultProcessing);
    // The draw comes from the key press; the six navigation releases each send the value, and 57
    // and 112 send nothing.
    EXPECT_EQ(ui.take(), Log({"draw 54 '21'", "send 1203 21", "send 1203 21", "send 1203 21", "send 1203 21",
                              "send 1203 21", "send 1203 21"}));
    ui.Carry(Inactivate(*e), e);
    // Once the slide is inactive, even a navigation key goes to default processing.
    EXPECT_TRUE(SlideKeyUp(e, 34, ui).defaultProcessing);
}

TEST_F(SlideFixture, InactiveSlideBeepsAndEscapeStillDestroys)
{
    EXPECT_TRUE(SlideKey(e, 34, ui).defaultProcessing);
    EXPECT_EQ(e->value, 0);
    // The press takes focus and capture before it beeps, but the thumb is not held, so the move
    // that follows only sets the pointer.
    Outcome press = SlideButtonDown(e, 10, 15, ui);
    EXPECT_TRUE(press.defaultProcessing);
    EXPECT_EQ(e->held, 0);
    SlideMouseMove(e, true, 60, ui);
    EXPECT_EQ(e->value, 0);
    EXPECT_EQ(SlideKey(e, 27, ui).result, 1);
    EXPECT_EQ(ui.take(), Log({"beep", "focus+capture", "beep", "THUMB2", "destroy"}));
}

TEST_F(SlideFixture, DragReadsTheExtendedProducts)
{
    // One row above the stop gives zero steps and stays drawn at 11, while two rows give -1 and
    // put the thumb back at 12. In 10 to 60, 30 rows give 14 steps, hence 24.
    struct Case {
        int minimum, maximum, distance, value, drawnTop;
    } cases[] = {
        {0, 50, 11, 5, 23},   {0, 50, 10, 4, 22},   {0, 50, 100, 50, 112}, {0, 50, 150, 50, 112},
        {0, 100, 99, 98, 111}, {0, 50, -1, 0, 11},  {0, 50, -2, 0, 12},    {10, 60, 30, 24, 42}, // 30 x 0.01 x 50 lies just below 15
        {0, 50, 0, 0, 12},
    };
    for (const Case& c : cases) {
        Activate(c.minimum, c.maximum);
        e->value = c.minimum;
        // The previous case left the thumb where its drag ended, so it goes back to the top before
        // each grab.
        e->thumbTop = kTopStop;
        Drag(c.distance);
        EXPECT_EQ(e->value, c.value) << c.distance << " rows in " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(e->DrawnTop(), c.drawnTop) << c.distance << " rows";
        Log log = ui.take();
        // Entries 1 and 4, not compared here, are the draw of the press and the draw of the move.
        ASSERT_EQ(log.size(), 7u);
        EXPECT_EQ(log[0], "focus+capture");
        EXPECT_EQ(log[2], "THUMB");
        EXPECT_EQ(log[3], "hide");
        EXPECT_EQ(log[5], "show");
        EXPECT_EQ(log[6], "send 1207 " + std::to_string(c.value));
        SlideButtonUp(e, ui);
        EXPECT_EQ(e->held, 0);
        // The release moves the offset into thumbTop, so the thumb stays where it was drawn.
        EXPECT_EQ(e->dragOffset, 0);
        EXPECT_EQ(e->thumbTop, c.drawnTop);
        EXPECT_EQ(ui.take(), Log({"release capture", "draw " + std::to_string(c.drawnTop) + " '" +
                                                         std::to_string(c.value) + "'",
                                  "send 1203 " + std::to_string(c.value)}));
    }
}

TEST_F(SlideFixture, PointerAboveTheWindowDrivesTheMinimum)
{
    Activate();
    e->value = 30;
    e->thumbTop = ThumbTopForValue(0, 50, 30);
    SlideButtonDown(e, 6, std::int16_t(e->thumbTop + 20), ui);
    // The row must be taken as signed: -40 read as unsigned would lie far below the window and
    // drive the maximum.
    SlideMouseMove(e, true, -40, ui);
    EXPECT_EQ(e->value, 0);
    EXPECT_EQ(e->DrawnTop(), 12);
}

TEST_F(SlideFixture, ReleaseWithoutMoveLeavesTheThumb)
{
    Activate();
    SlideSetPos(e, 30, false, ui);
    const int before = e->DrawnTop();
    ui.take();
    SlideButtonDown(e, 5, std::int16_t(before + 20), ui); // grab at the bottom edge
    EXPECT_EQ(e->held, 1);
    SlideButtonUp(e, ui);
    EXPECT_EQ(e->DrawnTop(), before);
    EXPECT_EQ(e->thumbTop, before);
    EXPECT_EQ(e->value, 30);
    const std::string draw = "draw " + std::to_string(before) + " '30'";
    // Press and release each draw the thumb once, in the same place.
    EXPECT_EQ(ui.take(), Log({"focus+capture", draw, "release capture", draw, "send 1203 30"}));
}

TEST_F(SlideFixture, PressMissesOutsideTheThumbAndMovesNeedTheButton)
{
    Activate();
    // Each point misses by one: the thumb covers columns 5 to 45 and rows 12 to 32, edges
    // included.
    for (auto xy : {std::pair<int, int>{4, 15}, {46, 15}, {10, 11}, {10, 33}}) {
        SlideButtonDown(e, std::int16_t(xy.first), std::int16_t(xy.second), ui);
        EXPECT_EQ(e->held, 0) << xy.first << "," << xy.second;
    }
    SlideButtonDown(e, 45, 32, ui); // bounds included
    EXPECT_EQ(e->held, 1);
    ui.take();
    // The thumb is still held, but without the button the move only sets the pointer.
    SlideMouseMove(e, false, 80, ui);
    EXPECT_EQ(e->value, 0);
    EXPECT_EQ(ui.take(), Log{"THUMB"});
    ui.minimized = true;
    // The grab above took the capture, so it is cleared by hand to reach the release without one.
    ui.capture = false;
    EXPECT_EQ(SlideButtonDown(e, 10, 15, ui).result, 0);
    EXPECT_TRUE(ui.log.empty());
    EXPECT_EQ(SlideButtonUp(e, ui).result, 0); // no capture: nothing at all
    EXPECT_EQ(e->held, 1);
}

TEST_F(SlideFixture, HeldThumbOfASlideMadeInactiveIsLetGo)
{
    Activate();
    Drag(40);
    ui.Carry(Inactivate(*e), e);
    ui.take();
    SlideButtonUp(e, ui);
    EXPECT_EQ(e->held, 0);
    // An inactive slide draws a blank caption, and the thumb stays at 52, the 40 dragged rows
    // below the top stop.
    EXPECT_EQ(ui.take(), Log({"release capture", "draw 52 ' '"})); // no settled notice
    SlidePaint(e, ui);
    EXPECT_EQ(ui.take(), Log{"draw 52 ' '"});
}

TEST_F(SlideFixture, SetPositionRedrawsOnlyWhenAsked)
{
    Activate();
    EXPECT_EQ(SlideSetPos(e, 70, false, ui).result, 0);
    // Only the drawn position is limited, so the entry may hold a value beyond its maximum.
    EXPECT_EQ(e->value, 70); // not clamped
    EXPECT_EQ(e->DrawnTop(), 112);
    EXPECT_TRUE(ui.take().empty());
    SlideSetPos(e, 5, true, ui);
    EXPECT_EQ(e->held, 0);
    // The thumb is held during the erase, and a paint that finds it held draws nothing, so it is
    // drawn once, at its new place.
    EXPECT_EQ(ui.take(), Log({"invalidate erase", "update held=1", "draw 23 '5'"}));
    SlideSetPos(e, 65535, true, ui);
    // The full 16-bit value comes back positive, not as -1.
    EXPECT_EQ(Position(*e), 65535);
}

TEST_F(SlideFixture, SetPositionWithRedrawEndsADrag)
{
    Activate();
    Drag(40);
    ui.take();
    SlideSetPos(e, 5, true, ui);
    EXPECT_EQ(e->held, 0);
    // With the offset gone too, the drawn top depends on the new value alone: 11 rows below the
    // stop for 5.
    EXPECT_EQ(e->dragOffset, 0);
    EXPECT_EQ(e->DrawnTop(), 23);
    SlideMouseMove(e, true, 90, ui); // no longer a drag step
    SlideButtonUp(e, ui);                // settles nothing
    EXPECT_EQ(e->value, 5);
    // The release still gives up the capture, but with no thumb held it draws nothing and sends no
    // notice.
    EXPECT_EQ(ui.take(), Log({"invalidate erase", "update held=1", "draw 23 '5'", "THUMB", "release capture"}));
    SlidePaint(e, ui);
    EXPECT_EQ(ui.take(), Log{"draw 23 '5'"});
}

TEST_F(SlideFixture, CommandsAndPaint)
{
    // The maximum sits in the upper 16 bits and the minimum in the lower.
    EXPECT_EQ(PackedRange(*e), 50 << 16);
    SetRange(*e, 0x0010, 0xFFFF);
    EXPECT_EQ(e->minimum, 16);
    EXPECT_EQ(e->maximum, 65535);
    // Compared as unsigned because a maximum of 32768 or more sets the sign bit of the packed
    // result.
    EXPECT_EQ(static_cast<std::uint32_t>(PackedRange(*e)), 0xFFFF0010u);
    SlidePaint(e, ui);
    EXPECT_EQ(ui.Carry(slide::Activate(*e), e).result, 0);
    EXPECT_EQ(e->cursor, SlideCursor::Thumb);
    SlidePaint(e, ui);
    EXPECT_EQ(ui.Carry(Inactivate(*e), e).result, 0);
    EXPECT_EQ(e->cursor, SlideCursor::Thumb2);
    e->held = 1;
    SlidePaint(e, ui);
    // The caption '0' shows that setting a range from 16 leaves the value alone. The last paint
    // adds no entry, because the thumb was marked as held.
    EXPECT_EQ(ui.take(), Log({"draw 12 ' '", "invalidate erase", "draw 12 '0'", "invalidate erase"}));
}
