#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
constexpr int GrabSuccess = 0;
constexpr int AlreadyGrabbed = 1;

using X11SessionTest = FltkTest;
} // namespace

TEST_F(X11SessionTest, TitleSearchFindsOtherClientsWindowsAndTheHiddenApplicationWindow)
{
    // No window manager runs: these are the root window's own children.
    client.CreateWindow(Bounds(0, 0, 10, 10), "Old Style Title", "", false);
    client.CreateWindow(Bounds(0, 0, 10, 10), "", "Ünïcode Title", true);
    client.CreateWindow(Bounds(0, 0, 10, 10), "Legacy Name", "Preferred Name", false);
    EXPECT_TRUE(Backend().FindWindowByTitle("Old Style Title"));
    EXPECT_TRUE(Backend().FindWindowByTitle("Ünïcode Title"));
    EXPECT_TRUE(Backend().FindWindowByTitle("Preferred Name"));
    EXPECT_FALSE(Backend().FindWindowByTitle("Legacy Name"));
    EXPECT_FALSE(Backend().FindWindowByTitle("Old Style"));

    EXPECT_FALSE(Backend().FindWindowByTitle("Kolvane Screen Saver"));
    Backend().SetApplicationTitle("Kolvane Screen Saver");
    EXPECT_TRUE(Backend().FindWindowByTitle("Kolvane Screen Saver"));
    const unsigned long own = client.FindTitled("Kolvane Screen Saver");
    ASSERT_NE(own, 0u);
    EXPECT_FALSE(client.Mapped(own));
    EXPECT_EQ(client.WmName(own), "Kolvane Screen Saver");
    EXPECT_EQ(client.NetWmName(own), "Kolvane Screen Saver");

    Backend().SetApplicationTitle("Kolvane Settings");
    EXPECT_FALSE(Backend().FindWindowByTitle("Kolvane Screen Saver"));
    EXPECT_TRUE(Backend().FindWindowByTitle("Kolvane Settings"));
}

TEST_F(X11SessionTest, GrabsAreBothOrNoneAndKeepOtherClientsOut)
{
    const TGrabResult first = Backend().GrabInput();
    EXPECT_TRUE(first.Granted());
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
    const TGrabResult pointerHeld = Backend().GrabInput();
    EXPECT_EQ(pointerHeld.Keyboard, TGrabStatus::Success);
    EXPECT_EQ(pointerHeld.Pointer, TGrabStatus::AlreadyGrabbed);
    EXPECT_EQ(client.GrabKeyboard(), GrabSuccess); // the backend let its keyboard grab go
    client.Ungrab();

    EXPECT_TRUE(Backend().GrabInput().Granted());
}

TEST_F(X11SessionTest, ScreenAndPrimaryMonitorSizes)
{
    EXPECT_EQ(Backend().ScreenSize(), Point(ScreenWidth, ScreenHeight));
    EXPECT_EQ(Backend().PrimaryMonitor(), Rect(0, 0, ScreenWidth, ScreenHeight));
    EXPECT_EQ(Screen->Width(), ScreenWidth);
    EXPECT_EQ(Screen->Height(), ScreenHeight);
}

TEST_F(X11SessionTest, DialogsCentreOnThePrimaryMonitorOfSeveral)
{
    // Two heads side by side on the one screen, the right one primary.
    client.SetMonitor("LEFT-HEAD", Rect(0, 0, 320, 480), false);
    client.SetMonitor("RIGHT-HEAD", Rect(320, 0, 640, 480), true);
    EXPECT_EQ(Backend().PrimaryMonitor(), Rect(320, 0, 640, 480));
    EXPECT_EQ(Backend().ScreenSize(), Point(ScreenWidth, ScreenHeight));

    TForm* form = nullptr;
    app.CreateForm(form);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetPosition(TPosition::poScreenCenter);
    form->SetBounds(0, 0, 100, 80);
    ShowAndWait(*form);
    EXPECT_EQ(client.Geometry(Backend().WindowOf(*form)), Bounds(430, 200, 100, 80));

    client.DeleteMonitor("LEFT-HEAD");
    client.DeleteMonitor("RIGHT-HEAD");
}
