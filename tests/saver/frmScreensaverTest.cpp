/*
 * Tests the full-screen saver form: its state on creation, the random logo steps and their timing,
 * bounces at the screen edges, how keys, buttons and mouse moves end it or raise the password
 * prompt, input grabbing, screen size changes, which settings make it ask, and the user's own
 * picture. Everything runs against the fixture's backend. Advance drives time and the backend
 * delivers input. It records the cursor, grabs, presented regions and message boxes, and answers
 * modal prompts through queued scripts. Settings, desktop and master files are written before
 * RestartApplication, so the saver reads them when it is created.
 */
#include "saver/Kolvmain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "saver/Kolvgetp.h"
#include "saver/saverutil.h"
#include "sprites/Spritbox.h"
#include "sprites/Spriteob.h"
#include "tests/saver/SaverFixture.h"

namespace {

// Size of the built-in logo sprite in pixels.
constexpr int LogoW = 198;
constexpr int LogoH = 116;

class ScreensaverTest : public SaverFixture {
protected:
    TfrmScreensaver& Create()
    {
        app->CreateForm(frmScreensaver);
        return *frmScreensaver;
    }
    TfrmScreensaver& CreateAndShow()
    {
        // Flushing makes the first paint and the timer start happen before the caller checks
        // anything.
        Create().Show();
        backend.Flush();
        return *frmScreensaver;
    }
    // The logo sprite's top-left corner on the screen.
    TPoint SpriteAt() const { return {frmScreensaver->spriteKolvane->GetLeft(), frmScreensaver->spriteKolvane->GetTop()}; }
    // Answers the next prompt with Result, counting the prompts.
    void AnswerPrompt(int result)
    {
        // The queued script counts the prompt, checks that it is the global password prompt, and
        // ends it with Result.
        backend.QueueModalScript([this, result](TForm& form) {
            ++prompts;
            EXPECT_EQ(&form, frmPassword);
            form.SetModalResult(result);
        });
    }

    // How many prompts were answered; tests compare it to see whether the saver asked.
    int prompts = 0;
};

TEST_F(ScreensaverTest, CreationCoversTheScreenHidesTheCursorAndReadsNoPasswordWithoutSettings)
{
    TfrmScreensaver& f = Create();
    EXPECT_EQ(f.Caption(), "Kolvane Screensaver");
    EXPECT_EQ(f.BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_EQ(f.FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(f.BoundsRect(), Rect(0, 0, ScreenW, ScreenH));
    EXPECT_EQ(f.sbBackground->BoundsRect(), Rect(0, 0, ScreenW, ScreenH));
    EXPECT_EQ(backend.Cursor(), TCursor::crNone);
    // Without settings there is neither a password nor a master, and the mouse has no reference
    // yet.
    EXPECT_EQ(f.Password, "");
    EXPECT_EQ(f.MasterPassword, "");
    EXPECT_FALSE(f.MousePosKnown);
    // The timer stays off until the form is shown.
    EXPECT_FALSE(f.timerScreensaver->Enabled());
    EXPECT_EQ(f.timerScreensaver->Interval(), 500u);
    // The built-in logo and the stored background.
    ASSERT_EQ(f.spriteKolvane->FrameList()->Count(), 1);
    EXPECT_EQ(f.spriteKolvane->CurrentFrame(), TName("kolvane"));
    EXPECT_EQ(f.spriteKolvane->GetWidth(), LogoW);
    EXPECT_EQ(f.spriteKolvane->GetHeight(), LogoH);
    EXPECT_EQ(f.spriteKolvane->SpriteBox(), f.sbBackground);
    EXPECT_EQ(f.sbBackground->Picture().Bitmap().PixelFormat(), pf8bit);
    // The box's mouse events end the saver as the window's do.
    EXPECT_EQ(f.sbBackground->OnMouseDown.Name(), "FormMouseDown");
    EXPECT_EQ(f.sbBackground->OnMouseMove.Name(), "FormMouseMove");
}

TEST_F(ScreensaverTest, StepsAreOneToFiveEitherWayDrawnXFirst)
{
    std::set<int> seen;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        // The test expects StepX and StepY to follow the first and second of two Random(10) draws.
        // The step maps 0 to 4 onto -5 to -1 and 5 to 9 onto 1 to 5, so zero never occurs: a draw
        // of 7 gives 3, a draw of 2 gives -3.
        const auto r = RandomDraws(seed, {10, 10});
        app->CreateForm(frmScreensaver);
        const auto step = [](int draw) { return draw - 5 >= 0 ? draw - 4 : draw - 5; };
        EXPECT_EQ(frmScreensaver->StepX, step(r[0])) << seed;
        EXPECT_EQ(frmScreensaver->StepY, step(r[1])) << seed;
        seen.insert(frmScreensaver->StepX);
        delete frmScreensaver;
    }
    // The 60 seeds must produce every one of the ten StepX values.
    EXPECT_EQ(seen, (std::set<int>{-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}));
}

TEST_F(ScreensaverTest, ShowingPaintsTheScreenBlackWithTheLogoInTheMiddle)
{
    TfrmScreensaver& f = CreateAndShow();
    // The logo starts centred; the integer division rounds the odd halves down.
    const int left = (ScreenW - LogoW) / 2;
    const int top = (ScreenH - LogoH) / 2;
    EXPECT_EQ(SpriteAt(), (TPoint{left, top}));
    EXPECT_TRUE(f.spriteKolvane->Visible());
    EXPECT_TRUE(f.timerScreensaver->Enabled());
    EXPECT_EQ(f.timerScreensaver->Interval(), 500u);
    const TBitmap& background = f.sbBackground->Picture().Bitmap();
    EXPECT_EQ(background.Width(), ScreenW);
    EXPECT_EQ(background.Height(), ScreenH);
    EXPECT_EQ(background.PixelFormat(), pf8bit);

    // Outside the logo everything is black, the stored background's place
    // included; inside, the logo's own bright pixels show.
    TBitmap logo;
    logo.LoadFromFile(std::string(KOLVANE_FORMS_DIR) + "/kolvane-logo.bmp");
    int bright = 0;
    // Every second pixel is sampled: black outside the logo, the reference bitmap's pixel inside.
    for (int y = 0; y < ScreenH; y += 2)
        for (int x = 0; x < ScreenW; x += 2) {
            const bool inside = x >= left && x < left + LogoW && y >= top && y < top + LogoH;
            const TColor want = inside ? logo.Pixel(x - left, y - top) : clBlack;
            ASSERT_EQ(f.Surface().Pixel(x, y), want) << x << "," << y;
            bright += want != clBlack;
        }
    // Ensures the logo region is not all black, so the inside comparison means something.
    EXPECT_GT(bright, 1000);
}

TEST_F(ScreensaverTest, TheLogoFirstMovesAfter500MsThenEvery100Ms)
{
    // A fixed seed fixes the steps for this run.
    TRandom::RandSeed(3);
    TfrmScreensaver& f = CreateAndShow();
    const TPoint start = SpriteAt();
    const int dx = f.StepX;
    const int dy = f.StepY;
    // Nothing moves until the first 500 ms tick; after it the interval becomes 100 ms.
    backend.Advance(499);
    EXPECT_EQ(SpriteAt(), start);
    backend.Advance(1);
    EXPECT_EQ(SpriteAt(), (TPoint{start.X + dx, start.Y + dy}));
    EXPECT_EQ(f.timerScreensaver->Interval(), 100u);
    backend.Advance(99);
    EXPECT_EQ(SpriteAt(), (TPoint{start.X + dx, start.Y + dy}));
    backend.Advance(1);
    EXPECT_EQ(SpriteAt(), (TPoint{start.X + 2 * dx, start.Y + 2 * dy}));
    // Ten further ticks, so the logo has now made 12 steps in all.
    backend.Advance(1000);
    EXPECT_EQ(SpriteAt(), (TPoint{start.X + 12 * dx, start.Y + 12 * dy}));
    // Only what moved is presented again, not the whole screen.
    backend.TakePresented(f);
    backend.Advance(100);
    for (const TRect& r : backend.TakePresented(f))
        EXPECT_LE((r.Right - r.Left) * (r.Bottom - r.Top), (LogoW + 10) * (LogoH + 10));
}

TEST_F(ScreensaverTest, ABounceTurnsOneAxisAndRedrawsOnlyTheOtherAxisMagnitude)
{
    TfrmScreensaver& f = CreateAndShow();
    const int right = ScreenW - LogoW;
    const int bottom = ScreenH - LogoH;
    // Each result is Base + PerDraw * r, where r (0 to 4) is the one random
    // number a bounce draws.
    struct Value {
        int Base, PerDraw;
    };
    struct Case {
        const char* what;
        int x, y, stepX, stepY;
        bool draws;
        Value newStepX, newStepY, endX, endY;
    };
    // Worked example with r = 2 at the right edge: StepX turns to -3, StepY gets -5 + 2 = -3
    // keeping its sign, and the logo ends at (right - 3, 97). Past the edge while already going
    // back, nothing is drawn and only the position is clamped. At a corner only the horizontal
    // bounce happens.
    const Case cases[] = {
        {"right edge", right, 100, 3, -2, true, {-3, 0}, {-5, 1}, {right - 3, 0}, {95, 1}},
        {"left edge", 0, 100, -4, 2, true, {4, 0}, {1, 1}, {4, 0}, {101, 1}},
        {"beyond the right edge going back: clamped", right + 2, 100, -1, 2, false, {-1, 0}, {2, 0}, {right, 0}, {102, 0}},
        {"bottom edge", 100, bottom, -1, 5, true, {-5, 1}, {-5, 0}, {95, 1}, {bottom - 5, 0}},
        {"top edge", 100, 0, 2, -1, true, {1, 1}, {1, 0}, {101, 1}, {1, 0}},
        {"bottom-right corner: the horizontal bounce only", right, bottom, 2, 3, true, {-2, 0}, {1, 1}, {right - 2, 0}, {bottom, 0}},
        {"in the middle", 100, 100, 5, -5, false, {5, 0}, {-5, 0}, {105, 0}, {95, 0}},
    };
    for (const Case& c : cases) {
        for (const std::uint64_t seed : {1u, 2u, 9u, 11u}) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            // The one Random(5) draw a bounce would make under this seed.
            const int r = RandomDraws(seed, {5})[0];
            const auto at = [r](Value v) { return v.Base + v.PerDraw * r; };
            f.spriteKolvane->MoveTo(c.x, c.y);
            f.StepX = c.stepX;
            f.StepY = c.stepY;
            // The tick handler is called directly, so exactly one step happens.
            f.timerScreensaverTimer(nullptr);
            EXPECT_EQ(f.StepX, at(c.newStepX));
            EXPECT_EQ(f.StepY, at(c.newStepY));
            EXPECT_EQ(SpriteAt(), (TPoint{at(c.endX), at(c.endY)}));
            if (!c.draws) {
                // Where no bounce happened, the generator's next Random(5) must still give r,
                // proving none was drawn.
                EXPECT_EQ(TRandom::Random(5), r); // the number is still to come
            }
        }
    }
}

TEST_F(ScreensaverTest, AHorizontalClampLeavesTheLogoBelowTheEdgeForOneTick)
{
    TfrmScreensaver& f = CreateAndShow();
    const int right = ScreenW - LogoW;
    const int bottom = ScreenH - LogoH;
    f.spriteKolvane->MoveTo(right - 1, bottom - 1);
    f.StepX = 3;
    f.StepY = 5;
    f.timerScreensaverTimer(nullptr);
    // Going right 3 from right - 1 is clamped to right, while going down 5 from bottom - 1 lands
    // at bottom + 4, past the bottom edge and left there.
    EXPECT_EQ(SpriteAt(), (TPoint{right, bottom + 4}));
    // The next tick bounces horizontally and the vertical clamp brings it back.
    const int r = RandomDraws(4, {5})[0];
    // Sitting on the right edge now bounces horizontally, drawing a new StepY of r + 1, and the
    // vertical clamp puts the logo back at the bottom.
    f.timerScreensaverTimer(nullptr);
    EXPECT_EQ(f.StepX, -3);
    EXPECT_EQ(f.StepY, r + 1);
    EXPECT_EQ(SpriteAt(), (TPoint{right - 3, bottom}));
}

TEST_F(ScreensaverTest, AKeyOrAButtonEndsTheSaverWithoutAPassword)
{
    enum class Input { Key, ButtonOnTheBox, ButtonOnTheWindow };
    // A key and a right button through the backend, and the window's own mouse handler called
    // directly with the left button; without a password each ends the saver, stops the timer and
    // shows the cursor.
    for (const Input input : {Input::Key, Input::ButtonOnTheBox, Input::ButtonOnTheWindow}) {
        SCOPED_TRACE(static_cast<int>(input));
        RestartApplication();
        TfrmScreensaver& f = CreateAndShow();
        EXPECT_FALSE(app->Terminated());
        if (input == Input::Key)
            backend.KeyDown(f, 'Q');
        else if (input == Input::ButtonOnTheBox)
            backend.MouseDown(f, 10, 10, TMouseButton::mbRight);
        else
            f.FormMouseDown(&f, TMouseButton::mbLeft, 0, 10, 10);
        EXPECT_TRUE(app->Terminated());
        EXPECT_FALSE(f.timerScreensaver->Enabled());
        EXPECT_EQ(backend.Cursor(), TCursor::crDefault);
    }
}

TEST_F(ScreensaverTest, TheFirstMouseMoveOnlyRecordsAndAnyOtherPlaceEnds)
{
    TfrmScreensaver& f = CreateAndShow();
    // The first move only records the reference point.
    backend.MouseMove(f, 300, 200);
    EXPECT_TRUE(f.MousePosKnown);
    EXPECT_EQ(f.MouseX, 300);
    EXPECT_EQ(f.MouseY, 200);
    // A move to the same point does not end the saver; one pixel away does.
    backend.MouseMove(f, 300, 200);
    EXPECT_FALSE(app->Terminated());
    backend.MouseMove(f, 300, 201);
    EXPECT_TRUE(app->Terminated());
}

TEST_F(ScreensaverTest, ARefusedPromptKeepsTheSaverAndForgetsTheMouseReference)
{
    // Stores "Secret" so that waking raises the prompt instead of ending.
    WriteSettings("PWD=" + HashPassword("Secret") + "\n");
    TfrmScreensaver& f = CreateAndShow();
    ASSERT_FALSE(f.Password.empty());
    backend.MouseMove(f, 10, 10);
    backend.QueueModalScript([&](TForm& form) {
        ++prompts;
        auto& prompt = dynamic_cast<TfrmPassword&>(form);
        EXPECT_EQ(&prompt, frmPassword);
        // The logo goes on moving behind the prompt, which alone takes input.
        const TPoint before = SpriteAt();
        backend.Advance(1000);
        EXPECT_NE(SpriteAt(), before);
        EXPECT_FALSE(backend.KeyDown(f, 'A'));
        // Wrong case, so the prompt refuses.
        backend.Type(prompt, "secret");
        backend.KeyDown(prompt, VK_RETURN);
    });
    // The move away from the reference raises the prompt; the refusal then leaves the saver
    // running, deletes the prompt, hides the cursor and grabs input again.
    backend.MouseMove(f, 11, 10);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(app->Terminated());
    EXPECT_FALSE(f.MousePosKnown);
    EXPECT_EQ(frmPassword, nullptr); // the prompt is gone again
    EXPECT_EQ(backend.Cursor(), TCursor::crNone);
    EXPECT_TRUE(f.timerScreensaver->Enabled());
    EXPECT_TRUE(backend.InputGrabbed());

    // A new reference first, wherever the pointer is now; then a move asks again.
    backend.MouseMove(f, 50, 60);
    EXPECT_EQ(prompts, 1);
    backend.QueueModalScript([&](TForm& form) {
        ++prompts;
        backend.Type(form, "Secret");
        backend.KeyDown(form, VK_RETURN);
    });
    // The correct password now ends the saver, shows the cursor and releases the grab.
    backend.MouseMove(f, 50, 61);
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(backend.Cursor(), TCursor::crDefault);
    EXPECT_FALSE(backend.InputGrabbed());
}

TEST_F(ScreensaverTest, TheInputIsGrabbedWhileTheSaverRunsAfterAWhileIfNeeded)
{
    // Another program's menu holds the keyboard for two seconds.
    backend.QueueGrabAnswer({TGrabStatus::AlreadyGrabbed, TGrabStatus::Failed});
    backend.QueueGrabAnswer({TGrabStatus::AlreadyGrabbed, TGrabStatus::Failed});
    testing::internal::CaptureStderr();
    TfrmScreensaver& g = CreateAndShow();
    // A grab that succeeds after retries writes nothing to stderr and does not mark the input as
    // refused.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(g.InputRefused);
    EXPECT_EQ(backend.GrabCalls().size(), 3u);
    EXPECT_TRUE(backend.InputGrabbed());
    EXPECT_EQ(backend.ReleaseCalls(), 0);
    // Ending the saver releases the grab exactly once.
    backend.KeyDown(g, 'A');
    EXPECT_FALSE(backend.InputGrabbed());
    EXPECT_EQ(backend.ReleaseCalls(), 1);
}

TEST_F(ScreensaverTest, ItFollowsTheScreenWhenItsSizeChanges)
{
    TfrmScreensaver& f = CreateAndShow();
    // Already past the first tick, so the change arrives while the logo is moving.
    backend.Advance(600);
    // Two monitors side by side; the form covers the rectangle bounding both, and the new area is
    // painted black.
    backend.SetMonitors({Rect(0, 0, ScreenW, ScreenH), Bounds(ScreenW, 0, 300, ScreenH + 100)});
    EXPECT_EQ(f.BoundsRect(), Rect(0, 0, ScreenW + 300, ScreenH + 100));
    EXPECT_EQ(f.sbBackground->Width(), ScreenW + 300);
    EXPECT_EQ(f.sbBackground->Height(), ScreenH + 100);
    EXPECT_EQ(f.Surface().Pixel(ScreenW + 299, ScreenH + 99), clBlack);
    // Smaller again: the logo stays inside.
    backend.SetMonitors({Rect(0, 0, 250, 150)});
    EXPECT_EQ(f.sbBackground->Width(), 250);
    EXPECT_LE(f.spriteKolvane->GetLeft() + f.spriteKolvane->GetWidth(), 250);
    EXPECT_LE(f.spriteKolvane->GetTop() + f.spriteKolvane->GetHeight(), 150);
    EXPECT_GE(f.spriteKolvane->GetLeft(), 0);
    for (int i = 0; i < 50; ++i)
        backend.Advance(100);
    EXPECT_LE(f.spriteKolvane->GetLeft() + f.spriteKolvane->GetWidth(), 250);
}

TEST_F(ScreensaverTest, WhetherAPromptIsAskedFollowsPwdAndTheDesktopSetting)
{
    struct Case {
        const char* what;
        bool pwd;
        const char* desktop; // nullptr: no desktop.reg
        bool master;
        bool asks;
    };
    // A prompt is asked only when a PWD is stored and the desktop setting is not a zero dword; a
    // text value counts as on, and a master file alone never makes the saver ask.
    const Case cases[] = {
        {"PWD alone", true, nullptr, false, true},
        {"protection off", true, "dword:00000000", false, false},
        {"protection on", true, "dword:00000001", false, true},
        {"a text value counts as on", true, "\"0\"", false, true},
        {"no PWD, a master file", false, nullptr, true, false},
        {"no PWD, protection on", false, "dword:00000001", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(PathOf("kolvane.txt"));
        std::filesystem::remove(PathOf("desktop.reg"));
        std::filesystem::remove(PathOf("kolvane.dll"));
        if (c.pwd)
            WriteSettings("PWD=" + HashPassword("Secret") + "\n");
        if (c.desktop)
            WriteDesktopSetting(c.desktop);
        if (c.master)
            WriteFile("kolvane.dll", Scramble("Master", ScrambleKey()) + "\n");
        RestartApplication();
        prompts = 0;
        TfrmScreensaver& f = CreateAndShow();
        if (c.master) {
            EXPECT_EQ(f.MasterPassword, "Master");
        }
        // An unexpected prompt finds no answer and fails the test.
        if (c.asks)
            AnswerPrompt(mrCancel);
        // A key wakes the saver: it either prompts or ends.
        backend.KeyDown(f, ' ');
        EXPECT_EQ(prompts, c.asks ? 1 : 0);
        EXPECT_EQ(app->Terminated(), !c.asks);
    }
}

TEST_F(ScreensaverTest, AnOwnPictureOfAtMost8BitsReplacesTheLogo)
{
    const std::string own8 = PathOf("own8.bmp").string();
    const std::string own24 = PathOf("own24.bmp").string();
    const std::string broken = PathOf("broken.bmp").string();
    Picture(40, 30, pf8bit)->SaveToFile(own8);
    Picture(40, 30, pf24bit)->SaveToFile(own24);
    // An 8-bit header whose pixels are missing.
    WriteFile("broken.bmp", ReadFile("own8.bmp").substr(0, 1100));
    // Opening a pipe for reading would wait for a writer for ever.
    const std::string pipe = PathOf("pipe.bmp").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    struct Case {
        std::string settings;
        bool own;
    };
    // The own picture is used only with UseUserImage 1 or 0x1 and a readable, complete bitmap of
    // at most 8 bits. A 24-bit, truncated, missing or directory file, a pipe or no UserImage path
    // all fall back to the built-in logo without a message box.
    const Case cases[] = {
        {"UseUserImage=1\nUserImage=" + own8 + "\n", true},
        {"UseUserImage=0x1\nUserImage=" + own8 + "\n", true},
        {"UseUserImage=0\nUserImage=" + own8 + "\n", false},
        {"UseUserImage=yes\nUserImage=" + own8 + "\n", false},
        {"UseUserImage=1\nUserImage=" + own24 + "\n", false},
        {"UseUserImage=1\nUserImage=" + broken + "\n", false},
        {"UseUserImage=1\nUserImage=" + PathOf("missing.bmp").string() + "\n", false},
        {"UseUserImage=1\nUserImage=" + home_.string() + "\n", false},
        {"UseUserImage=1\nUserImage=" + pipe + "\n", false},
        {"UseUserImage=1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        RestartApplication();
        TfrmScreensaver& f = CreateAndShow();
        TSprite& sprite = *f.spriteKolvane;
        ASSERT_EQ(sprite.FrameList()->Count(), 1);
        const TBitmap& background = f.sbBackground->Picture().Bitmap();
        EXPECT_EQ(background.PixelFormat(), pf8bit);
        if (c.own) {
            // The own picture's frame is named "Kolvane", the built-in one "kolvane", which is how
            // the cases tell them apart.
            EXPECT_EQ(sprite.CurrentFrame(), TName("Kolvane"));
            EXPECT_EQ(sprite.GetWidth(), 40);
            EXPECT_EQ(sprite.GetHeight(), 30);
            EXPECT_EQ(SpriteAt(), (TPoint{(ScreenW - 40) / 2, (ScreenH - 30) / 2}));
            // The picture's palette is the background's, whose pixels are black.
            ASSERT_NE(background.Palette(), nullptr);
            // The background takes the own picture's palette, checked at one entry, while its
            // pixels stay black.
            EXPECT_EQ(background.Palette()->Entry(77), RGB(77, 0x40, 178));
            // Colour gives the colour Picture put at that pixel, so the own picture shows
            // unchanged on screen.
            EXPECT_EQ(f.Surface().Pixel(SpriteAt().X + 5, SpriteAt().Y + 3), Colour(5, 3));
            EXPECT_EQ(f.Surface().Pixel(SpriteAt().X - 1, SpriteAt().Y), clBlack);
        } else {
            EXPECT_EQ(sprite.CurrentFrame(), TName("kolvane"));
            EXPECT_EQ(sprite.GetWidth(), LogoW);
        }
        EXPECT_TRUE(backend.MessageBoxes().empty());
    }
}

// ImageMagick writes a paletted BMP3 with RLE8 compression unless told
// otherwise, so this is the own picture people most often pick.
TEST_F(ScreensaverTest, AnRle8PictureAsImageMagickWritesItReplacesTheLogo)
{
    const std::string own8 = PathOf("own8.bmp").string();
    const std::string rle8 = PathOf("own-rle8.bmp").string();
    Picture(40, 30, pf8bit)->SaveToFile(own8);
    // Needs the ImageMagick convert command; the quotes keep the fixture's paths intact in the
    // shell.
    ASSERT_EQ(std::system(("convert '" + own8 + "' -type Palette 'BMP3:" + rle8 + "'").c_str()), 0);
    const std::string bytes = ReadFile("own-rle8.bmp");
    ASSERT_GE(bytes.size(), 34u);
    // Byte 30 is the low byte of the compression field, 14 bytes of file header plus 16 into the
    // info header; 1 means BI_RLE8.
    ASSERT_EQ(bytes[30], 1) << "expected BI_RLE8 in the info header";

    WriteSettings("UseUserImage=1\nUserImage=" + rle8 + "\n");
    RestartApplication();
    TfrmScreensaver& f = CreateAndShow();
    TSprite& sprite = *f.spriteKolvane;
    EXPECT_EQ(sprite.CurrentFrame(), TName("Kolvane"));
    EXPECT_EQ(sprite.GetWidth(), 40);
    EXPECT_EQ(sprite.GetHeight(), 30);
    // ImageMagick may reorder the palette; the colours on screen are what count.
    for (const TPoint p : {TPoint{0, 0}, TPoint{5, 3}, TPoint{39, 29}, TPoint{20, 17}})
        EXPECT_EQ(f.Surface().Pixel(SpriteAt().X + p.X, SpriteAt().Y + p.Y), Colour(p.X, p.Y)) << p.X << "," << p.Y;
    EXPECT_TRUE(backend.MessageBoxes().empty());
}

TEST_F(ScreensaverTest, WindowMessagesAndCloseRequestsChangeNothing)
{
    TfrmScreensaver& f = CreateAndShow();
    // Screensave commands are answered with 1 and so not passed on, even with low bits set.
    EXPECT_EQ(f.Perform(WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1);
    EXPECT_EQ(f.Perform(WM_SYSCOMMAND, SC_SCREENSAVE | 0x2, 0), 1);
    EXPECT_EQ(f.Perform(WM_SYSCOMMAND, 0xF060, 0), 0); // a close command goes on to the default handling

    // Erasing paints nothing over what is there.
    f.Canvas().SetPixels(3, 4, clRed);
    // Erasing must leave the red pixel as it is.
    f.Perform(WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(f.Surface().Pixel(3, 4), clRed);

    // CloseQuery refuses, so Close neither hides the form nor ends the application.
    EXPECT_FALSE(f.CloseQuery());
    f.Close();
    EXPECT_FALSE(app->Terminated());
    EXPECT_TRUE(f.Visible());
}

} // namespace

namespace {

TEST_F(ScreensaverTest, ASettingsFileThatCannotBeReadSafelyLeavesOnlyTheMasterPassword)
{
    // The settings file cannot be read, so no PWD is known; stderr is captured and discarded to
    // keep the test's output clean.
    std::filesystem::create_directory(PathOf("kolvane.txt")); // exists, but is no file
    WriteFile("kolvane.dll", Scramble("Master", ScrambleKey()) + "\n");
    testing::internal::CaptureStderr();
    TfrmScreensaver& f = CreateAndShow();
    testing::internal::GetCapturedStderr();
    // Each text is typed into the prompt a key raises; an empty text, the saver password and any
    // other text are refused, and only the master ends the saver.
    for (const char* typed : {"", "Secret", "!settings file refused", "Master"}) {
        SCOPED_TRACE(typed);
        backend.QueueModalScript([&](TForm& prompt) {
            backend.Type(prompt, typed);
            backend.KeyDown(prompt, VK_RETURN);
        });
        backend.KeyDown(f, 'A');
        EXPECT_EQ(app->Terminated(), std::string(typed) == "Master");
    }
}

} // namespace
