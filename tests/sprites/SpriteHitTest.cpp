#include "sprites/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "tests/sprites/SpriteScene.h"

namespace {
using Pixels = std::vector<std::pair<int, int>>;

// A member of the box that is a sprite, but not a TSprite.
class TForeignSprite : public TVSprite {
public:
    using TVSprite::TVSprite;
    int GetWidth() const override { return 20; }
    int GetHeight() const override { return 20; }
    void Plot(TCanvas&, int, int, const TRect&) override {}
    void PlotScaled(TCanvas&, int, int, const TRect&, double) override {}
};

class SpriteHitTest : public SpriteScene {
protected:
    SpriteHitTest() { ShowForm(); }

    // A 20 x 20 frame, all transparent but for the Opaque pixels, or all
    // opaque without any.
    static std::unique_ptr<TBitmap> Square(const Pixels& opaque = {})
    {
        auto b = std::make_unique<TBitmap>(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                b->SetPixel(x, y, opaque.empty() ? clRed : clBlack);
        for (auto [x, y] : opaque)
            b->SetPixel(x, y, clLime);
        return b;
    }

    // A visible sprite of the box at (X, Y) and depth Z showing Square(Opaque).
    // Its frame is the second of its list, so the cell does not start at 0.
    TSprite* NewSquare(int x, int y, int z = 0, const Pixels& opaque = {})
    {
        auto* s = new TSprite(form);
        s->FrameList()->Add(TName("first"), *FrameBitmap());
        s->FrameList()->Add(TName("square"), *Square(opaque));
        s->SetSpriteBox(box);
        s->Place(x, y, z, 1, true);
        return s;
    }

    // Gives S a handler that records whom it hits.
    void Listen(TSprite& s, THitTest kind)
    {
        s.SetHitTest(kind);
        s.OnHit = TOnHitEvent([this](TObject* sender, TSprite* whom) {
            EXPECT_EQ(sender, senderWanted);
            hits.push_back(whom);
        });
        senderWanted = &s;
    }

    TObject* senderWanted = nullptr;
    std::vector<TSprite*> hits;
};
} // namespace

TEST_F(SpriteHitTest, RectanglesHitWhenTheyShareAPixel)
{
    TSprite* first = NewSquare(0, 0);
    TSprite* second = NewSquare(10, 10);
    Listen(*first, THitTest::htRect);

    first->MoveTo(1, 0);
    EXPECT_EQ(hits, (std::vector<TSprite*>{second}));

    hits.clear();
    first->MoveTo(30, 0);
    first->MoveTo(-10, 10); // the right edge only touches the other's left edge
    first->MoveTo(10, -10);
    EXPECT_TRUE(hits.empty());
}

TEST_F(SpriteHitTest, NoTestForItselfAnInvisibleSpriteAHiddenOneOrWithoutAHandler)
{
    TSprite* first = NewSquare(0, 0);
    Listen(*first, THitTest::htRect);
    first->MoveTo(1, 1);
    EXPECT_TRUE(hits.empty()); // alone in the box, over its own place

    TSprite* second = NewSquare(5, 5);
    second->SetVisible(false);
    first->MoveTo(2, 2);
    EXPECT_TRUE(hits.empty());

    second->SetVisible(true);
    first->SetVisible(false);
    first->MoveTo(3, 3);
    EXPECT_TRUE(hits.empty());

    // Shown again, it tests afresh; the other's move tests nothing, as the
    // other has no handler.
    first->SetVisible(true);
    EXPECT_EQ(hits, (std::vector<TSprite*>{second}));
    hits.clear();
    second->MoveTo(4, 4);
    EXPECT_TRUE(hits.empty());

    first->SetHitTest(THitTest::htNone);
    first->MoveTo(5, 5);
    EXPECT_TRUE(hits.empty());
}

TEST_F(SpriteHitTest, ASpriteWithoutABoxMeetsNothing)
{
    auto* loose = new TSprite(form);
    loose->FrameList()->Add(TName("square"), *Square());
    NewSquare(0, 0);
    Listen(*loose, THitTest::htRect);
    loose->Place(0, 0, 0, 0, true);
    EXPECT_TRUE(hits.empty());
}

TEST_F(SpriteHitTest, HitsAreReportedFarthestFirst)
{
    TSprite* back = NewSquare(0, 0, 30);
    TSprite* middle = NewSquare(0, 0, 20);
    TSprite* front = NewSquare(0, 0, 10);
    Listen(*front, THitTest::htRect);
    front->MoveTo(1, 1);
    EXPECT_EQ(hits, (std::vector<TSprite*>{back, middle}));
}

TEST_F(SpriteHitTest, AMemberThatIsNoTSpriteFailsTheTestAfterTheMove)
{
    TSprite* first = NewSquare(0, 0);
    auto* foreign = new TForeignSprite(form);
    box->AddSprite(foreign);
    first->MoveTo(1, 0); // no handler: no test, no failure

    Listen(*first, THitTest::htRect);
    try {
        first->MoveTo(2, 0);
        ADD_FAILURE() << "no EInvalidCast";
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message, "Invalid class typecast");
    }
    EXPECT_EQ(first->GetX(), 2);
    box->RemoveSprite(foreign);
}

TEST_F(SpriteHitTest, PixelsHitOnlyWhereBothAreOpaque)
{
    // The first sprite at (0, 0), the second at (10, 10): they overlap in
    // (10, 10) .. (20, 20). Opaque pixels are given in frame coordinates.
    struct Case {
        const char* Name;
        Pixels First;
        Pixels Second;
        bool Hit;
    };
    const Case cases[] = {
        {"one shared pixel", {{15, 15}, {2, 2}}, {{5, 5}}, true},
        {"the overlap's corners", {{10, 10}}, {{0, 0}}, true},
        {"far corner", {{19, 19}}, {{9, 9}}, true},
        {"each opaque where the other is not", {{12, 12}}, {{5, 5}}, false},
        {"opaque in both only outside the overlap", {{2, 2}}, {{15, 15}}, false},
        {"neighbours", {{14, 15}}, {{5, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSprite* second = NewSquare(10, 10, 0, c.Second);
        TSprite* first = NewSquare(0, 0, 0, c.First);
        Listen(*first, THitTest::htPixel);
        hits.clear();
        first->MoveTo(0, 0);
        EXPECT_EQ(hits, c.Hit ? std::vector<TSprite*>{second} : std::vector<TSprite*>{});
        delete first;
        delete second;
    }
}

TEST_F(SpriteHitTest, PixelsAreComparedAsStoredNotAsDrawn)
{
    // Mirrored, the first sprite's one opaque pixel is drawn at (4, 15),
    // outside the overlap; stored, it lies at (15, 15) inside it.
    TSprite* second = NewSquare(10, 10, 0, {{5, 5}});
    TSprite* first = NewSquare(0, 0, 0, {{15, 15}});
    first->SetMirrorX(true);
    Listen(*first, THitTest::htPixel);
    first->MoveTo(0, 0);
    EXPECT_EQ(hits, (std::vector<TSprite*>{second}));
}

TEST_F(SpriteHitTest, TheWorkWidthIsTheOverlapRoundedUpTo16)
{
    struct Case {
        int OverlapWidth;
        int WorkWidth;
    };
    for (const Case c : {Case{5, 16}, Case{16, 16}, Case{17, 32}, Case{1, 16}, Case{20, 32}}) {
        SCOPED_TRACE(c.OverlapWidth);
        // Opaque in both only in the overlap's last column, so the parts
        // stretched over the wider work bitmap must keep it.
        const int left = 20 - c.OverlapWidth;
        TSprite* second = NewSquare(left, 3, 0, {{c.OverlapWidth - 1, 10}});
        TSprite* first = NewSquare(0, 0, 0, {{19, 13}});
        Listen(*first, THitTest::htPixel);
        hits.clear();
        first->MoveTo(0, 0);
        ASSERT_NE(first->PixelHitTester(), nullptr);
        EXPECT_EQ(first->PixelHitTester()->WorkArea(), Rect(0, 0, c.WorkWidth, 17));
        EXPECT_EQ(hits, (std::vector<TSprite*>{second}));
        delete first;
        delete second;
    }
}

TEST_F(SpriteHitTest, AReusedWorkBitmapKeepsNothingFromAnEarlierTest)
{
    // A wide, tall hit first leaves ones in the work bitmap beyond the
    // smaller overlap that follows, where nothing is opaque in both.
    TSprite* wide = NewSquare(0, 0);
    TSprite* first = NewSquare(0, 0);
    Listen(*first, THitTest::htPixel);
    first->MoveTo(0, 0);
    EXPECT_EQ(hits, (std::vector<TSprite*>{wide}));
    EXPECT_EQ(first->PixelHitTester()->WorkArea(), Rect(0, 0, 32, 20));

    hits.clear();
    wide->SetVisible(false);
    NewSquare(16, 16, 0, {{10, 10}});
    first->MoveTo(0, 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(first->PixelHitTester()->WorkArea(), Rect(0, 0, 16, 4));
}

TEST_F(SpriteHitTest, TheCurrentMaskIsTheListsMaskWhileThereIsAFrame)
{
    auto* s = new TSprite(form);
    EXPECT_EQ(s->CurrentMask(), nullptr);
    s->FrameList()->Add(TName("square"), *Square());
    s->SetSpriteBox(box);
    s->Place(0, 0, 0, 0, true);
    EXPECT_EQ(s->CurrentMask(), &s->FrameList()->MaskBitmap());
    EXPECT_TRUE(s->CurrentMask()->Monochrome());
}
