/*
 * Tests TSpriteBox: how its sprite list keeps depth order, how sprites are detached when the box
 * is destroyed, how TThreeD projects and rounds its scale, and how RepaintRect composes the
 * background picture and the sprites onto the form's canvas. Painting tests first fill the whole
 * form with white. Pixels the box did not touch stay white, so FormIs can tell painted pixels from
 * untouched ones. Rectangles given to the box are in box coordinates, while FormIs and the form's
 * surface use form coordinates, hence the BoxLeft and BoxTop offsets.
 */
#include "sprites/SpriteBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/WinControl.h"
#include "sprites/Real6.h"
#include "tests/sprites/SpriteScene.h"

namespace {
using Call = TRecordingBox::Call;
using Calls = std::vector<Call>;

class SpriteBoxTest : public SpriteScene {
protected:
    // The box's sprites by name, in list order.
    std::string Order() const
    {
        // Each name is followed by a space, so expected strings end with one.
        std::string s;
        for (int i = 0; i < box->SpriteCount(); ++i)
            s += box->Sprites(i)->Name() + " ";
        return s;
    }

    TSprite* Named(const std::string& name, int z)
    {
        auto* s = new TSprite(form);
        s->SetName(name);
        // The depth is set before the box so that the sprite is inserted at that depth.
        s->SetZ(z);
        s->SetSpriteBox(box);
        return s;
    }

    // Every form pixel inside Rect (form coordinates) is Inside, the others
    // Outside.
    ::testing::AssertionResult FormIs(const TRect& rect, const std::function<TColor(int, int)>& inside,
                                      TColor outside)
    {
        for (int y = 0; y < form->Height(); ++y)
            for (int x = 0; x < form->Width(); ++x) {
                // The outside colour is white in every call, so comparing every pixel also shows
                // that nothing outside the rectangle was painted.
                const bool in = PtInRect(rect, Point(x, y));
                const TColor want = in ? inside(x, y) : outside;
                if (form->Surface().Pixel(x, y) != want)
                    return ::testing::AssertionFailure() << "form pixel (" << x << ", " << y << ")";
            }
        return ::testing::AssertionSuccess();
    }

    void FillForm(TColor color)
    {
        for (int y = 0; y < form->Height(); ++y)
            for (int x = 0; x < form->Width(); ++x)
                form->Canvas().SetPixels(x, y, color);
    }
};
} // namespace

TEST_F(SpriteBoxTest, CreateGivesTheDefaultSizeAndAZeroThreeD)
{
    TSpriteBox fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 210);
    EXPECT_EQ(fresh.Height(), 210);
    EXPECT_EQ(fresh.SpriteCount(), 0);
    const TThreeD& t = fresh.ThreeD();
    EXPECT_FALSE(t.Enabled);
    EXPECT_EQ(t.XDis, 0);
    EXPECT_EQ(t.YDis, 0);
    EXPECT_EQ(t.ZDis, 0);
    EXPECT_EQ(t.DiaF, 0);
    EXPECT_THROW(fresh.Sprites(0), EListError);
}

TEST_F(SpriteBoxTest, SpritesOfEqualDepthKeepTheirOrder)
{
    TSprite* s1 = Named("S1", 5);
    Named("S2", 10);
    TSprite* s3 = Named("S3", 5);
    // Greater depth comes first. S1 and S3 share depth 5 and keep the order in which they joined.
    EXPECT_EQ(Order(), "S2 S1 S3 ");

    s3->SetZ(10); // after S2, which has that depth already
    EXPECT_EQ(Order(), "S2 S3 S1 ");
    s3->SetZ(5); // before S1, which has that depth already
    // A sprite whose depth changes moves only until the order holds again. Among equal depths it
    // therefore stays on the side it came from: at the end when moving back, at the front when
    // moving forward.
    EXPECT_EQ(Order(), "S2 S3 S1 ");
    s1->SetZ(20);
    EXPECT_EQ(Order(), "S1 S2 S3 ");
    s1->SetZ(0);
    EXPECT_EQ(Order(), "S2 S3 S1 ");

    box->RemoveSprite(s1);
    EXPECT_EQ(Order(), "S2 S3 ");
    box->RemoveSprite(s1); // no longer there: nothing
    // Reordering a sprite that is not in the list changes nothing.
    box->ReorderSprite(s1);
    EXPECT_EQ(Order(), "S2 S3 ");
}

TEST_F(SpriteBoxTest, DestroyingTheBoxDetachesEverySprite)
{
    TSprite* s1 = Named("S1", 1);
    TSprite* s2 = Named("S2", 2);
    delete box;
    EXPECT_EQ(s1->SpriteBox(), nullptr);
    EXPECT_EQ(s2->SpriteBox(), nullptr);
}

TEST_F(SpriteBoxTest, ProjectionFollowsTheWorkedExamples)
{
    TThreeD t;
    t.DiaF = 300;
    t.ZDis = 300;
    t.XDis = 100;
    t.YDis = 40;
    // The scale is DiaF / (z + ZDis). Here it is 300 / 300 = 1, so x = XDis + (x - XDis) * 1 stays
    // 60.
    TProjection p = t.Project(60, 20, 0);
    EXPECT_EQ(p.X, 60);
    EXPECT_EQ(p.Y, 20);
    EXPECT_EQ(p.Scale, 1.0);
    // Here the scale is 300 / 600 = 0.5. That gives x = 100 + (-40) / 2 = 80 and y = 40 + (-20) /
    // 2 = 30.
    p = t.Project(60, 20, 300);
    EXPECT_EQ(p.X, 80);
    EXPECT_EQ(p.Y, 30);
    EXPECT_EQ(p.Scale, 0.5);
    p = t.Project(61, 20, 300); // -39 * 300 / 600 truncates toward zero
    EXPECT_EQ(p.X, 81);

    t = TThreeD();
    t.DiaF = 100;
    t.ZDis = 100;
    // With XDis and YDis at 0, (10, 10) at depth 100 scales by 100 / 200 to (5, 5), and a size of
    // 20 scales to 10.
    p = t.Project(10, 10, 100);
    EXPECT_EQ(p.X, 5);
    EXPECT_EQ(p.Y, 5);
    EXPECT_EQ(ScaledSize(p.Scale, 20), 10);
}

TEST_F(SpriteBoxTest, ScaledSizesRoundHalvesToEven)
{
    // 1.5 and 2.5 both round to 2, and 3.5 rounds to 4: halves go to the even neighbour.
    EXPECT_EQ(ScaledSize(0.5, 3), 2);
    EXPECT_EQ(ScaledSize(0.5, 5), 2);
    EXPECT_EQ(ScaledSize(0.5, 7), 4);
    EXPECT_EQ(ScaledSize(1.0, -1), -1);
    // A product beyond the int range gives the largest int.
    EXPECT_EQ(ScaledSize(1e12, 30000), 2147483647);
}

TEST_F(SpriteBoxTest, TheScaleKeeps40SignificantBits)
{
    // The 6-byte real holds exactly 40 significant bits and rounds halves
    // away from zero, so it is a second opinion on every quotient.
    const std::pair<int, int> cases[] = {{1, 3}, {2, 3}, {300, 7}, {-5, 11}, {100, 200}, {2147483647, 3}, {1, 2147483647}};
    for (const auto& [n, d] : cases) {
        SCOPED_TRACE(std::to_string(n) + "/" + std::to_string(d));
        const double scale = TThreeD::RoundTo40Bits(n, d);
        EXPECT_EQ(scale, Real6::FromDouble(static_cast<double>(n) / d).ToDouble());
    }
    EXPECT_NE(TThreeD::RoundTo40Bits(1, 3), 1.0 / 3);
    // A quotient exactly halfway between two 40-bit values goes away from zero.
    const std::int64_t big = (std::int64_t{1} << 40) + 1; // 41 significant bits
    // 2^40 + 1 over 2 is 2^39 + 0.5, exactly halfway between 40-bit neighbours, so it goes up to
    // 2^39 + 1.
    EXPECT_EQ(TThreeD::RoundTo40Bits(big, 2), static_cast<double>((std::int64_t{1} << 39) + 1));
    // At 2^40 the 40-bit step is 2, so -(2^40 + 1) lies halfway between steps and goes away from
    // zero, to -(2^40 + 2).
    EXPECT_EQ(TThreeD::RoundTo40Bits(-big, 1), -static_cast<double>((std::int64_t{1} << 40) + 2));
}

TEST_F(SpriteBoxTest, ADepthInTheEyesPlaneDrawsNothingAndDoesNotFail)
{
    TThreeD t;
    t.Enabled = true;
    t.DiaF = 100;
    t.ZDis = -7;
    t.XDis = 3;
    t.YDis = 4;
    // Depth 7 plus ZDis -7 is 0, the eye's plane. The result is the vanishing point (XDis, YDis)
    // with scale 0 rather than a division by zero.
    const TProjection p = t.Project(50, 60, 7);
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 4);
    EXPECT_EQ(p.Scale, 0.0);

    // Wrapping instead of overflowing: the smallest value over -1 included.
    t.ZDis = 0;
    t.XDis = 0;
    t.DiaF = -1;
    // INT_MIN times -1 over 1 would be 2^31. That wraps back to INT_MIN instead of trapping.
    EXPECT_EQ(t.Project(-2147483647 - 1, 0, 1).X, -2147483647 - 1);

    auto* s = NewSprite();
    box->ThreeD().Enabled = true;
    box->ThreeD().DiaF = 100;
    box->ThreeD().ZDis = -7;
    ShowForm();
    FillForm(clWhite);
    s->Place(10, 10, 7, 0, true);
    // Depth 7 projects the rectangle to zero size, so the empty Rect makes FormIs demand white on
    // every form pixel.
    box->RepaintRect(Rect(0, 0, 40, 30), 7);
    EXPECT_TRUE(FormIs(Rect(0, 0, 0, 0), [](int, int) { return clWhite; }, clWhite));
}

TEST_F(SpriteBoxTest, ProjectedRepaintUsesTheProjectedRectangle)
{
    NewSprite(); // hidden, but its frame brings TempBitmap
    ShowForm();
    box->Picture().SetGraphic(nullptr); // composes black
    FillForm(clWhite);
    box->ThreeD().Enabled = true;
    box->ThreeD().DiaF = 100;
    box->ThreeD().ZDis = 100;
    // At depth 100 the scale is 0.5, so box rectangle (10, 10, 30, 30) is painted as (5, 5, 15,
    // 15).
    box->RepaintRect(Rect(10, 10, 30, 30), 100);
    const auto black = [](int, int) { return clBlack; };
    EXPECT_TRUE(FormIs(Rect(BoxLeft + 5, BoxTop + 5, BoxLeft + 15, BoxTop + 15), black, clWhite));

    FillForm(clWhite);
    box->RepaintRect(Rect(10, 10, 30, 30), TSpriteBox::NoProjection);
    EXPECT_TRUE(FormIs(Rect(BoxLeft + 10, BoxTop + 10, BoxLeft + 30, BoxTop + 30), black, clWhite));
}

TEST_F(SpriteBoxTest, ProjectedSpritesAreDrawnScaledTowardTheVanishingPoint)
{
    auto* s = NewSprite();
    box->ThreeD().Enabled = true;
    box->ThreeD().DiaF = 100;
    box->ThreeD().ZDis = 100;
    // 40 and 20 halve to 20 and 10, and the 40 by 30 frame halves to 20 by 15.
    s->Place(40, 20, 100, 0, true); // shown at (20, 10), 20 x 15
    box->Invalidate();
    ShowForm();
    const auto at = [&](int x, int y) { return form->Surface().Pixel(BoxLeft + x, BoxTop + y); };
    // These points lie just outside the drawn sprite or on its transparent pixels, so the
    // background shows. (25, 20) and (39, 24) are inside it.
    EXPECT_EQ(at(19, 14), Background(19, 14));
    EXPECT_EQ(at(20, 10), Background(20, 10)); // the transparent corner, halved
    EXPECT_EQ(at(25, 20), clRed);
    EXPECT_EQ(at(39, 24), clLime);
    EXPECT_EQ(at(40, 24), Background(40, 24));
    EXPECT_EQ(at(39, 25), Background(39, 25));
}

TEST_F(SpriteBoxTest, RepaintWithoutSpritesCopiesTheBackgroundUnchanged)
{
    auto* frames = new TSprite(form); // brings TempBitmap, is in no box
    frames->FrameList()->Add(TName("frame"), *FrameBitmap());
    ShowForm();
    FillForm(clWhite);
    box->RepaintRect(Rect(20, 10, 50, 40), 0);
    EXPECT_TRUE(FormIs(Rect(BoxLeft + 20, BoxTop + 10, BoxLeft + 50, BoxTop + 40),
                       [](int x, int y) { return Background(x - BoxLeft, y - BoxTop); }, clWhite));
}

TEST_F(SpriteBoxTest, AMissingOrEmptyPictureComposesBlack)
{
    auto* s = NewSprite();
    ShowForm();
    s->Show("frame");
    const auto blackUnderSprite = [](int x, int y) {
        return Expected(x, y, {{0, 0}}, [](int, int) { return clBlack; });
    };
    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            box->Picture().SetGraphic(nullptr);
        else
            box->Picture().SetGraphic(std::make_unique<TBitmap>());
        FillForm(clWhite);
        box->RepaintRect(Rect(0, 0, 50, 40), 0);
        EXPECT_TRUE(FormIs(Rect(BoxLeft, BoxTop, BoxLeft + 50, BoxTop + 40),
                           [&](int x, int y) { return blackUnderSprite(x - BoxLeft, y - BoxTop); }, clWhite))
            << "round " << round;
    }
}

TEST_F(SpriteBoxTest, RectanglesBeyondTheBackgroundAreClippedAndBlack)
{
    auto* s = NewSprite();
    ShowForm();
    s->Place(80, 45, 0, 0, true); // partly off the box
    FillForm(clWhite);
    box->RepaintRect(Rect(-10, -10, 20, 20), 0);
    // Inside the box only; off the picture black.
    EXPECT_TRUE(FormIs(Rect(BoxLeft, BoxTop, BoxLeft + 20, BoxTop + 20),
                       [](int x, int y) { return Background(x - BoxLeft, y - BoxTop); }, clWhite)
                << "the part before the box");
    FillForm(clWhite);
    box->RepaintRect(Rect(70, 40, 140, 90), 0);
    const auto inBox = [&](int x, int y) { return Expected(x - BoxLeft, y - BoxTop, {{80, 45}}); };
    // Only the part inside the box is repainted, although the rectangle reaches past the box's
    // right and bottom edges.
    EXPECT_TRUE(FormIs(Rect(BoxLeft + 70, BoxTop + 40, BoxLeft + BoxWidth, BoxTop + BoxHeight), inBox, clWhite));

    // A smaller picture than the box: beyond it the composition is black.
    box->Picture().SetGraphic(std::make_unique<TBitmap>(10, 10));
    FillForm(clWhite);
    box->RepaintRect(Rect(0, 0, 30, 30), 0);
    // (25, 25) lies beyond the 10 by 10 picture, so it is black.
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + 25, BoxTop + 25), clBlack);

    // A scale far above 1 reaches past TempBitmap (79 x 59 here): what lies
    // beyond it is left as the form showed it.
    ASSERT_EQ(TempBitmap()->Width(), 79);
    box->ThreeD().Enabled = true;
    box->ThreeD().DiaF = 1000;
    // The scale is 1000 / (0 + 1) = 1000, so the 40 by 30 rectangle projects to 40000 by 30000. It
    // is cut to TempBitmap, which ends before form pixel BoxLeft + 90.
    box->ThreeD().ZDis = 1;
    FillForm(clWhite);
    box->RepaintRect(Rect(0, 0, 40, 30), 0);
    EXPECT_EQ(form->Surface().Pixel(BoxLeft, BoxTop), clBlack);
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + 78, BoxTop + 58), clBlack);
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + 90, BoxTop + 10), clWhite);
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + BoxWidth, BoxTop), clWhite);
}

TEST_F(SpriteBoxTest, PaintDrawsEveryVisibleSpriteFarthestFirstInsideTheBox)
{
    auto* far = NewSprite();
    auto* near = NewSprite();
    auto* hidden = NewSprite();
    far->Place(0, 0, 10, 0, true);
    near->Place(30, 20, 1, 0, true);
    hidden->Place(70, 40, 0, 0, false);
    // Even with a frame chosen, a sprite placed invisible is not drawn.
    hidden->SetFrameIndex(0);
    near->Place(75, 45, 1, 0, true); // reaches past the box's right and bottom
    box->Invalidate();
    ShowForm();
    EXPECT_TRUE(BoxShows({{0, 0}, {75, 45}}));
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + BoxWidth, BoxTop + 50), clBlack); // clipped to the box
    EXPECT_EQ(form->Surface().Pixel(BoxLeft + 90, BoxTop + BoxHeight), clBlack);
}

TEST_F(SpriteBoxTest, ABoxOnAPanelShowsItsPictureButNoSprites)
{
    auto* panel = new TWinControl(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 130, 90);
    box->SetParent(panel);
    auto* s = NewSprite();
    ShowForm();
    s->Show("frame");
    s->MoveTo(5, 5);
    // On a panel the box has no form canvas to draw sprites on, so only the picture reaches the
    // screen.
    EXPECT_EQ(box->FormCanvas(), nullptr);
    box->Invalidate();
    backend.Flush();
    EXPECT_TRUE(BoxShows({}));
}

TEST_F(SpriteBoxTest, SetClipNestsAndRestoresTheFormerClipBox)
{
    TCanvas& canvas = form->Canvas();
    TRect clip;
    box->SetClip();
    GetClipBox(canvas.Handle(), &clip);
    EXPECT_EQ(clip, Rect(BoxLeft, BoxTop, BoxLeft + BoxWidth, BoxTop + BoxHeight));
    box->SetBounds(0, 0, 10, 10);
    // The clip is already set, so even the new bounds are ignored until RestoreClip.
    box->SetClip(); // nested: nothing
    GetClipBox(canvas.Handle(), &clip);
    EXPECT_EQ(clip, Rect(BoxLeft, BoxTop, BoxLeft + BoxWidth, BoxTop + BoxHeight));
    box->RestoreClip();
    GetClipBox(canvas.Handle(), &clip);
    // The clip returns to the whole 130 by 90 form, as it was before the first SetClip.
    EXPECT_EQ(clip, Rect(0, 0, 130, 90));
}
