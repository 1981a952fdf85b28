/*
 * Tests TSprite's behaviour in a box and on a bare form: its defaults, which rectangles a move or
 * a state change repaints and at which depth, plot modes, frame and sequence selection, box
 * membership and cloning. Each test builds on SpriteScene's form, recording box and 40 x 30 frame.
 * box->calls lists every RepaintRect in order, so tests clear it just before the step they check.
 * BoxShows compares the form surface with the composition worked out pixel by pixel, and
 * backend.Flush followed by TakePresented shows which rectangles reach the backend.
 */
#include "sprites/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/ui/Timer.h"
#include "tests/sprites/SpriteScene.h"

namespace {
using Call = TRecordingBox::Call;
using Calls = std::vector<Call>;

// Adds nothing to SpriteScene; it only gives these tests their own fixture name.
class SpriteTest : public SpriteScene {};
} // namespace

TEST_F(SpriteTest, CreateSetsTheDefaults)
{
    TSprite sprite(nullptr);
    EXPECT_EQ(sprite.AboutField(), "1.1d");
    EXPECT_EQ(sprite.About(), "1.1d");
    EXPECT_EQ(sprite.FrameList()->Count(), 0);
    EXPECT_EQ(sprite.FrameList()->TransparentColor(), clBlack);
    EXPECT_EQ(sprite.SequenceList()->Count(), 0);
    EXPECT_EQ(sprite.SequenceList()->Sprite(), &sprite);
    EXPECT_EQ(sprite.CurrentSequence(), nullptr);
    EXPECT_EQ(sprite.Plotmode(), (TPlotMode{BufferBackground, PlotTransparent}));
    EXPECT_EQ(sprite.FrameIndex(), -1);
    EXPECT_FALSE(sprite.Visible());
    EXPECT_EQ(sprite.GetX(), 0);
    EXPECT_EQ(sprite.GetZ(), 0);
    ASSERT_NE(sprite.AnimationTimer(), nullptr);
    EXPECT_EQ(sprite.AnimationTimer()->Owner(), &sprite);
    EXPECT_FALSE(sprite.AnimationTimer()->Enabled());
    EXPECT_EQ(sprite.RepeatCount(), 0);
    EXPECT_EQ(sprite.SequencePos(), 0);
    EXPECT_FALSE(sprite.SharesLists());
    EXPECT_EQ(sprite.SpriteBox(), nullptr);
    EXPECT_EQ(sprite.HitTest(), THitTest::htNone);
    EXPECT_FALSE(sprite.MirrorX());
    EXPECT_FALSE(sprite.MirrorY());
    EXPECT_EQ(sprite.SaveUnder(), nullptr);
    // With no frames FrameIndex is -1, so the sprite has no size and both dimensions read -1.
    EXPECT_EQ(sprite.GetWidth(), -1);
    EXPECT_EQ(sprite.GetHeight(), -1);
}

TEST_F(SpriteTest, OverlappingMoveRepaintsTheUnionOnce)
{
    auto* s = NewSprite();
    s->SetZ(3);
    ShowForm();
    s->Show("frame");
    // Show paints just the frame's rectangle at the origin, carrying the depth 3 set beforehand.
    EXPECT_EQ(box->calls, (Calls{{Rect(0, 0, 40, 30), 3}}));
    EXPECT_TRUE(BoxShows({{0, 0}}));

    box->calls.clear();
    // Flushing and then taking the presented list empties it, so the check after the move sees
    // only that move's rectangles.
    backend.Flush();
    backend.TakePresented(*form);
    s->MoveTo(10, 5);
    // Old place (0, 0, 40, 30) and new place (10, 5, 50, 35) overlap, so a single call covers
    // their union.
    EXPECT_EQ(box->calls, (Calls{{Rect(0, 0, 50, 35), 3}}));
    EXPECT_TRUE(BoxShows({{10, 5}}));
    backend.Flush();
    // The same union reaches the backend shifted by the box offset (5, 7), which gives (5, 7, 55,
    // 42).
    EXPECT_EQ(backend.TakePresented(*form), std::vector<TRect>{Rect(BoxLeft, BoxTop, BoxLeft + 50, BoxTop + 35)});
}

TEST_F(SpriteTest, TouchingMoveRepaintsOldThenNew)
{
    auto* s = NewSprite();
    ShowForm();
    s->Show("frame");
    box->calls.clear();
    s->MoveTo(40, 0);
    // Right edges are exclusive, so the old right edge 40 and the new left edge 40 share no pixel;
    // the two places are repainted apart, the old one first.
    EXPECT_EQ(box->calls, (Calls{{Rect(0, 0, 40, 30), 0}, {Rect(40, 0, 80, 30), 0}}));
    EXPECT_TRUE(BoxShows({{40, 0}}));
}

TEST_F(SpriteTest, DepthChangeUnderPseudo3DRepaintsEachPlaceWithItsDepth)
{
    auto* s = NewSprite();
    box->ThreeD().Enabled = true;
    box->ThreeD().DiaF = 300;
    box->ThreeD().ZDis = 300;
    s->Place(0, 0, 10, 0, true);
    box->calls.clear();
    s->Place(10, 5, 12, 0, true);
    // Under pseudo-3D a change of depth splits even overlapping places, each repainted with its
    // own depth, old before new.
    EXPECT_EQ(box->calls, (Calls{{Rect(0, 0, 40, 30), 10}, {Rect(10, 5, 50, 35), 12}}));
    box->calls.clear();
    s->Place(12, 6, 12, 0, true);
    // At an unchanged depth the union applies again: (10, 5, 50, 35) and (12, 6, 52, 36) give (10,
    // 5, 52, 36).
    EXPECT_EQ(box->calls, (Calls{{Rect(10, 5, 52, 36), 12}}));
}

TEST_F(SpriteTest, HideRepaintsTheOldPlaceOnlyAndShowRunsTheHitTest)
{
    auto* s = NewSprite<TCountingSprite>();
    ShowForm();
    s->MoveTo(20, 10);
    EXPECT_TRUE(box->calls.empty()); // an invisible sprite moves unseen
    s->SetZ(4);
    s->Show("frame");
    EXPECT_EQ(box->calls, (Calls{{Rect(20, 10, 60, 40), 4}}));
    // Becoming visible runs exactly one hit test, which TCountingSprite counts in place of doing
    // it.
    EXPECT_EQ(s->hitTests, 1);
    EXPECT_TRUE(BoxShows({{20, 10}}));

    box->calls.clear();
    s->SetVisible(false);
    EXPECT_EQ(box->calls, (Calls{{Rect(20, 10, 60, 40), 4}}));
    // Hiding repaints the old place but runs no hit test.
    EXPECT_EQ(s->hitTests, 1);
    EXPECT_TRUE(BoxShows({}));

    box->calls.clear();
    s->SetVisible(false); // unchanged: nothing at all
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(SpriteTest, MoveToTheSamePlaceRepaintsOnceButSetXWithTheSameValueDoesNothing)
{
    auto* s = NewSprite<TCountingSprite>();
    int moves = 0;
    s->OnMove = TOnMoveEvent([&](TObject*, int&, int&) { ++moves; });
    s->Show("frame");
    s->MoveTo(7, 8);
    box->calls.clear();
    moves = 0;
    const int hits = s->hitTests;

    // MoveTo to the current place is not skipped: OnMove fires, the place is repainted once and a
    // hit test runs.
    s->MoveTo(7, 8);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(box->calls, (Calls{{Rect(7, 8, 47, 38), 0}}));
    EXPECT_EQ(s->hitTests, hits + 1);

    box->calls.clear();
    // The property setters compare with the stored value and do nothing, not even OnMove, when it
    // is unchanged.
    s->SetX(7);
    s->SetY(8);
    s->SetZ(0);
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(box->calls.empty());
    s->SetX(9);
    EXPECT_EQ(moves, 2);
    // SetX(9) acts as a move: (7, 8, 47, 38) and (9, 8, 49, 38) merge into (7, 8, 49, 38).
    EXPECT_EQ(box->calls, (Calls{{Rect(7, 8, 49, 38), 0}}));
}

TEST_F(SpriteTest, MoveEventsAdjustThePosition)
{
    auto* s = NewSprite();
    std::vector<std::string> seen;
    s->OnMove = TOnMoveEvent([&](TObject* sender, int& x, int&) {
        EXPECT_EQ(sender, s);
        x = 0;
    });
    s->OnMove3D = TOnMove3DEvent([&](TObject*, int& x, int& y, int& z) {
        seen.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z));
        y += 1;
        z = 6;
    });
    ShowForm();
    s->Show("frame");
    s->MoveTo(50, 20);
    EXPECT_EQ(s->GetX(), 0);
    EXPECT_EQ(s->GetY(), 21);
    EXPECT_EQ(s->GetZ(), 6);
    // The last record shows x already zeroed, so OnMove runs before OnMove3D, and y as passed to
    // MoveTo before the handler adds 1.
    EXPECT_EQ(seen.back(), "0,20,6");
    EXPECT_TRUE(BoxShows({{0, 21}}));
}

TEST_F(SpriteTest, AFailingMoveEventStoresNothing)
{
    auto* s = NewSprite();
    s->Show("frame");
    s->OnMove = TOnMoveEvent([](TObject*, int&, int&) { throw ESprite("no"); });
    box->calls.clear();
    // The handler's exception reaches the caller before anything is stored, so neither the
    // position nor the screen changes.
    EXPECT_THROW(s->MoveTo(30, 30), ESprite);
    EXPECT_EQ(s->GetX(), 0);
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(SpriteTest, WithoutBufferBackgroundMovesLeaveTrailsInTheBoxPicture)
{
    auto* s = NewSprite();
    // Without BufferBackground the sprite draws into the box picture itself, so no RepaintRect is
    // requested and old images stay in the picture.
    s->SetPlotmode(TPlotMode{PlotTransparent});
    ShowForm();
    s->Show("frame");
    s->MoveTo(50, 20);
    EXPECT_TRUE(box->calls.empty());
    auto& picture = box->Picture().Bitmap();
    for (int y = 0; y < BoxHeight; ++y)
        for (int x = 0; x < BoxWidth; ++x)
            ASSERT_EQ(picture.Pixel(x, y), Expected(x, y, {{0, 0}, {50, 20}})) << x << "," << y;
    // The next full paint shows the trail and the sprite in its place.
    box->Invalidate();
    backend.Flush();
    EXPECT_TRUE(BoxShows({{0, 0}, {50, 20}}));
}

TEST_F(SpriteTest, WithoutBufferBackgroundOnAFormMovesLeaveTrails)
{
    auto* s = NewSprite(false);
    // An empty plot mode is neither buffered nor transparent, so the frame is drawn opaque onto
    // the form.
    s->SetPlotmode(TPlotMode{});
    ShowForm();
    s->MoveTo(20, 20);
    s->Show("frame");
    s->MoveTo(23, 22);
    // The old picture stays; drawn opaque, the transparent corner is black.
    EXPECT_EQ(form->Surface().Pixel(21, 35), clRed);
    // (24, 23) is frame pixel (1, 1) of the new place, the black corner, drawn as it is because
    // the mode is opaque.
    EXPECT_EQ(form->Surface().Pixel(24, 23), clBlack);
    EXPECT_EQ(form->Surface().Pixel(54, 43), clLime);
    // (63, 30) lies outside both places and keeps the box background at box pixel (58, 23).
    EXPECT_EQ(form->Surface().Pixel(63, 30), Background(63 - BoxLeft, 30 - BoxTop));
}

TEST_F(SpriteTest, ABoxlessSpriteMovesWithoutTracesThroughItsSaveUnder)
{
    box->SetVisible(false);
    ShowForm();
    // A pattern on the form itself, as a paint handler would leave it.
    const auto pattern = [](int x, int y) { return RGB(static_cast<std::uint8_t>(x), 0x80, static_cast<std::uint8_t>(y)); };
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 130; ++x)
            form->Canvas().SetPixels(x, y, pattern(x, y));

    auto* s = NewSprite(false);
    s->MoveTo(10, 10);
    s->Show("frame");
    // A boxless sprite keeps the form pixels under its frame, sized like the frame, so it can
    // restore them when it moves or hides.
    ASSERT_NE(s->SaveUnder(), nullptr);
    EXPECT_EQ(s->SaveUnder()->Width(), FrameWidth);
    EXPECT_EQ(s->SaveUnder()->Height(), FrameHeight);
    // The saved copy starts at the sprite's place, so its pixel (0, 0) is form pixel (10, 10).
    EXPECT_EQ(s->SaveUnder()->Pixel(0, 0), pattern(10, 10));

    const auto formShows = [&](std::vector<Placed> sprites) {
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 130; ++x)
                if (form->Surface().Pixel(x, y) != Expected(x, y, sprites, pattern))
                    return ::testing::AssertionFailure() << "form pixel (" << x << ", " << y << ")";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(formShows({{10, 10}}));
    backend.Flush();
    backend.TakePresented(*form);
    s->MoveTo(13, 12); // composed in TempBitmap, shown as one rectangle
    EXPECT_TRUE(formShows({{13, 12}}));
    backend.Flush();
    // On the form there is no box offset: (10, 10, 50, 40) and (13, 12, 53, 42) present as one
    // rectangle, (10, 10, 53, 42).
    EXPECT_EQ(backend.TakePresented(*form), std::vector<TRect>{Rect(10, 10, 53, 42)});
    s->MoveTo(80, 50); // apart
    EXPECT_TRUE(formShows({{80, 50}}));
    s->SetVisible(false);
    EXPECT_TRUE(formShows({}));
}

TEST_F(SpriteTest, ABoxlessSpriteNeedsAFormAsOwner)
{
    TComponent owner(nullptr);
    auto* s = new TSprite(&owner);
    s->FrameList()->Add(TName("frame"), *FrameBitmap());
    // Without a box the sprite needs a form to draw on; a plain component owner fails the cast,
    // and Show leaves visibility and frame index as they were.
    EXPECT_THROW(s->Show("frame"), EInvalidCast);
    EXPECT_FALSE(s->Visible());
    EXPECT_EQ(s->FrameIndex(), -1);
}

TEST_F(SpriteTest, MirroringShowsInABoxOnly)
{
    auto* s = NewSprite();
    ShowForm();
    s->Show("frame");
    box->calls.clear();
    s->SetMirrorX(true);
    // Mirroring a visible sprite in a box repaints its place once.
    EXPECT_EQ(box->calls, (Calls{{Rect(0, 0, 40, 30), 0}}));
    EXPECT_TRUE(BoxShows({{0, 0, true}}));
    s->SetMirrorX(true);
    // Setting the same mirroring again repaints nothing, so the call count stays at one.
    EXPECT_EQ(box->calls.size(), 1u);

    auto* free = NewSprite(false);
    free->SetMirrorX(true); // hidden: only stored
    free->MoveTo(60, 50);
    free->Show("frame");
    EXPECT_EQ(form->Surface().Pixel(60, 50), Background(60 - BoxLeft, 50 - BoxTop)); // transparent corner
    // Frame column 11 is red, while mirrored it would be column 28 and lime, so on a form
    // mirroring is stored but not drawn.
    EXPECT_EQ(form->Surface().Pixel(71, 50), clRed); // unmirrored
    EXPECT_EQ(form->Surface().Pixel(99, 79), clLime);
}

TEST_F(SpriteTest, AFrameIndexThatNamesNoFrameRaisesTheListErrorAndChangesNothing)
{
    auto* s = NewSprite();
    s->Show("frame");
    box->calls.clear();
    // With one frame only index 0 is valid at run time; index 1 and Place with -2 raise the list's
    // own error.
    EXPECT_THROW(s->SetFrameIndex(1), EListError);
    EXPECT_THROW(s->Place(5, 5, 0, -2, true), EListError);
    // Neither failing call changed the frame, the position or the screen.
    EXPECT_EQ(s->FrameIndex(), 0);
    EXPECT_EQ(s->GetX(), 0);
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(SpriteTest, SelectingFramesAtRunTime)
{
    auto* s = NewSprite();
    s->FrameList()->Add(TName("logo"), *FrameBitmap());
    s->Show("logo");
    EXPECT_EQ(s->FrameIndex(), 1);
    EXPECT_EQ(s->CurrentFrame(), TName("logo"));
    // At run time -1, an empty name and "None" leave the current frame as it is.
    s->SetFrameIndex(-1);
    EXPECT_EQ(s->FrameIndex(), 1);
    s->SetCurrentFrame(TName(""));
    EXPECT_EQ(s->FrameIndex(), 1);
    s->SetCurrentFrame(TName("None"));
    EXPECT_EQ(s->FrameIndex(), 1);
    try {
        // Frame names match case-sensitively, unlike sequence names, so "Logo" does not find
        // "logo".
        s->SetCurrentFrame(TName("Logo"));
        FAIL() << "no error";
    } catch (const ESprite& e) {
        EXPECT_EQ(e.Message, "Frame not found: Logo");
    }
    EXPECT_EQ(s->FrameIndex(), 1);
    s->SetFrameIndex(0);
    EXPECT_EQ(s->CurrentFrameText(), "frame");
}

TEST_F(SpriteTest, SelectingFramesWhileDesigning)
{
    auto* s = NewSprite();
    s->FrameList()->Add(TName("b"), *FrameBitmap());
    s->FrameList()->Add(TName("c"), *FrameBitmap());
    s->SetDesigning(true);
    try {
        // While designing, the index is checked against -1 .. Count - 1 and a range error is
        // raised as ESprite.
        s->SetFrameIndex(3);
        FAIL() << "no error";
    } catch (const ESprite& e) {
        EXPECT_EQ(e.Message, "Frameindex should be between -1 and 2");
    }
    EXPECT_THROW(s->SetFrameIndex(-2), ESprite);
    s->SetFrameIndex(2);
    EXPECT_EQ(s->FrameIndex(), 2);
    s->SetCurrentFrame(TName("None"));
    EXPECT_EQ(s->FrameIndex(), 2);
    // While designing an empty name clears the frame to -1, whereas "None" still keeps it.
    s->SetCurrentFrame(TName(""));
    EXPECT_EQ(s->FrameIndex(), -1);
    // Place does nothing at all while designing.
    s->Place(10, 10, 0, 1, true);
    EXPECT_FALSE(s->Visible());
    EXPECT_TRUE(box->calls.empty());

    TSprite empty(nullptr);
    empty.SetDesigning(true);
    try {
        empty.SetFrameIndex(0);
        FAIL() << "no error";
    } catch (const ESprite& e) {
        // With no frames the allowed range shrinks to -1 .. -1.
        EXPECT_EQ(e.Message, "Frameindex should be between -1 and -1");
    }
}

TEST_F(SpriteTest, ASpriteWithoutAFrameDrawsNothing)
{
    auto* s = new TSprite(form);
    s->SetSpriteBox(box);
    ShowForm();
    // Showing without any frame makes the sprite visible but gives it no size, so nothing is
    // repainted.
    s->Show("");
    EXPECT_TRUE(s->Visible());
    EXPECT_EQ(s->GetWidth(), -1);
    EXPECT_TRUE(box->calls.empty());
    // Even a full repaint of the box shows only the background.
    box->RepaintRect(Rect(0, 0, BoxWidth, BoxHeight), 0);
    EXPECT_TRUE(BoxShows({}));
}

TEST_F(SpriteTest, ShowWithAnEmptyNameKeepsTheFrame)
{
    auto* s = NewSprite();
    s->FrameList()->Add(TName("second"), *FrameBitmap());
    s->SetFrameIndex(0);
    s->Show("");
    EXPECT_TRUE(s->Visible());
    EXPECT_EQ(s->FrameIndex(), 0);
    box->calls.clear();
    // Showing a sprite that is already visible, with the same frame, repaints nothing.
    s->Show("");
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(SpriteTest, TransparentColourRebuildsTheMasksWithoutRepainting)
{
    auto* s = NewSprite();
    ShowForm();
    s->Show("frame");
    box->calls.clear();
    // The masks are rebuilt at once, but nothing is repainted until Redraw.
    s->SetTransparent(clRed);
    EXPECT_EQ(s->Transparent(), clRed);
    EXPECT_TRUE(box->calls.empty());
    s->Redraw();
    // Red is see-through now and black is opaque.
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + 15, BoxTop + 15), Background(15, 15));
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + 1, BoxTop + 1), clBlack);
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + 25, BoxTop + 15), clLime);
}

TEST_F(SpriteTest, ChangingBoxesMovesTheSpriteBetweenLists)
{
    auto* s = NewSprite();
    auto* other = new TSpriteBox(form);
    EXPECT_EQ(box->SpriteCount(), 1);
    // SetSpriteBox takes the sprite out of the old box's list and adds it to the new one.
    s->SetSpriteBox(other);
    EXPECT_EQ(box->SpriteCount(), 0);
    EXPECT_EQ(other->Sprites(0), s);
    // Setting the same box again adds no second entry.
    s->SetSpriteBox(other);
    EXPECT_EQ(other->SpriteCount(), 1);
    // Deleting a box clears the box of each of its sprites, and deleting a sprite removes it from
    // its box.
    delete other;
    EXPECT_EQ(s->SpriteBox(), nullptr);
    s->SetSpriteBox(box);
    delete s;
    EXPECT_EQ(box->SpriteCount(), 0);
}

TEST_F(SpriteTest, AssigningListsCopiesIntoTheSpritesOwnObjects)
{
    auto* s = NewSprite();
    TSprite other(nullptr);
    TFrameList* own = other.FrameList();
    // SetFrameList copies the frames into the sprite's own list, whose pointer stays the same.
    other.SetFrameList(*s->FrameList());
    EXPECT_EQ(other.FrameList(), own);
    EXPECT_EQ(own->Count(), 1);
    auto* seq = new TSequence(s);
    seq->SetName(TName("Walk"));
    s->SequenceList()->Add(seq);
    other.SetSequenceList(*s->SequenceList());
    EXPECT_EQ(other.SequenceList()->Count(), 1);
    // Sequences are copied too, so the other sprite holds a new item rather than the original.
    EXPECT_NE(other.SequenceList()->Items(0), seq);
}

TEST_F(SpriteTest, SelectSequenceFindsByNameAndRewinds)
{
    auto* s = NewSprite();
    auto* seq = new TSequence(s);
    seq->SetName(TName("Walk"));
    s->SequenceList()->Add(seq);
    // Sequence names match case-insensitively; an unknown name raises ESprite and keeps the
    // current sequence, while an empty name clears it.
    s->SelectSequence("WALK");
    EXPECT_EQ(s->CurrentSequence(), seq);
    EXPECT_EQ(s->CurrentSequenceName(), TName("Walk"));
    EXPECT_THROW(s->SelectSequence("Run"), ESprite);
    EXPECT_EQ(s->CurrentSequence(), seq);
    s->SelectSequence("");
    EXPECT_EQ(s->CurrentSequence(), nullptr);
    EXPECT_EQ(s->CurrentSequenceName(), TName());
}

TEST_F(SpriteTest, ACloneSharesTheListsAndCopiesTheRest)
{
    auto* s = NewSprite();
    auto* seq = new TSequence(s);
    seq->SetName(TName("Walk"));
    s->SequenceList()->Add(seq);
    s->SelectSequence("Walk");
    s->SetRepeatCount(3);
    s->SetHitTest(THitTest::htRect);
    s->SetTag(9);
    s->SetPlotmode(TPlotMode{PlotTransparent});
    s->Place(12, 13, 4, 0, true);
    s->SetMirrorY(true);
    s->OnMove = TOnMoveEvent([](TObject*, int&, int&) {}, "spriteMove");

    // The clone shares the frame and sequence lists, joins the same box and copies position,
    // state, tag and the handler with its name.
    TSprite* clone = TSprite::CreateClone(*s);
    EXPECT_EQ(clone->Owner(), form);
    EXPECT_TRUE(clone->SharesLists());
    EXPECT_EQ(clone->FrameList(), s->FrameList());
    EXPECT_EQ(clone->SequenceList(), s->SequenceList());
    EXPECT_EQ(clone->SpriteBox(), box);
    EXPECT_EQ(box->SpriteCount(), 2);
    EXPECT_EQ(clone->GetX(), 12);
    EXPECT_EQ(clone->GetY(), 13);
    EXPECT_EQ(clone->GetZ(), 4);
    EXPECT_EQ(clone->HitTest(), THitTest::htRect);
    EXPECT_EQ(clone->CurrentSequence(), seq);
    EXPECT_EQ(clone->RepeatCount(), 3);
    EXPECT_EQ(clone->FrameIndex(), 0);
    EXPECT_TRUE(clone->MirrorY());
    EXPECT_EQ(clone->Plotmode(), TPlotMode{PlotTransparent});
    EXPECT_EQ(clone->Tag(), 9);
    EXPECT_EQ(clone->OnMove.Name(), "spriteMove");
    // It starts hidden with its animation timer off, whatever the source's state.
    EXPECT_FALSE(clone->Visible());
    EXPECT_FALSE(clone->AnimationTimer()->Enabled());

    delete clone; // leaves the shared lists alone
    EXPECT_EQ(s->FrameList()->Count(), 1);
    EXPECT_EQ(s->SequenceList()->Count(), 1);
    // Deleting the clone also removes it from the box.
    EXPECT_EQ(box->SpriteCount(), 1);
}

TEST_F(SpriteTest, ACloneOfABoxlessSpriteCopiesItsSaveUnder)
{
    auto* s = NewSprite(false);
    ShowForm();
    s->Show("frame");
    TSprite* clone = TSprite::CreateClone(*s);
    ASSERT_NE(clone->SaveUnder(), nullptr);
    // The clone of a boxless sprite gets its own saved background holding the same pixels.
    EXPECT_NE(clone->SaveUnder(), s->SaveUnder());
    EXPECT_EQ(clone->SaveUnder()->Width(), FrameWidth);
    EXPECT_EQ(clone->SaveUnder()->Pixel(5, 5), s->SaveUnder()->Pixel(5, 5));
    delete clone;
}
