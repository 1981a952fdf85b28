#include "platform/ui/fltk/EventLoop.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class EventLoopTest : public FltkTest {
protected:
    EventLoopTest()
    {
        app.CreateForm(main);
        main->SetBorderStyle(TFormBorderStyle::bsNone);
        main->SetBounds(0, 0, 100, 100);
    }

    TForm* main = nullptr;
};
} // namespace

TEST_F(EventLoopTest, TimerTicksStayOnTheirGridWhenHandlersTakeTime)
{
    // Each handler takes a third of the interval; a timer that counted from
    // the end of each tick would be 10 ms later every time.
    TTimer timer(main);
    std::vector<Clock::time_point> ticks;
    timer.SetInterval(30);
    const Clock::time_point start = Clock::now();
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        ticks.push_back(Clock::now());
        std::this_thread::sleep_for(milliseconds(10));
        if (ticks.size() == 20)
            app.Terminate();
    }));
    Backend().Run(app);
    ASSERT_EQ(ticks.size(), 20u);
    const auto elapsed = std::chrono::duration_cast<milliseconds>(ticks.back() - start);
    EXPECT_GE(elapsed.count(), 20 * 30 - 5);
    EXPECT_LT(elapsed.count(), 20 * 30 + 160); // drifting would be at least 20 * 40 - 10
}

TEST_F(EventLoopTest, ModalFormReturnsItsResultWhileAnotherFormsTimerTicksAndGetsNoInput)
{
    main->SetBounds(0, 0, 200, 200);
    ShowAndWait(*main);
    int mainClicks = 0;
    main->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++mainClicks; });

    TForm* dialog = nullptr;
    app.CreateForm(dialog);
    dialog->SetBorderStyle(TFormBorderStyle::bsNone);
    dialog->SetBounds(300, 0, 100, 100);
    dialog->OnKeyDown = TKeyEvent([&](TObject*, std::uint16_t& key, TShiftState) {
        if (key == 13)
            dialog->SetModalResult(42);
    });

    // The main form's timer plays the user: once the dialog is up, a click
    // on the main form (which must not arrive), then Enter for the dialog.
    int ticks = 0;
    int ticksAtEnter = -1;
    TTimer timer(main);
    timer.SetInterval(20);
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        if (++ticks > GiveUpTicks)
            dialog->SetModalResult(mrCancel);
        if (ticksAtEnter >= 0 || !Backend().WindowOf(*dialog) || !client.Viewable(Backend().WindowOf(*dialog)))
            return;
        client.MoveTo(50, 50);
        client.Button(1, true);
        client.Button(1, false);
        client.MoveTo(350, 50);
        client.Key("Return");
        ticksAtEnter = ticks;
    }));
    const TModalResult result = dialog->ShowModal();
    EXPECT_EQ(result, 42);
    EXPECT_GE(ticksAtEnter, 1);
    EXPECT_EQ(mainClicks, 0);
    EXPECT_FALSE(dialog->Visible());

    // Back outside the modal loop, the main form takes clicks again.
    client.MoveTo(50, 50);
    client.Button(1, true);
    client.Button(1, false);
    EXPECT_TRUE(WaitUntil([&] { return mainClicks == 1; }));
}

TEST_F(EventLoopTest, AHandlersExceptionIsReportedAndTheLoopGoesOn)
{
    // The report is a message box; Enter answers it, from the timer that
    // keeps ticking inside it.
    TTimer thrower(main);
    thrower.SetInterval(10);
    int throws = 0;
    thrower.SetOnTimer(TNotifyEvent([&](TObject*) {
        if (throws++ == 0)
            throw std::runtime_error("Unable to write to kolvane.txt");
    }));
    app.SetTitle("Kolvane Errors");
    bool answered = false;
    TTimer answer(main);
    answer.SetInterval(20);
    answer.SetOnTimer(TNotifyEvent([&](TObject*) {
        if (const unsigned long box = client.FindTitled("Kolvane Errors"); box && client.Viewable(box) && !answered) {
            answered = true;
            client.Key("Return");
        }
        if (throws > GiveUpTicks)
            client.Key("Escape");
        if ((answered && throws > 3) || throws > GiveUpTicks)
            app.Terminate();
    }));
    Backend().Run(app);
    EXPECT_TRUE(answered);
    EXPECT_GT(throws, 3);
}
