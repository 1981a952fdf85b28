// A sprite's move must not allocate: the composition buffer is shared and
// every copy works in place. This binary counts every allocation
// (tests/support/CountingAllocator.h), and the tests compare the count across
// moves.

#include <gtest/gtest.h>

#include "tests/sprites/SpriteScene.h"
#include "tests/support/CountingAllocator.h"

namespace {
class SpriteMoveAllocationTest : public SpriteScene {
protected:
    // Allocations made by Moves moves of Sprite by (DX, DY) and back, after
    // a first round that lets every buffer reach its size (the form keeps up
    // to 16 changed rectangles for its backend before it merges them).
    long AllocationsOver(TSprite& sprite, int moves, int dx, int dy)
    {
        const int x = sprite.GetX();
        const int y = sprite.GetY();
        for (int i = 0; i < 40; ++i)
            sprite.MoveTo(x + (i % 2) * dx, y + (i % 2) * dy);
        box->calls.clear();
        box->calls.reserve(static_cast<std::size_t>(2 * moves)); // the recording is the test's, not the move's
        const long before = AllocationCount();
        for (int i = 0; i < moves; ++i)
            sprite.MoveTo(x + (i % 2) * dx, y + (i % 2) * dy);
        return AllocationCount() - before;
    }
};
} // namespace

TEST_F(SpriteMoveAllocationTest, CountingWorks)
{
    const long before = AllocationCount();
    delete new int(5);
    EXPECT_EQ(AllocationCount() - before, 1);
}

TEST_F(SpriteMoveAllocationTest, AMoveInABoxAllocatesNothing)
{
    auto* s = NewSprite();
    ShowForm();
    s->MoveTo(20, 10);
    s->Show("frame");
    EXPECT_EQ(AllocationsOver(*s, 50, 3, 2), 0);
    EXPECT_EQ(AllocationsOver(*s, 50, 45, 0), 0); // two repaints each
}

TEST_F(SpriteMoveAllocationTest, AMoveOnAFormAllocatesNothing)
{
    auto* s = NewSprite(false);
    ShowForm();
    s->MoveTo(20, 10);
    s->Show("frame");
    EXPECT_EQ(AllocationsOver(*s, 50, 3, 2), 0);
    EXPECT_EQ(AllocationsOver(*s, 50, 45, 0), 0);
}

TEST_F(SpriteMoveAllocationTest, AMoveWithAPixelHitTestAllocatesNothing)
{
    auto* other = NewSprite();
    auto* s = NewSprite();
    ShowForm();
    other->MoveTo(30, 20);
    other->Show("frame");
    s->MoveTo(20, 10);
    s->Show("frame");
    int hits = 0;
    s->SetHitTest(THitTest::htPixel);
    s->OnHit = TOnHitEvent([&hits](TObject*, TSprite*) { ++hits; });
    EXPECT_EQ(AllocationsOver(*s, 50, 3, 2), 0);
    EXPECT_GT(hits, 0);
}
