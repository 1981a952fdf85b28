/*
 * Tests TTimer on the headless backend's simulated clock: it runs only with a nonzero interval, a
 * handler and Enabled set, it restarts counting whenever one of these changes, it stops when
 * freed, and it loads from and writes back to a form file, where OnTimer names a handler on the
 * form.
 */
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/HandlerTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
class TfrmTicks : public TForm {
public:
    KV_CLASS_NAME(TfrmTicks)
    using TForm::TForm;
    // Logs the sending timer's Tag; the Handlers table lets the name timerTick in a form file
    // resolve to this method.
    void timerTick(TObject* sender) { Ticks.push_back(static_cast<TTimer*>(sender)->Tag()); }
    const THandlerTable& Handlers() const override
    {
        static const THandlerTable table = THandlerTable().Add("timerTick", &TfrmTicks::timerTick);
        return table;
    }
    std::vector<int> Ticks;
};

class TimerTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    TApplication app{backend};
    int count = 0;
    TNotifyEvent counter{[this](TObject*) { ++count; }};
};
} // namespace

TEST_F(TimerTest, IntervalZeroNeverFires)
{
    TTimer t(&app);
    // An interval of 0 keeps the timer stopped even once it has a handler.
    t.SetInterval(0);
    t.SetOnTimer(counter);
    backend.Advance(100000);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(t.Running());
}

TEST_F(TimerTest, RunsOnlyEnabledWithAHandlerAndRestartsOnChange)
{
    TTimer t(&app);
    t.SetInterval(100);
    backend.Advance(500);
    EXPECT_FALSE(t.Running()); // no handler yet
    t.SetOnTimer(counter);
    backend.Advance(250);
    // The handler is set at 500, so ticks come at 600 and 700, two by 750.
    EXPECT_EQ(count, 2);
    t.SetInterval(500); // counts from now (750)
    backend.Advance(499);
    EXPECT_EQ(count, 2);
    backend.Advance(1);
    // The new interval counts from 750, so the next tick falls at 1250 and not earlier.
    EXPECT_EQ(count, 3);
    t.SetEnabled(false);
    backend.Advance(5000);
    EXPECT_EQ(count, 3);
    // Re-enabling restarts the count, so the next tick comes a full 500 after it.
    t.SetEnabled(true);
    backend.Advance(500);
    EXPECT_EQ(count, 4);
}

TEST_F(TimerTest, ATimerFreedWhileRunningIsForgotten)
{
    auto* t = new TTimer(&app);
    t->SetInterval(10);
    t->SetOnTimer(counter);
    // Deleting the timer drops its pending ticks.
    delete t;
    backend.Advance(100);
    EXPECT_EQ(count, 0);
}

TEST_F(TimerTest, LoadsFromAFormFileAndTicksWithItsTag)
{
    const std::string text = R"(object frmTicks: TfrmTicks
  Left = 0
  Top = 0
  ClientHeight = 10
  ClientWidth = 10
  object timerA: TTimer
    Tag = 1
    Interval = 500
    OnTimer = timerTick
  end
  object timerB: TTimer
    Tag = 2
    Enabled = False
    OnTimer = timerTick
  end
end
)";
    TClassRegistry classes;
    classes.Register<TTimer>();
    auto* form = new TfrmTicks(&app);
    TFormReader(classes).Read(text, *form);
    // timerB has no Interval line, so it keeps the default, and the identical text shows that the
    // writer leaves default values out.
    EXPECT_EQ(TFormWriter().Write(*form), text);
    backend.Advance(1000);
    // Only timerA ticks, at 500 and 1000; the disabled timerB logs nothing.
    EXPECT_EQ(form->Ticks, (std::vector<int>{1, 1}));
    dynamic_cast<TTimer*>(form->FindComponent("timerB"))->SetEnabled(true);
    backend.Advance(1000);
    // Once enabled, timerB ticks once between timerA's ticks at 1500 and 2000.
    EXPECT_EQ(form->Ticks, (std::vector<int>{1, 1, 1, 2, 1}));
}
