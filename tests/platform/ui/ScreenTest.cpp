/*
 * Tests how the screen reacts to monitor changes and how the headless backend grabs input. A
 * borderless form that covers the screen is resized to the new desktop and repainted before
 * Screen->OnChange runs, and errors in that handler go to the application's exception report. The
 * grab cases show retries once per second for as long as the patience lasts and time can still
 * help, and a held grab is taken again after every modal loop and message box.
 */
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
using namespace std::chrono_literals;

TEST(ScreenTest, AFormCoveringTheScreenFollowsItsChangesAndPaintsTheNewArea)
{
    // The backend starts with a single 640x480 screen.
    HeadlessBackend backend(Point(640, 480));
    TApplication app(backend);
    TForm* cover = nullptr;
    TForm* dialog = nullptr;
    TForm* strip = nullptr;
    app.CreateForm(cover);
    app.CreateForm(dialog);
    app.CreateForm(strip);
    cover->SetBorderStyle(TFormBorderStyle::bsNone);
    cover->SetColor(clBlack);
    cover->SetBounds(0, 0, 640, 480);
    dialog->SetBorderStyle(TFormBorderStyle::bsDialog);
    // Only the borderless form covering the whole screen follows it; a framed window of the same
    // size and a borderless strip stay as they are.
    dialog->SetBounds(0, 0, 640, 480); // as large, but a window with a frame
    strip->SetBorderStyle(TFormBorderStyle::bsNone);
    strip->SetBounds(0, 0, 640, 20);
    cover->Show();
    backend.TakePresented(*cover);
    int changes = 0;
    Screen->OnChange = TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, Screen);
        EXPECT_EQ(cover->Width(), 1280 + 1024); // already resized when told
        ++changes;
    });

    // A second monitor to the right, taller than the first.
    backend.SetMonitors({Rect(0, 0, 1280, 720), Bounds(1280, 0, 1024, 768)});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cover->BoundsRect(), Rect(0, 0, 2304, 768));
    EXPECT_EQ(dialog->BoundsRect(), Rect(0, 0, 640, 480));
    EXPECT_EQ(strip->BoundsRect(), Rect(0, 0, 640, 20));
    // The grown form presents its whole new area and paints it in its colour.
    EXPECT_EQ(backend.TakePresented(*cover), std::vector<TRect>{Rect(0, 0, 2304, 768)});
    EXPECT_EQ(cover->Surface().Pixel(2303, 767), clBlack);

    // The same monitors again: no change. Then back to one.
    backend.SetMonitors({Rect(0, 0, 1280, 720), Bounds(1280, 0, 1024, 768)});
    // An identical monitor list does not fire OnChange.
    EXPECT_EQ(changes, 1);
    Screen->OnChange = TNotifyEvent();
    // With no handler set, the covering form still follows the shrink to 800x600.
    backend.SetMonitors({Rect(0, 0, 800, 600)});
    EXPECT_EQ(cover->BoundsRect(), Rect(0, 0, 800, 600));
}

TEST(ScreenTest, AnErrorInTheChangeHandlerGoesToTheErrorReport)
{
    HeadlessBackend backend;
    TApplication app(backend);
    std::string reported;
    app.OnException = TExceptionEvent([&](TObject*, const std::exception& e) { reported = e.what(); });
    Screen->OnChange = TNotifyEvent([](TObject*) { throw std::runtime_error("handler failed"); });
    // The exception thrown by the handler reaches app.OnException instead of escaping SetMonitors.
    backend.SetMonitors({Rect(0, 0, 800, 600)});
    EXPECT_EQ(reported, "handler failed");
}

// One grab scenario: answers queued for successive grab calls, the patience given, and the
// expected call count and outcome.
struct PatientGrabCase {
    const char* Name;
    std::vector<TGrabResult> Answers;
    std::chrono::milliseconds Patience;
    std::size_t Attempts;
    bool Granted;
};

// Each result holds a keyboard status and a pointer status.
const TGrabResult Granted{TGrabStatus::Success, TGrabStatus::Success};
const TGrabResult KeyboardHeld{TGrabStatus::AlreadyGrabbed, TGrabStatus::Failed};
const TGrabResult PointerFrozen{TGrabStatus::Success, TGrabStatus::Frozen};
const TGrabResult NotViewable{TGrabStatus::NotViewable, TGrabStatus::Failed};

class PatientGrabTest : public ::testing::TestWithParam<PatientGrabCase> {};

TEST_P(PatientGrabTest, RetriesOncePerSecondOnlyWhileTimeCanHelp)
{
    const PatientGrabCase& c = GetParam();
    HeadlessBackend backend;
    for (const TGrabResult& answer : c.Answers)
        backend.QueueGrabAnswer(answer);
    // Calls beyond the queued answers succeed, as AtOnce shows; with 5 s of patience there is a
    // try at 0 s and one each second up to 5 s, so NeverReleased stops after 6 of its 7 answers,
    // while NotViewable is not retried at all.
    EXPECT_EQ(backend.GrabInputWithin(c.Patience).Granted(), c.Granted);
    EXPECT_EQ(backend.GrabCalls().size(), c.Attempts);
    // The held state matches the result, so a failed grab leaves no input held.
    EXPECT_EQ(backend.InputGrabbed(), c.Granted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatientGrabTest,
    ::testing::Values(PatientGrabCase{"AtOnce", {}, 5s, 1, true},
                      PatientGrabCase{"ReleasedAfterTwoSeconds", {KeyboardHeld, KeyboardHeld}, 5s, 3, true},
                      PatientGrabCase{"FrozenPointerThaws", {PointerFrozen}, 5s, 2, true},
                      PatientGrabCase{"NeverReleased",
                                      {KeyboardHeld, KeyboardHeld, KeyboardHeld, KeyboardHeld, KeyboardHeld,
                                       KeyboardHeld, KeyboardHeld},
                                      5s, 6, false},
                      PatientGrabCase{"NoPatienceOneTry", {KeyboardHeld}, 0s, 1, false},
                      PatientGrabCase{"TimeCannotHelp", {NotViewable}, 5s, 1, false}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(ScreenTest, HeldGrabsAreTakenAgainAfterEveryModalLoopAndDialog)
{
    HeadlessBackend backend;
    TApplication app(backend);
    TForm* form = nullptr;
    app.CreateForm(form);
    app.MessageBox("before", "x", MB_OK);
    // A message box shown while no grab is held takes nothing again.
    EXPECT_EQ(backend.Reasserts(), 0); // nothing held: nothing to take again
    ASSERT_TRUE(backend.GrabInput().Granted());
    backend.QueueModalScript([](TForm& f) { f.SetModalResult(mrCancel); });
    form->ShowModal();
    app.MessageBox("text", "caption", MB_OK);
    // The end of the modal loop and the message box each take the grab again, one each.
    EXPECT_EQ(backend.Reasserts(), 2);
    backend.ReleaseInput();
    app.MessageBox("after", "x", MB_OK);
    // After ReleaseInput, dialogs no longer take the grab again.
    EXPECT_EQ(backend.Reasserts(), 2);
}
} // namespace
