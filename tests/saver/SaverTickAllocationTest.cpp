// The saver runs for hours, one tick every 100 ms: once running, a tick of
// its window (the timer's handler, the repaint of what changed and the
// collection of the changed rectangles for the present) must not allocate.
// This binary counts every allocation through a replaced global operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/ui/Timer.h"
#include "saver/Kolvmain.h"
#include "sprites/Spriteob.h"
#include "tests/saver/SaverFixture.h"

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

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
        const long before = allocations.load();
        for (int i = 0; i < ticks; ++i)
            tick();
        return allocations.load() - before;
    }
};

TEST_F(SaverTickAllocationTest, CountingWorks)
{
    const long before = allocations.load();
    delete new int(5);
    EXPECT_EQ(allocations.load() - before, 1);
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
