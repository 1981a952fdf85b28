/*
 * Tests the sprite base class: a new sprite's defaults, positions that keep only their low 16 bits
 * sign-extended, how SetLeft and BoundsRect route through virtual members, overlap tests that need
 * a shared pixel, and the EAbstractError thrown by the size and drawing operations of a bare
 * TVSprite. TBlockSprite gives fixed sizes and appends each overridden call's name to calls, so a
 * test can check which virtual members ran and in what order.
 */
#include "sprites/VSprite.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {
// A sprite of a fixed size that records which getters and setters run.
class TBlockSprite : public TVSprite {
public:
    // Width and height are stored as given, so zero or negative sizes reach the base class
    // unchanged, as the Overlaps cases need.
    TBlockSprite(int width, int height) : TVSprite(nullptr), width_(width), height_(height) {}

    void SetX(int value) override
    {
        calls += "SetX ";
        TVSprite::SetX(value);
    }
    int GetLeft() const override
    {
        calls += "left ";
        return TVSprite::GetLeft();
    }
    int GetTop() const override
    {
        calls += "top ";
        return TVSprite::GetTop();
    }
    int GetWidth() const override
    {
        calls += "width ";
        return width_;
    }
    int GetHeight() const override
    {
        calls += "height ";
        return height_;
    }

    // Mutable so the const getters can append to it; tests clear it before the step whose calls
    // they check.
    mutable std::string calls;

private:
    int width_;
    int height_;
};
} // namespace

TEST(VSpriteTest, NewSpriteIsInvisibleAtOriginWithDepthZero)
{
    TVSprite sprite(nullptr);
    EXPECT_FALSE(sprite.Visible());
    EXPECT_EQ(sprite.GetX(), 0);
    EXPECT_EQ(sprite.GetY(), 0);
    EXPECT_EQ(sprite.GetZ(), 0);
}

TEST(VSpriteTest, PositionsKeepTheirLow16BitsSignExtended)
{
    TVSprite sprite(nullptr);
    sprite.SetX(40000);
    // 40000 does not fit in 16 signed bits: 40000 - 65536 = -25536. Likewise 32768 wraps to
    // -32768, and 65543 keeps only 7.
    EXPECT_EQ(sprite.GetX(), -25536);
    sprite.SetX(-32768);
    EXPECT_EQ(sprite.GetX(), -32768);
    sprite.SetY(32768);
    EXPECT_EQ(sprite.GetY(), -32768);
    sprite.SetZ(65536 + 7);
    EXPECT_EQ(sprite.GetZ(), 7);
    // SetTop writes the same coordinate that GetY reads.
    sprite.SetTop(-1);
    EXPECT_EQ(sprite.GetY(), -1);
    EXPECT_EQ(sprite.GetTop(), -1);
}

TEST(VSpriteTest, SetLeftReachesAnOverriddenSetX)
{
    TBlockSprite sprite(1, 1);
    // SetLeft must go through the virtual SetX, so a subclass override sees the change.
    sprite.SetLeft(5);
    EXPECT_EQ(sprite.calls, "SetX ");
    EXPECT_EQ(sprite.GetX(), 5);
}

TEST(VSpriteTest, BoundsRectAsksHeightWidthTopLeftInThatOrder)
{
    TBlockSprite sprite(30, 40);
    sprite.SetX(10);
    sprite.SetY(20);
    // The two setters above logged "SetX ", so clearing leaves only BoundsRect's calls.
    sprite.calls.clear();
    // Rect takes left, top, right and bottom, so a 30 by 40 sprite at (10, 20) ends at 10 + 30 =
    // 40 and 20 + 40 = 60.
    EXPECT_EQ(sprite.BoundsRect(), Rect(10, 20, 40, 60));
    EXPECT_EQ(sprite.calls, "height width top left ");
}

TEST(VSpriteTest, OverlapsNeedsACommonPixel)
{
    struct Case {
        int width, height;
        TRect rect;
        bool overlaps;
    };
    // The sprite covers x 10 to 39 and y 20 to 59, with right and bottom exclusive. Rect(0, 0, 11,
    // 21) shares only pixel (10, 20), and a zero or negative width or height never overlaps.
    const Case cases[] = {
        {30, 40, Rect(39, 59, 50, 70), true},  // shares the corner pixel (39, 59)
        {30, 40, Rect(40, 20, 50, 60), false}, // touches the right edge
        {30, 40, Rect(10, 60, 40, 70), false}, // touches the bottom edge
        {30, 40, Rect(0, 0, 11, 21), true},
        {-1, 40, Rect(0, 0, 100, 100), false},
        {30, -1, Rect(0, 0, 100, 100), false},
        {0, 40, Rect(0, 0, 100, 100), false},
        {30, 0, Rect(0, 0, 100, 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " against " +
                     std::to_string(c.rect.Left) + "," + std::to_string(c.rect.Top));
        TBlockSprite sprite(c.width, c.height);
        sprite.SetX(10);
        sprite.SetY(20);
        EXPECT_EQ(sprite.Overlaps(c.rect), c.overlaps);
    }
}

TEST(VSpriteTest, AbstractOperationsRaiseTheAbstractError)
{
    TVSprite sprite(nullptr);
    TBitmap target(2, 2);
    const TRect area = Rect(0, 0, 2, 2);
    EXPECT_THROW(sprite.GetWidth(), EAbstractError);
    EXPECT_THROW(sprite.GetHeight(), EAbstractError);
    EXPECT_THROW(sprite.Plot(target.Canvas(), 0, 0, area), EAbstractError);
    EXPECT_THROW(sprite.PlotScaled(target.Canvas(), 0, 0, area, 0.5), EAbstractError);
    // BoundsRect throws as well, since it asks the abstract height first.
    EXPECT_THROW(sprite.BoundsRect(), EAbstractError);
    // Checks the text of the exception; the EXPECT_THROW lines above already fail if nothing is
    // thrown.
    try {
        sprite.GetWidth();
    } catch (const EAbstractError& e) {
        EXPECT_EQ(e.Message, "Abstract Error");
    }
}
