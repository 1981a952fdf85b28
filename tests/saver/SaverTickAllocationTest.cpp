// The saver runs for hours, one tick every 100 ms: once running, a tick of
// its window (the timer's handler, the repaint of what changed and the
// collection of the changed rectangles for the present) must not allocate.
// This binary counts every allocation (tests/support/CountingAllocator.h).

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Timer.h"
#include "saver/Kolvmain.h"
#include "sprites/Spriteob.h"
#include "tests/saver/SaverFixture.h"
#include "tests/support/CountingAllocator.h"

namespace {

class SaverTickAllocationTest : public SaverFixture {
protected:
    TfrmScreensaver& Start()
    {
        app->CreateForm(frmScreensaver);
        frmScreensaver->Show();
        backend.Flush();
        return *frmScreensaver;
    }

    // Allocations made by Ticks ticks, after enough ticks first that every
    // buffer has reached its size and the picture has bounced off each edge.
    long AllocationsOverTicks(TfrmScreensaver& form, int ticks)
    {
        std::vector<TRect> changed;
        changed.reserve(64); // the backend's list, kept from tick to tick
        const auto tick = [&] {
            form.timerScreensaver->Timer();
            form.Update();
            form.TakeChangedRects(changed);
        };
        for (int i = 0; i < 1000; ++i)
            tick();
        const long before = AllocationCount();
        for (int i = 0; i < ticks; ++i)
            tick();
        return AllocationCount() - before;
    }
};

TEST_F(SaverTickAllocationTest, CountingWorks)
{
    const long before = AllocationCount();
    delete new int(5);
    EXPECT_EQ(AllocationCount() - before, 1);
}

TEST_F(SaverTickAllocationTest, TicksOfTheLogoAllocateNothing)
{
    TfrmScreensaver& form = Start();
    const int x = form.spriteKolvane->GetLeft();
    EXPECT_EQ(AllocationsOverTicks(form, 2000), 0);
    EXPECT_NE(form.spriteKolvane->GetLeft(), x); // it did move
}

TEST_F(SaverTickAllocationTest, TicksOfAnOwnPictureAllocateNothing)
{
    const std::string path = PathOf("own.bmp").string();
    Picture(300, 200, pf8bit)->SaveToFile(path);
    WriteSettings("UseUserImage=1\nUserImage=" + path + "\n");
    TfrmScreensaver& form = Start();
    ASSERT_EQ(form.spriteKolvane->GetWidth(), 300);
    EXPECT_EQ(AllocationsOverTicks(form, 2000), 0);
}

} // namespace
