/*
 * Tests the X11 backend of the FLTK UI layer against a live X server, watched and challenged
 * through a second connection, client. The tests cover finding windows by title, keyboard and
 * pointer grabs, screen and RandR monitor geometry, full-screen covers, and keys that can break
 * grabs. Each test drives Backend() and the fixture's app and forms, then checks the result from
 * the other client's view of the server. The tests undo the monitors, key bindings, grabs and
 * screen sizes they set on the server that the tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
// Raw X grab statuses as XClient::GrabKeyboard and GrabPointer return them; the backend's own
// results are compared through TGrabStatus instead.
constexpr int GrabSuccess = 0;
constexpr int AlreadyGrabbed = 1;

using X11SessionTest = FltkTest;
} // namespace

TEST_F(X11SessionTest, TitleSearchFindsOtherClientsWindowsAndTheHiddenApplicationWindow)
{
    // No window manager runs: these are the root window's own children.
    client.CreateWindow(Bounds(0, 0, 10, 10), "Old Style Title", "", false);
    // Mapped, and titled only through _NET_WM_NAME, so the search must read the UTF-8 property and
    // not just WM_NAME.
    client.CreateWindow(Bounds(0, 0, 10, 10), "", "Ünïcode Title", true);
    client.CreateWindow(Bounds(0, 0, 10, 10), "Legacy Name", "Preferred Name", false);
    EXPECT_TRUE(Backend().FindWindowByTitle("Old Style Title"));
    EXPECT_TRUE(Backend().FindWindowByTitle("Ünïcode Title"));
    EXPECT_TRUE(Backend().FindWindowByTitle("Preferred Name"));
    // When a window has both names, _NET_WM_NAME wins and the legacy name no longer matches.
    EXPECT_FALSE(Backend().FindWindowByTitle("Legacy Name"));
    // Matching is on the whole title; a prefix finds nothing.
    EXPECT_FALSE(Backend().FindWindowByTitle("Old Style"));

    EXPECT_FALSE(Backend().FindWindowByTitle("Kolvane Screen Saver"));
    // The application's own window is named even though it is never mapped, so the title search
    // has to include unmapped windows.
    Backend().SetApplicationTitle("Kolvane Screen Saver");
    EXPECT_TRUE(Backend().FindWindowByTitle("Kolvane Screen Saver"));
    const unsigned long own = client.FindTitled("Kolvane Screen Saver");
    ASSERT_NE(own, 0u);
    EXPECT_FALSE(client.Mapped(own));
    EXPECT_EQ(client.WmName(own), "Kolvane Screen Saver");
    EXPECT_EQ(client.NetWmName(own), "Kolvane Screen Saver");

    // Retitling replaces both properties, so the old name stops matching at once.
    Backend().SetApplicationTitle("Kolvane Settings");
    EXPECT_FALSE(Backend().FindWindowByTitle("Kolvane Screen Saver"));
    EXPECT_TRUE(Backend().FindWindowByTitle("Kolvane Settings"));
}

TEST_F(X11SessionTest, GrabsAreBothOrNoneAndKeepOtherClientsOut)
{
    const TGrabResult first = Backend().GrabInput();
    EXPECT_TRUE(first.Granted());
    // While the backend holds the grabs, both of the other client's attempts fail.
    EXPECT_EQ(client.GrabKeyboard(), AlreadyGrabbed);
    EXPECT_EQ(client.GrabPointer(), AlreadyGrabbed);

    Backend().ReleaseInput();
    EXPECT_EQ(client.GrabKeyboard(), GrabSuccess);
    EXPECT_EQ(client.GrabPointer(), GrabSuccess);

    // Refused while the other client holds them: and nothing is kept.
    const TGrabResult refused = Backend().GrabInput();
    EXPECT_EQ(refused.Keyboard, TGrabStatus::AlreadyGrabbed);
    EXPECT_FALSE(refused.Granted());
    client.Ungrab();
    EXPECT_EQ(client.GrabPointer(), GrabSuccess);
    // Only the pointer is taken by the other client: the backend gets the keyboard but not the
    // pointer, and must hand the keyboard back.
    const TGrabResult pointerHeld = Backend().GrabInput();
    EXPECT_EQ(pointerHeld.Keyboard, TGrabStatus::Success);
    EXPECT_EQ(pointerHeld.Pointer, TGrabStatus::AlreadyGrabbed);
    EXPECT_EQ(client.GrabKeyboard(), GrabSuccess); // the backend let its keyboard grab go
    client.Ungrab();

    // With nothing held elsewhere, a grab succeeds again after the refusals above.
    EXPECT_TRUE(Backend().GrabInput().Granted());
}

TEST_F(X11SessionTest, ScreenAndPrimaryMonitorSizes)
{
    EXPECT_EQ(Backend().ScreenSize(), Point(ScreenWidth, ScreenHeight));
    // With no RandR monitors declared, the primary monitor is the whole screen.
    EXPECT_EQ(Backend().PrimaryMonitor(), Rect(0, 0, ScreenWidth, ScreenHeight));
    EXPECT_EQ(Screen->Width(), ScreenWidth);
    EXPECT_EQ(Screen->Height(), ScreenHeight);
}

TEST_F(X11SessionTest, DialogsCentreOnThePrimaryMonitorOfSeveral)
{
    // Two heads side by side on the one screen, the right one primary.
    client.SetMonitor("LEFT-HEAD", Rect(0, 0, 320, 480), false);
    client.SetMonitor("RIGHT-HEAD", Rect(320, 0, 640, 480), true);
    // Rect here is left, top, right, bottom, so the right head is 320 wide and 480 high.
    EXPECT_EQ(Backend().PrimaryMonitor(), Rect(320, 0, 640, 480));
    EXPECT_EQ(Backend().ScreenSize(), Point(ScreenWidth, ScreenHeight));

    TForm* form = nullptr;
    app.CreateForm(form);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetPosition(TPosition::poScreenCenter);
    form->SetBounds(0, 0, 100, 80);
    ShowAndWait(*form);
    // Centred on the right head: x = 320 + (320 - 100) / 2 = 430, y = (480 - 80) / 2 = 200.
    EXPECT_EQ(client.Geometry(Backend().WindowOf(*form)), Bounds(430, 200, 100, 80));

    client.DeleteMonitor("LEFT-HEAD");
    client.DeleteMonitor("RIGHT-HEAD");
}

TEST_F(X11SessionTest, APatientGrabWaitsForAnotherClientsGrabToEnd)
{
    using namespace std::chrono;
    ASSERT_EQ(client.GrabKeyboard(), GrabSuccess);
    // Another client's menu closes 1.5 s later.
    std::thread menu([&] {
        std::this_thread::sleep_for(milliseconds(1500));
        client.Ungrab();
    });
    const auto start = steady_clock::now();
    // Retries until the other client's grab ends or the 5 s run out.
    const TGrabResult granted = Backend().GrabInputWithin(seconds(5));
    const auto waited = steady_clock::now() - start;
    menu.join();
    EXPECT_TRUE(granted.Granted());
    // The lower bound shows the grab was not taken early; the upper bound, well short of 5 s,
    // shows it returned soon after the release and not at the deadline.
    EXPECT_GE(waited, milliseconds(1500));
    EXPECT_LT(waited, milliseconds(3500));
    EXPECT_EQ(client.GrabKeyboard(), AlreadyGrabbed);
    Backend().ReleaseInput();

    // A grab that stays: the answer comes once the patience is spent.
    ASSERT_EQ(client.GrabKeyboard(), GrabSuccess);
    const auto again = steady_clock::now();
    const TGrabResult refused = Backend().GrabInputWithin(milliseconds(1500));
    EXPECT_EQ(refused.Keyboard, TGrabStatus::AlreadyGrabbed);
    // The margin is looser than the 1.5 s of patience so that timer slack does not fail the test.
    EXPECT_GE(steady_clock::now() - again, milliseconds(1000));
    client.Ungrab();
}

TEST_F(X11SessionTest, GrabsTheToolkitLetGoInAModalLoopAreTakenAgainWhenItCloses)
{
    // The grab must be held before the modal loop starts, so the test can later show that it is
    // restored.
    ASSERT_TRUE(Backend().GrabInput().Granted());
    TForm* dialog = nullptr;
    app.CreateForm(dialog);
    dialog->SetBounds(10, 10, 100, 80);
    bool releasedInside = false;
    int ticks = 0;
    TTimer timer(&app);
    timer.SetInterval(20);
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        // Aborts after GiveUpTicks ticks of 20 ms, so a dialog that never becomes viewable cannot
        // hang the test.
        if (++ticks > GiveUpTicks)
            dialog->SetModalResult(mrAbort);
        const unsigned long w = Backend().WindowOf(*dialog);
        // Acts only once, and only after the dialog's X window is on screen.
        if (releasedInside || !w || !client.Viewable(w))
            return;
        // What the toolkit's menus and alerts do on closing: let every X
        // grab of the connection go.
        Fl::grab(Fl::first_window());
        Fl::grab(nullptr);
        // Shows that the grabs were really gone inside the loop, not just that they were held
        // after it.
        releasedInside = client.GrabKeyboard() == GrabSuccess;
        client.Ungrab();
        // mrCancel, unlike the mrAbort of the give-up path, tells that the release branch ran.
        dialog->SetModalResult(mrCancel);
    }));
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    timer.SetEnabled(false);
    EXPECT_TRUE(releasedInside);
    // After ShowModal returns, the backend holds both grabs again.
    EXPECT_EQ(client.GrabKeyboard(), AlreadyGrabbed);
    EXPECT_EQ(client.GrabPointer(), AlreadyGrabbed);
    Backend().ReleaseInput();
}

TEST_F(X11SessionTest, APopupOverTheCoverIsCoveredAgain)
{
    TForm* cover = nullptr;
    app.CreateForm(cover);
    MakeScreenCover(*cover, clBlack);
    ShowAndWait(*cover);
    const TRect area = Bounds(200, 150, 120, 60);
    const std::vector<std::uint32_t> black(static_cast<std::size_t>(area.Width() * area.Height()), 0);
    // Black reads as 0 in the 0x00RRGGBB form, so this waits until the cover has painted the area.
    ASSERT_TRUE(WaitUntil([&] { return client.ReadScreen(area) == black; }));

    // An override-redirect window, which no window manager would restack.
    const unsigned long popup = client.MapPopup(area, 0xFFFFFF);
    // Checking Viewable makes sure the popup was mapped before the black is counted, so the cover
    // must have been raised back over it.
    EXPECT_TRUE(WaitUntil([&] { return client.Viewable(popup) && client.ReadScreen(area) == black; }));
    client.Destroy(popup);
}

TEST_F(X11SessionTest, ACoverFollowsTheScreenThroughRandR)
{
    TForm* cover = nullptr;
    app.CreateForm(cover);
    MakeScreenCover(*cover, clBlack);
    ShowAndWait(*cover);
    const unsigned long window = Backend().WindowOf(*cover);
    // A white window of another client, beneath, shows wherever the cover
    // does not reach.
    client.CreateWindow(Rect(0, 0, ScreenWidth, ScreenHeight), "beneath", "", true, 0xFFFFFF);
    ShowAndWait(*cover);

    // Xvfb's screen cannot outgrow its start, so shrink it, then grow it
    // back: the area gained must be black at once.
    ASSERT_TRUE(client.SetScreenSize(400, 300));
    // The cover's X window follows the shrink without anything calling the form.
    EXPECT_TRUE(WaitUntil([&] { return client.Geometry(window) == Rect(0, 0, 400, 300); }));
    EXPECT_EQ(cover->BoundsRect(), Rect(0, 0, 400, 300));

    ASSERT_TRUE(client.SetScreenSize(ScreenWidth, ScreenHeight));
    const TRect screen = Rect(0, 0, ScreenWidth, ScreenHeight);
    const std::vector<std::uint32_t> black(static_cast<std::size_t>(ScreenWidth * ScreenHeight), 0);
    // A full black screen means no part of the white window beneath shows through the area
    // regained.
    EXPECT_TRUE(WaitUntil([&] { return client.Geometry(window) == screen && client.ReadScreen(screen) == black; }));
    EXPECT_EQ(cover->BoundsRect(), screen);
}

TEST_F(X11SessionTest, KeysThatBreakGrabsAreFoundByTheirActions)
{
    const auto has = [](const std::vector<std::string>& keys, const std::string& name) {
        return std::find(keys.begin(), keys.end(), name) != keys.end();
    };
    const std::vector<std::string> before = Backend().GrabBreakingKeys();
    ASSERT_FALSE(has(before, "XF86Ungrab"));
    ASSERT_FALSE(has(before, "Terminate_Server"));

    // The symbol alone does nothing without the keyboard option that gives
    // it its action.
    const int ungrab = client.BindKey("XF86Ungrab");
    // A keysym without an action is not listed, so names alone are not enough.
    EXPECT_FALSE(has(Backend().GrabBreakingKeys(), "XF86Ungrab"));
    client.SetPrivateAction(ungrab, "Ungrab");
    const int zap = client.BindKey("Terminate_Server"); // the core compat map gives it Terminate()
    // Taken before the keys are unbound; the checks below use this copy.
    const std::vector<std::string> after = Backend().GrabBreakingKeys();
    client.UnbindKey(ungrab);
    client.UnbindKey(zap);
    EXPECT_TRUE(has(after, "XF86Ungrab"));
    EXPECT_TRUE(has(after, "Terminate_Server"));
    // Never bound, so it must not be listed just because it is a grab-related keysym name.
    EXPECT_FALSE(has(after, "XF86ClearGrab"));
    // The list is built anew on each call and drops the key once its binding is gone.
    EXPECT_FALSE(has(Backend().GrabBreakingKeys(), "XF86Ungrab"));
}
