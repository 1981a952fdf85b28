/*
 * Checks that a form's backing surface reaches the screen and that window properties follow the
 * form's settings. FormWindowTest creates one form and compares its surface bitmap with the window
 * pixels that the separate client reads. PresentTest runs the present test once with shared memory
 * allowed and once without, then allows it again. The other tests cover several cases: repaint
 * after exposure, the stay-on-top screen cover, dialog titles and size hints, close requests from
 * the window manager, and a modal form staying above the cover. The last of these is driven by a
 * timer inside the modal loop.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
// A colour of its own for every pixel, so a shifted or swapped row shows.
TColor PatternAt(int x, int y)
{
    // Within a 64 by 48 area, x * 3 and y * 5 stay below 256, so every pixel gets a distinct
    // colour.
    return RGB(static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>(x ^ y));
}

class FormWindowTest : public FltkTest {
protected:
    FormWindowTest() { app.CreateForm(form); }

    // The surface's pixels as the screen holds them, 0x00RRGGBB.
    std::vector<std::uint32_t> SurfacePixels() const
    {
        std::vector<std::uint32_t> pixels;
        const TBitmap& s = form->Surface();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                pixels.push_back(s.ScanLine32(y)[x] & 0xFFFFFF);
        return pixels;
    }

    std::vector<std::uint32_t> WindowPixels()
    {
        // Reads through the separate client connection, so it sees what the server holds rather
        // than the surface.
        return client.ReadWindow(Backend().WindowOf(*form), form->ClientRect());
    }

    TForm* form = nullptr;
};

class PresentTest : public FormWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    // GetParam chooses whether shared memory may be used; the destructor allows it again for the
    // tests that follow.
    PresentTest() { Backend().SetSharedMemoryAllowed(GetParam()); }
    ~PresentTest() override { Backend().SetSharedMemoryAllowed(true); }
};
} // namespace

TEST_P(PresentTest, SurfaceReachesTheScreenPixelExactAfterAFullPaintAndAfterASmallChange)
{
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(10, 20, 64, 48);
    form->OnPaint = TNotifyEvent([&](TObject*) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                form->Canvas().SetPixels(x, y, PatternAt(x, y));
    });
    ShowAndWait(*form);
    // Snapshot of the first paint; the window may lag behind it, so the comparison below is
    // polled.
    const std::vector<std::uint32_t> painted = SurfacePixels();
    EXPECT_TRUE(WaitUntil([&] { return WindowPixels() == painted; }));
    // Confirms that the parameter chose the path actually used.
    EXPECT_EQ(Backend().UsesSharedMemory(*form), GetParam());
    EXPECT_EQ(client.Geometry(Backend().WindowOf(*form)), Bounds(10, 20, 64, 48));

    // Drawing outside a repaint: only the marked rectangle goes out.
    form->OnPaint = TNotifyEvent();
    form->Canvas().Brush().SetColor(clLime);
    form->Canvas().FillRect(Rect(30, 7, 35, 9));
    const std::vector<std::uint32_t> shown = SurfacePixels();
    // This pixel changes in the surface but lies outside the marked rectangle, so the window keeps
    // its old value, the one in shown.
    form->Canvas().SetPixels(0, 0, clWhite); // changed, not marked
    form->MarkChanged(Rect(30, 7, 35, 9));
    EXPECT_TRUE(WaitUntil([&] { return WindowPixels() == shown; }));
    // Index 7 * 64 + 30 is pixel (30, 7), the top-left corner of the lime fill.
    EXPECT_EQ(WindowPixels()[7 * 64 + 30], 0x00FF00u);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPutImage, PresentTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "MitShm" : "XPutImage"; });

TEST_F(FormWindowTest, ExposureRepaintsFromTheSurface)
{
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 50, 40);
    form->SetColor(clBlue);
    ShowAndWait(*form);
    // Another client's window covers part of the form, then goes.
    const unsigned long cover = client.CreateWindow(Bounds(10, 10, 20, 20), "cover", "", true, 0xFFFFFF);
    ASSERT_TRUE(WaitUntil([&] { return client.ReadScreen(Bounds(15, 15, 1, 1))[0] == 0xFFFFFFu; }));
    client.Destroy(cover);
    const std::vector<std::uint32_t> blue(50 * 40, 0x0000FF);
    EXPECT_TRUE(WaitUntil([&] { return client.ReadScreen(Bounds(0, 0, 50, 40)) == blue; }));
}

TEST_F(FormWindowTest, BorderlessStayOnTopFormCoversTheScreenAboveOtherWindows)
{
    MakeScreenCover(*form, clRed);
    ShowAndWait(*form);
    const unsigned long window = Backend().WindowOf(*form);
    // The borderless stay-on-top style shows as an override-redirect window, which the window
    // manager does not place or decorate.
    EXPECT_TRUE(client.OverrideRedirect(window));
    EXPECT_EQ(client.Geometry(window), Rect(0, 0, ScreenWidth, ScreenHeight));

    const TRect screen = Rect(0, 0, ScreenWidth, ScreenHeight);
    const std::vector<std::uint32_t> red(ScreenWidth * ScreenHeight, 0xFF0000);
    EXPECT_TRUE(WaitUntil([&] { return client.ReadScreen(screen) == red; }));
    // Another program's window maps on top; the form rises over it again.
    const unsigned long intruder = client.CreateWindow(Bounds(100, 100, 200, 150), "intruder", "", true, 0xFFFFFF);
    // Viewable is checked first, so the red check only counts after the intruder has mapped.
    EXPECT_TRUE(WaitUntil([&] { return client.Viewable(intruder) && client.ReadScreen(screen) == red; }));
}

TEST_F(FormWindowTest, CentredDialogHasTheCaptionAsTitleAndAFixedSize)
{
    form->SetCaption("Kolvane Dialog");
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetPosition(TPosition::poScreenCenter);
    form->SetBounds(0, 0, 200, 100);
    ShowAndWait(*form);
    const unsigned long window = Backend().WindowOf(*form);
    // (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190 centre the dialog, and the form's own bounds
    // report that position too.
    EXPECT_EQ(client.Geometry(window), Bounds(220, 190, 200, 100));
    EXPECT_EQ(form->BoundsRect(), Bounds(220, 190, 200, 100));
    EXPECT_EQ(client.WmName(window), "Kolvane Dialog");
    EXPECT_EQ(client.NetWmName(window), "Kolvane Dialog");
    // The size hints pin the window to its 200 by 100 size.
    EXPECT_EQ(client.SizeHints(window), Rect(200, 100, 200, 100));
    // A dialog, unlike the screen cover, is left to the window manager.
    EXPECT_FALSE(client.OverrideRedirect(window));

    form->SetCaption("Renamed");
    // Both title properties must follow a caption change on a window already shown.
    EXPECT_TRUE(WaitUntil([&] { return client.NetWmName(window) == "Renamed" && client.WmName(window) == "Renamed"; }));
}

TEST_F(FormWindowTest, WindowManagerCloseAsksTheForm)
{
    TForm* other = nullptr;
    app.CreateForm(other); // form stays the main form
    other->SetBounds(0, 0, 80, 60);
    bool allow = false;
    int asked = 0;
    other->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& canClose) {
        ++asked;
        canClose = allow;
    });
    ShowAndWait(*other);
    const unsigned long window = Backend().WindowOf(*other);
    // OnCloseQuery refuses the first request, so the form stays visible.
    client.RequestClose(window);
    ASSERT_TRUE(WaitUntil([&] { return asked == 1; }));
    EXPECT_TRUE(other->Visible());
    allow = true;
    // With allow set, the close goes through: the form hides and WindowOf returns 0.
    client.RequestClose(window);
    EXPECT_TRUE(WaitUntil([&] { return !other->Visible(); }));
    EXPECT_EQ(Backend().WindowOf(*other), 0u);
}

TEST_F(FormWindowTest, ModalFormOverAStayOnTopFormStaysAboveItWhenOthersMap)
{
    MakeScreenCover(*form, clBlack);
    ShowAndWait(*form);

    TForm* prompt = nullptr;
    app.CreateForm(prompt);
    prompt->SetBorderStyle(TFormBorderStyle::bsNone);
    prompt->SetBounds(100, 100, 40, 30);
    prompt->SetColor(clWhite);
    // Inside the modal loop: another client maps a window over both; the
    // saver rises over it and the prompt over the saver.
    bool intruded = false;
    int ticks = 0;
    TTimer timer(form);
    timer.SetInterval(20);
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        // If the prompt never ends up on top, mrCancel ends the modal loop, and the final check
        // fails instead of hanging.
        if (++ticks > GiveUpTicks)
            prompt->SetModalResult(mrCancel);
        const unsigned long w = Backend().WindowOf(*prompt);
        if (!w || !client.Viewable(w))
            return;
        // The intruder is created on the first tick at which the prompt is viewable; later ticks
        // check the screen.
        if (!intruded) {
            client.CreateWindow(Bounds(90, 90, 100, 100), "intruder", "", true, 0x00FF00);
            intruded = true;
            return;
        }
        const std::vector<std::uint32_t> area = client.ReadScreen(Bounds(90, 90, 100, 100));
        // area spans screen (90, 90) to (190, 190). Index 15 * 100 + 15 is screen (105, 105),
        // inside the white prompt. Index 45 * 100 + 55 is screen (145, 135), just outside the
        // prompt, so it shows the black cover.
        const bool promptOnTop = area[15 * 100 + 15] == 0xFFFFFF && area[45 * 100 + 55] == 0;
        // No green pixel anywhere means the intruder lies wholly under both.
        const bool noGreen = std::find(area.begin(), area.end(), 0x00FF00u) == area.end();
        if (promptOnTop && noGreen)
            prompt->SetModalResult(mrOk);
    }));
    EXPECT_EQ(prompt->ShowModal(), mrOk);
}
