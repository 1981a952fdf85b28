/*
 * Tests the headless UI backend. Its clock moves only when Advance is called. Modal loops, message
 * boxes, file dialogs and input grabs answer from queues the test fills beforehand, and each call
 * is recorded for later checks. Each test gets a fixture holding a backend and a TApplication
 * built on it. MakeTimer adds named timers whose handlers append "name@time" to fired, so the
 * order and moment of every firing can be compared as one list. Other tests cover title search,
 * and how screen size and centring follow the monitor list.
 */
#include "platform/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace {
class HeadlessBackendTest : public ::testing::Test {
protected:
    // The timer gets &app as its owner and is never deleted here. Its handler reads backend.Now()
    // at the moment it fires, which puts the firing time into the logged entry.
    TTimer* MakeTimer(const std::string& name, std::uint32_t interval)
    {
        auto* t = new TTimer(&app);
        t->SetName(name);
        t->SetInterval(interval);
        t->SetOnTimer(TNotifyEvent([this, name](TObject*) { fired.push_back(name + "@" + std::to_string(backend.Now())); }));
        return t;
    }

    // backend must stay declared before app: members are initialised in declaration order, and app
    // is built with a reference to backend.
    HeadlessBackend backend;
    TApplication app{backend};
    std::vector<std::string> fired;
};
} // namespace

TEST_F(HeadlessBackendTest, AdvanceFiresDueTimersInOrder)
{
    MakeTimer("slow", 250);
    MakeTimer("fast", 100);
    // At equal due times the timer whose current interval began first fires
    // first: "tie" after "fast", and "slow" (last fired at 250) at 500
    // before both (last fired at 400).
    MakeTimer("tie", 100);
    // At 99 nothing is due yet, because the earliest timers fire at 100.
    backend.Advance(99);
    EXPECT_TRUE(fired.empty());
    // 99 + 401 = 500, so every firing up to and including 500 must happen during this call.
    backend.Advance(401);
    EXPECT_EQ(fired, (std::vector<std::string>{"fast@100", "tie@100", "fast@200", "tie@200", "slow@250", "fast@300",
                                               "tie@300", "fast@400", "tie@400", "slow@500", "fast@500", "tie@500"}));
    EXPECT_EQ(backend.Now(), 500);
}

TEST_F(HeadlessBackendTest, AHandlerThatStopsItsTimerHasTheLastWord)
{
    TTimer* once = MakeTimer("once", 10);
    once->SetOnTimer(TNotifyEvent([&](TObject*) {
        fired.push_back("once");
        once->SetEnabled(false);
    }));
    // A timer due at the same moment is stopped by the one before it.
    TTimer* stopped = MakeTimer("stopped", 20);
    TTimer* stopper = MakeTimer("stopper", 20);
    stopper->SetOnTimer(TNotifyEvent([&](TObject*) { stopped->SetEnabled(false); }));
    backend.Advance(19);
    stopped->SetInterval(1); // restarts: now due at 20 too, but after stopper
    // once fired at 10 and disabled itself before this call. At 20, stopper fires first and
    // disables stopped, so stopped's logging handler never runs. stopper keeps firing every 20,
    // but its replaced handler logs nothing, which leaves only "once" in fired.
    backend.Advance(100);
    EXPECT_EQ(fired, std::vector<std::string>{"once"});
    EXPECT_FALSE(backend.TimerScheduled(*once));
    EXPECT_FALSE(backend.TimerScheduled(*stopped));
    // Only stopper is still enabled, so only stopper remains in the backend's schedule.
    EXPECT_TRUE(backend.TimerScheduled(*stopper));
}

TEST_F(HeadlessBackendTest, ModalLoopsRunTheirScriptOrRefuseToHang)
{
    auto* form = new TForm(&app);
    form->SetName("frmAsk");
    // The next ShowModal runs this script on the form, and setting mrOk ends the modal loop with
    // that result.
    backend.QueueModalScript([](TForm& f) { f.SetModalResult(mrOk); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
    // With no script queued, ShowModal throws instead of blocking, and the form is left hidden and
    // not modal.
    EXPECT_THROW(form->ShowModal(), std::logic_error);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
}

TEST_F(HeadlessBackendTest, DialogsAnswerFromTheQueueAndAreRecorded)
{
    backend.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(app.MessageBox("Zeker?", "Mededeling", MB_YESNO | MB_ICONQUESTION), IDNO);
    // With no answer queued, an MB_OK box answers IDOK.
    EXPECT_EQ(app.MessageBox("Klaar", "Mededeling", MB_OK), IDOK);
    app.SetTitle("Kolvane Screen Saver");
    // ShowException records a third box. Its text is the exception's message, its caption the
    // application title, and its flags MB_OK | MB_ICONERROR.
    app.ShowException(std::runtime_error("Unable to write to x"));
    ASSERT_EQ(backend.MessageBoxes().size(), 3u);
    EXPECT_EQ(backend.MessageBoxes()[2].Text, "Unable to write to x");
    EXPECT_EQ(backend.MessageBoxes()[2].Caption, "Kolvane Screen Saver");
    EXPECT_EQ(backend.MessageBoxes()[2].Flags, MB_OK | MB_ICONERROR);

    backend.QueueFileDialogAnswer("/tmp/logo.bmp");
    TOpenDialogOptions options;
    options.DefaultExt = "bmp";
    EXPECT_EQ(backend.OpenFileDialog(options), "/tmp/logo.bmp");
    // The answer queue is now empty, so the second dialog returns nullopt. Both calls are recorded
    // with their options.
    EXPECT_EQ(backend.OpenFileDialog(options), std::nullopt);
    EXPECT_EQ(backend.FileDialogs().at(1).DefaultExt, "bmp");
}

TEST_F(HeadlessBackendTest, GrabsAnswerFromTheQueueAndEveryCallIsRecorded)
{
    const TGrabResult refused{TGrabStatus::AlreadyGrabbed, TGrabStatus::Success};
    backend.QueueGrabAnswer(refused);
    backend.QueueGrabAnswer({TGrabStatus::Success, TGrabStatus::Frozen});
    int attempts = 0;
    // Each GrabInput takes the next queued answer. The first is refused on the keyboard and the
    // second on the pointer (Frozen), which makes attempts 2. The third call finds nothing queued
    // and is granted.
    while (!backend.GrabInput().Granted())
        ASSERT_LT(++attempts, 5);
    EXPECT_EQ(attempts, 2);
    ASSERT_EQ(backend.GrabCalls().size(), 3u);
    EXPECT_EQ(backend.GrabCalls()[0].Keyboard, TGrabStatus::AlreadyGrabbed);
    EXPECT_EQ(backend.GrabCalls()[1].Pointer, TGrabStatus::Frozen);
    EXPECT_TRUE(backend.GrabCalls()[2].Granted());
    EXPECT_TRUE(backend.InputGrabbed());
    backend.ReleaseInput();
    EXPECT_FALSE(backend.InputGrabbed());
    // Each release is counted, so a second ReleaseInput would make this 2.
    EXPECT_EQ(backend.ReleaseCalls(), 1);

    // A refused grab takes nothing.
    backend.QueueGrabAnswer(refused);
    EXPECT_FALSE(backend.GrabInput().Granted());
    EXPECT_FALSE(backend.InputGrabbed());
}

TEST_F(HeadlessBackendTest, TitleSearchFindsTheApplicationAndForeignWindows)
{
    // Before any title is set, even the empty title matches nothing.
    EXPECT_FALSE(backend.FindWindowByTitle(""));
    app.SetTitle("Kolvane Screen Saver");
    EXPECT_TRUE(backend.FindWindowByTitle("Kolvane Screen Saver"));
    app.SetTitle("Kolvane Screensaver - Design"); // retitled: the old title is gone
    EXPECT_FALSE(backend.FindWindowByTitle("Kolvane Screen Saver"));
    backend.AddForeignWindow("Kolvane Screen Saver");
    EXPECT_TRUE(backend.FindWindowByTitle("Kolvane Screen Saver"));
    EXPECT_FALSE(backend.FindWindowByTitle("kolvane screen saver")); // exact
    EXPECT_EQ(backend.ApplicationTitles(),
              (std::vector<std::string>{"Kolvane Screen Saver", "Kolvane Screensaver - Design"}));
    // All five searches are recorded, the failed and the case-mismatched ones included.
    // ApplicationTitles keeps every title the application has had, in order.
    EXPECT_EQ(backend.TitleSearches().size(), 5u);
}

TEST_F(HeadlessBackendTest, TheScreenSpansEveryMonitorAndDialogsCentreOnThePrimary)
{
    // The primary monitor on the right, a taller one on the left.
    backend.SetMonitors({Rect(1280, 0, 3200, 1080), Rect(0, 0, 1280, 1024 + 200)});
    // The screen is the bounding box of all monitors. Width runs from 0 to 3200, and height from 0
    // to the taller monitor's 1224.
    EXPECT_EQ(backend.ScreenSize(), (TPoint{3200, 1224}));
    auto* dialog = new TForm(&app);
    dialog->SetBounds(0, 0, 400, 300);
    dialog->SetPosition(TPosition::poScreenCenter);
    dialog->Show();
    // Centring uses the first monitor in the list. Left is 1280 + (1920 - 400) / 2 = 2040, and top
    // is (1080 - 300) / 2 = 390.
    EXPECT_EQ(dialog->BoundsRect(), Rect(2040, 390, 2440, 690));
    dialog->Hide();
    dialog->SetPosition(TPosition::poDesktopCenter);
    dialog->Show();
    // Desktop centring uses the whole bounding box: (3200 - 400) / 2 = 1400 and (1224 - 300) / 2 =
    // 462.
    EXPECT_EQ(dialog->BoundsRect(), Rect(1400, 462, 1800, 762));
    // An empty monitor list is rejected with invalid_argument.
    EXPECT_THROW(backend.SetMonitors({}), std::invalid_argument);
}
