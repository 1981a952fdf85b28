/*
 * Tests sequence playback on a sprite driven by its animation timer. PlaySequence shows step 0 at
 * once and sets the timer to that step's time in milliseconds. Each tick moves the sprite by the
 * DX, DY and DZ of the step it leaves, then shows the next step and takes that step's time as the
 * new interval. At the end of a pass the repeat count drops, OnFinishSequence gets the new count
 * by reference and may change it, and a count of -1 loops forever. Nothing changes until the
 * scene's backend clock is advanced, by Tick or backend.Advance.
 */
#include "sprites/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/ui/Timer.h"
#include "sprites/Real6.h"
#include "tests/sprites/SpriteScene.h"

namespace {
// The fields are ordered so that a brace list such as {"a", 1, 0.1} sets the frame, the x move and
// the time, and DY and DZ stay 0 unless a fourth and fifth value are given.
struct Step {
    std::string Frame;
    int DX = 0;
    double Time = 0;
    int DY = 0;
    int DZ = 0;
};

class SpriteAnimationTest : public SpriteScene {
protected:
    // A sprite of the box at (10, 5) with the frames a, b and c, each the
    // scene's frame, and the sequence "Walk": a, b, c moving 1, 2, 3 to the
    // right and shown 0.1, 0.2, 0.3 seconds.
    TSprite* NewPlayer()
    {
        auto* s = NewSprite();
        for (const char* name : {"a", "b", "c"})
            s->FrameList()->Add(TName(name), *FrameBitmap());
        AddSequence(*s, "Walk", {{"a", 1, 0.1}, {"b", 2, 0.2}, {"c", 3, 0.3}});
        ShowForm();
        s->MoveTo(10, 5);
        s->SetVisible(true);
        return s;
    }

    // The steps name frames without checking them against the frame list, so a sequence may refer
    // to a frame that does not exist; AMissingFrameIsShownAsNoPicture relies on this. Each time
    // goes through Real6, so the sprite holds the 6-byte value and not the double.
    static void AddSequence(TSprite& s, const std::string& name, const std::vector<Step>& steps)
    {
        auto* sequence = new TSequence(&s);
        sequence->SetName(TName(name));
        for (const Step& step : steps) {
            auto* ref = new TFrameRef(&s);
            ref->SetName(TName(step.Frame));
            ref->SetDX(step.DX);
            ref->SetDY(step.DY);
            ref->SetDZ(step.DZ);
            ref->SetTime(Real6::FromDouble(step.Time));
            sequence->Add(ref);
        }
        s.SequenceList()->Add(sequence);
    }

    // Lets exactly the current interval pass: one tick.
    void Tick(TSprite& s) { backend.Advance(s.AnimationTimer()->Interval()); }

    // Records what OnFinishSequence is told.
    std::vector<int> finishes;
    // Replaces any handler set before. It leaves the count as it is, so playback goes on as the
    // repeat count alone decides.
    void RecordFinishes(TSprite& s)
    {
        s.OnFinishSequence = TOnFinishSequence([this](TObject*, int& count) { finishes.push_back(count); });
    }
};

struct TickResult {
    int X;
    const char* Frame;
    bool Playing;
    std::uint32_t Interval;
    std::vector<int> Finishes;
};
} // namespace

TEST_F(SpriteAnimationTest, PlayingShowsTheFirstStepAtOnceForItsTime)
{
    TSprite* s = NewPlayer();
    box->calls.clear();
    // The lower-case name still finds "Walk", so the lookup ignores case. The repeat count is
    // stored as given, and the interval is 0.1 s times 1000, which is 100 ms.
    s->PlaySequence("walk", 2);
    EXPECT_EQ(s->CurrentSequenceName(), TName("Walk"));
    EXPECT_EQ(s->CurrentFrame(), TName("a"));
    EXPECT_EQ(s->SequencePos(), 0);
    EXPECT_EQ(s->RepeatCount(), 2);
    EXPECT_EQ(s->GetX(), 10);
    EXPECT_TRUE(s->AnimationTimer()->Enabled());
    EXPECT_EQ(s->AnimationTimer()->Interval(), 100u);
    EXPECT_TRUE(backend.TimerScheduled(*s->AnimationTimer()));
    // Playing places the first step at once, so the box is called before any tick.
    EXPECT_FALSE(box->calls.empty());

    // Nothing happens before the first step's time has passed.
    backend.Advance(99);
    EXPECT_EQ(s->CurrentFrame(), TName("a"));
    // This brings the total to 100 ms, exactly step a's interval, so the step changes on this
    // millisecond and not before.
    backend.Advance(1);
    EXPECT_EQ(s->CurrentFrame(), TName("b"));
}

TEST_F(SpriteAnimationTest, ThreeStepsTwicePassOverSixTicks)
{
    TSprite* s = NewPlayer();
    RecordFinishes(*s);
    s->PlaySequence("Walk", 2);

    // Trace: tick 1 leaves a (+1, x 11) for b with b's 200 ms; tick 2 leaves b (+2, x 13) for c;
    // tick 3 leaves c (+3, x 16), ends pass 1 and reports 1. Ticks 4 and 5 repeat this up to x 19.
    // Tick 6 ends the last pass: the count reaches 0, the handler still hears it, and the sprite
    // neither moves by c's 3 nor goes back to a. The timer stops with the interval it last had.
    const std::vector<TickResult> ticks{
        {11, "b", true, 200, {}},       {13, "c", true, 300, {}},       {16, "a", true, 100, {1}},
        {17, "b", true, 200, {1}},      {19, "c", true, 300, {1}},      {19, "c", false, 300, {1, 0}},
    };
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        box->calls.clear();
        Tick(*s);
        EXPECT_EQ(s->GetX(), ticks[i].X);
        EXPECT_EQ(s->GetY(), 5);
        EXPECT_EQ(s->CurrentFrame(), TName(ticks[i].Frame));
        EXPECT_EQ(s->AnimationTimer()->Enabled(), ticks[i].Playing);
        EXPECT_EQ(s->AnimationTimer()->Interval(), ticks[i].Interval);
        EXPECT_EQ(finishes, ticks[i].Finishes);
    }
    EXPECT_EQ(s->RepeatCount(), 0);
    EXPECT_EQ(s->SequencePos(), 0);
    // The last tick placed nothing: the sprite stays as it was.
    EXPECT_TRUE(box->calls.empty());
    EXPECT_TRUE(BoxShows({{19, 5}}));

    // With the timer off, later time moves nothing and brings no further finish.
    backend.Advance(5000);
    EXPECT_EQ(s->GetX(), 19);
    EXPECT_EQ(finishes.size(), 2u);
}

TEST_F(SpriteAnimationTest, EachStepMovesInAllThreeDirectionsThroughPlace)
{
    TSprite* s = NewPlayer();
    AddSequence(*s, "Dive", {{"a", 4, 0.01, -3, 7}, {"b", 0, 0.01}});
    std::vector<int> moves;
    s->OnMove3D = TOnMove3DEvent([&](TObject*, int& x, int& y, int& z) {
        moves.insert(moves.end(), {x, y, z});
    });
    s->PlaySequence("Dive", 1);
    moves.clear();
    Tick(*s);
    // The handler sees the position after the move: x 10 + 4, y 5 - 3 and z 0 + 7.
    EXPECT_EQ(moves, (std::vector<int>{14, 2, 7}));
    EXPECT_EQ(s->GetZ(), 7);
    EXPECT_TRUE(BoxShows({{14, 2}}));
}

TEST_F(SpriteAnimationTest, EndlessPlaybackNeverStopsAndReportsMinusOne)
{
    TSprite* s = NewPlayer();
    RecordFinishes(*s);
    s->PlaySequence("Walk", -1);
    for (int i = 0; i < 12; ++i)
        Tick(*s);
    EXPECT_TRUE(s->AnimationTimer()->Enabled());
    // Twelve ticks are four passes of three steps. Each finish reports -1, because an endless
    // count is not decreased.
    EXPECT_EQ(finishes, (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(s->RepeatCount(), -1);
    // Each pass moves 1 + 2 + 3 = 6 to the right.
    EXPECT_EQ(s->GetX(), 10 + 4 * 6);
    // The twelfth tick ends the fourth pass and wraps to step a.
    EXPECT_EQ(s->CurrentFrame(), TName("a"));
}

TEST_F(SpriteAnimationTest, AFinishHandlerDecidesWhatFollows)
{
    TSprite* s = NewPlayer();
    // Stops at the end of the first of five passes.
    s->OnFinishSequence = TOnFinishSequence([&](TObject*, int& count) {
        finishes.push_back(count);
        // Setting the count to 0 stops playback as a count that ran out would.
        count = 0;
    });
    s->PlaySequence("Walk", 5);
    for (int i = 0; i < 3; ++i)
        Tick(*s);
    EXPECT_FALSE(s->AnimationTimer()->Enabled());
    EXPECT_EQ(finishes, (std::vector<int>{4}));
    // After a 0 from the handler the last step's move is not made: x is 10 + 1 + 2, not 16.
    EXPECT_EQ(s->GetX(), 13);
    EXPECT_EQ(s->CurrentFrame(), TName("c"));

    // Makes the last pass endless.
    finishes.clear();
    s->OnFinishSequence = TOnFinishSequence([&](TObject*, int& count) {
        finishes.push_back(count);
        count = -1;
    });
    // Playing again starts from x 13, where the first playback left the sprite.
    s->PlaySequence("Walk", 1);
    for (int i = 0; i < 6; ++i)
        Tick(*s);
    EXPECT_TRUE(s->AnimationTimer()->Enabled());
    // The single pass ends with 0, which the handler turns into -1. The second pass then reports
    // -1 and keeps it.
    EXPECT_EQ(finishes, (std::vector<int>{0, -1}));
}

TEST_F(SpriteAnimationTest, AnErrorInTheFinishHandlerLeavesTheTimerAsItIs)
{
    TSprite* s = NewPlayer();
    s->OnFinishSequence = TOnFinishSequence([](TObject*, int&) { throw ESprite("handler failed"); });
    s->PlaySequence("Walk", 3);
    Tick(*s);
    Tick(*s);
    Tick(*s); // the loop reports the error and goes on
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].Text, "handler failed");
    EXPECT_TRUE(s->AnimationTimer()->Enabled());
    // The test expects the count to have dropped from 3 to 2 and the position to have gone back to
    // 0 before the handler threw. The sprite still shows c because the throw skips showing the
    // next step.
    EXPECT_EQ(s->RepeatCount(), 2);
    EXPECT_EQ(s->SequencePos(), 0);
    EXPECT_EQ(s->CurrentFrame(), TName("c"));
}

TEST_F(SpriteAnimationTest, TheIntervalIsTheTimeInMillisecondsRoundedHalvesToEven)
{
    struct Case {
        double Time;
        std::uint32_t Interval;
    };
    // A negative time cannot be waited for, and one beyond the timer's range
    // waits as long as the timer can.
    const Case cases[] = {{0.0625, 62}, {0.1875, 188}, {0.3125, 312}, {0.4375, 438}, {0.1, 100},
                          {0, 0},       {-0.25, 0},    {1e9, std::numeric_limits<std::uint32_t>::max()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Time);
        auto* s = NewPlayer();
        // Step a's 1 ms lets a single Tick reach step b, whose time is the case under test.
        AddSequence(*s, "Timed", {{"a", 0, 0.001}, {"b", 0, c.Time}});
        s->PlaySequence("Timed", 1);
        // The sprite is deleted after each case, before the next case makes its own.
        Tick(*s);
        EXPECT_EQ(s->CurrentFrame(), TName("b"));
        EXPECT_TRUE(s->AnimationTimer()->Enabled());
        EXPECT_EQ(s->AnimationTimer()->Interval(), c.Interval);
        delete s;
    }
}

TEST_F(SpriteAnimationTest, AZeroTimeLeavesTheTimerEnabledButSilent)
{
    TSprite* s = NewPlayer();
    AddSequence(*s, "Halt", {{"a", 1, 0.001}, {"b", 1, 0}, {"c", 1, 0.1}});
    s->PlaySequence("Halt", 1);
    Tick(*s);
    EXPECT_TRUE(s->AnimationTimer()->Enabled());
    // An interval of 0 keeps the timer enabled but never schedules it, so the sprite stays on step
    // b however long the clock runs.
    EXPECT_FALSE(backend.TimerScheduled(*s->AnimationTimer()));
    backend.Advance(10000);
    EXPECT_EQ(s->CurrentFrame(), TName("b"));
    EXPECT_EQ(s->SequencePos(), 1);
}

TEST_F(SpriteAnimationTest, AMissingFrameIsShownAsNoPicture)
{
    TSprite* s = NewPlayer();
    AddSequence(*s, "Gap", {{"a", 5, 0.01}, {"ghost", 5, 0.01}, {"b", 5, 0.01}});
    s->PlaySequence("Gap", 1);
    box->calls.clear();
    // This tick leaves a (+5, x 15) for "ghost". That frame is not in the list, so the index and
    // size become -1 while the sprite stays visible. The one box call covers the old picture at
    // (10, 5), 40 by 30.
    Tick(*s);
    EXPECT_TRUE(s->Visible());
    EXPECT_EQ(s->FrameIndex(), -1);
    EXPECT_EQ(s->GetWidth(), -1);
    EXPECT_EQ(s->GetHeight(), -1);
    EXPECT_EQ(s->GetX(), 15);
    EXPECT_EQ(box->calls, (std::vector<TRecordingBox::Call>{{Rect(10, 5, 50, 35), 0}}));
    EXPECT_TRUE(BoxShows({}));

    // The next step finds b again: +5 gives x 20, and the width is the frame's once more.
    Tick(*s);
    EXPECT_EQ(s->CurrentFrame(), TName("b"));
    EXPECT_EQ(s->GetWidth(), FrameWidth);
    EXPECT_TRUE(BoxShows({{20, 5}}));
}

TEST_F(SpriteAnimationTest, PlayingRefusesWhatCannotBePlayed)
{
    TSprite* s = NewPlayer();
    AddSequence(*s, "Empty", {});
    // Selecting a sequence and setting a count do not start the timer, and no frame is shown yet.
    s->SelectSequence("Walk");
    s->SetRepeatCount(7);
    struct Case {
        const char* Name;
        int Count;
    };
    // Refused are an unknown name, an empty name, a sequence with no steps, a count of 0 and a
    // count below -1. Each one throws before any state changes, so the sequence, the count and the
    // frame index are the ones set above.
    for (const Case& c : {Case{"Run", 1}, Case{"", 1}, Case{"Empty", 1}, Case{"Walk", 0}, Case{"Walk", -2}}) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Count));
        EXPECT_THROW(s->PlaySequence(c.Name, c.Count), ESprite);
        EXPECT_FALSE(s->AnimationTimer()->Enabled());
        EXPECT_EQ(s->CurrentSequenceName(), TName("Walk"));
        EXPECT_EQ(s->RepeatCount(), 7);
        EXPECT_EQ(s->FrameIndex(), -1);
    }
}

TEST_F(SpriteAnimationTest, PlayingAgainRestartsFromTheFirstStep)
{
    TSprite* s = NewPlayer();
    s->PlaySequence("Walk", 1);
    Tick(*s);
    Tick(*s);
    s->PlaySequence("Walk", 1);
    EXPECT_EQ(s->SequencePos(), 0);
    EXPECT_EQ(s->CurrentFrame(), TName("a"));
    EXPECT_EQ(s->AnimationTimer()->Interval(), 100u);
    // A restart goes back to the first step and its interval but does not undo the moves already
    // made.
    EXPECT_EQ(s->GetX(), 13);
}

TEST_F(SpriteAnimationTest, ATimerWithoutStepsToPlayStops)
{
    TSprite* s = NewPlayer();
    // Enabled by hand, with no sequence current.
    s->AnimationTimer()->SetInterval(10);
    s->AnimationTimer()->SetEnabled(true);
    backend.Advance(10);
    // A tick with no current sequence turns the timer off and moves nothing.
    EXPECT_FALSE(s->AnimationTimer()->Enabled());
    EXPECT_EQ(s->GetX(), 10);

    // A finish handler that takes the sequence away.
    s->OnFinishSequence = TOnFinishSequence([s](TObject*, int&) { s->SelectSequence(""); });
    s->PlaySequence("Walk", 3);
    for (int i = 0; i < 3; ++i)
        Tick(*s);
    EXPECT_FALSE(s->AnimationTimer()->Enabled());
    EXPECT_EQ(s->CurrentSequence(), nullptr);
    EXPECT_EQ(s->CurrentFrame(), TName("c"));
}
