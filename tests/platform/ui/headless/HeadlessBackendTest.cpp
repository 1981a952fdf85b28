#include "platform/ui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace {
class HeadlessBackendTest : public ::testing::Test {
protected:
    TTimer* MakeTimer(const std::string& name, std::uint32_t interval)
    {
        auto* t = new TTimer(&app);
        t->SetName(name);
        t->SetInterval(interval);
        t->SetOnTimer(TNotifyEvent([this, name](TObject*) { fired.push_back(name + "@" + std::to_string(backend.Now())); }));
        return t;
    }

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
    backend.Advance(99);
    EXPECT_TRUE(fired.empty());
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
    backend.Advance(100);
    EXPECT_EQ(fired, std::vector<std::string>{"once"});
    EXPECT_FALSE(backend.TimerScheduled(*once));
    EXPECT_FALSE(backend.TimerScheduled(*stopped));
    EXPECT_TRUE(backend.TimerScheduled(*stopper));
}

TEST_F(HeadlessBackendTest, ModalLoopsRunTheirScriptOrRefuseToHang)
{
    auto* form = new TForm(&app);
    form->SetName("frmAsk");
    backend.QueueModalScript([](TForm& f) { f.SetModalResult(mrOk); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
    EXPECT_THROW(form->ShowModal(), std::logic_error);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
}

TEST_F(HeadlessBackendTest, DialogsAnswerFromTheQueueAndAreRecorded)
{
    backend.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(app.MessageBox("Zeker?", "Mededeling", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(app.MessageBox("Klaar", "Mededeling", MB_OK), IDOK);
    app.SetTitle("Kolvane Screen Saver");
    app.ShowException(std::runtime_error("Unable to write to x"));
    ASSERT_EQ(backend.MessageBoxes().size(), 3u);
    EXPECT_EQ(backend.MessageBoxes()[2].Text, "Unable to write to x");
    EXPECT_EQ(backend.MessageBoxes()[2].Caption, "Kolvane Screen Saver");
    EXPECT_EQ(backend.MessageBoxes()[2].Flags, MB_OK | MB_ICONERROR);

    backend.QueueFileDialogAnswer("/tmp/logo.bmp");
    TOpenDialogOptions options;
    options.DefaultExt = "bmp";
    EXPECT_EQ(backend.OpenFileDialog(options), "/tmp/logo.bmp");
    EXPECT_EQ(backend.OpenFileDialog(options), std::nullopt);
    EXPECT_EQ(backend.FileDialogs().at(1).DefaultExt, "bmp");
}
