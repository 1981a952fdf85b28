#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/Rect.h"
#include "saver/saverutil.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/platform/system/TempHome.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;

constexpr int ScreenW = 640;
constexpr int ScreenH = 480;
constexpr int LogoW = 198;
constexpr int LogoH = 116;

// What a screenshot shows: the box around every pixel that is not black,
// and how many there are.
struct Scene {
    TRect Lit{};
    int LitCount = 0;
    int Width() const { return Lit.Right - Lit.Left; }
    int Height() const { return Lit.Bottom - Lit.Top; }
};

Scene Analyse(const TBitmap& shot)
{
    Scene s;
    s.Lit = Rect(shot.Width(), shot.Height(), 0, 0);
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (shot.Pixel(x, y) != clBlack) {
                ++s.LitCount;
                s.Lit.Left = std::min(s.Lit.Left, x);
                s.Lit.Top = std::min(s.Lit.Top, y);
                s.Lit.Right = std::max(s.Lit.Right, x + 1);
                s.Lit.Bottom = std::max(s.Lit.Bottom, y + 1);
            }
    return s;
}

// Each case: a display and a settings directory of its own.
class SaverE2ETest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        display = std::make_unique<VirtualDisplay>(ScreenW, ScreenH);
        environment = {"DISPLAY=" + display->Name(), "KOLVANE_HOME=" + home_.string()};
        // A dark red desktop, so that a black screen shows that the saver
        // covers it. Xvfb resets the desktop whenever its last client goes,
        // so one client stays for the whole case.
        holder = std::make_unique<ChildProcess>(std::vector<std::string>{"xdotool", "sleep", "3600"}, environment);
        bool red = false;
        for (int attempt = 0; attempt < 50 && !red; ++attempt) {
            ChildProcess::Run({"display", "-display", display->Name(), "-window", "root", "-size",
                               std::to_string(ScreenW) + "x" + std::to_string(ScreenH), "xc:#800000"},
                              environment);
            std::this_thread::sleep_for(100ms);
            red = Screenshot()->Pixel(ScreenW - 1, ScreenH - 1) == RGB(0x80, 0, 0);
        }
        ASSERT_TRUE(red) << "the desktop did not turn red";
    }
    void TearDown() override
    {
        saver.reset();
        holder.reset();
        display.reset();
        TempHome::TearDown();
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {KOLVANE_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<ChildProcess>(argv, environment);
    }
    void StartSaver() { saver = Start({"/s"}); }

    void Xdotool(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(ChildProcess::Run(argv, environment), 0);
    }

    std::unique_ptr<TBitmap> Screenshot()
    {
        const std::string path = (root_ / "shot.bmp").string();
        const int status = ChildProcess::Run(
            {"import", "-display", display->Name(), "-window", "root", "-type", "TrueColor", "-compress", "none",
             "bmp3:" + path},
            environment);
        if (status != 0)
            throw std::runtime_error("import failed");
        auto shot = std::make_unique<TBitmap>();
        shot->LoadFromFile(path);
        return shot;
    }

    // The first scene within Timeout that Wanted accepts.
    std::optional<Scene> WaitFor(const std::function<bool(const Scene&)>& wanted, std::chrono::milliseconds timeout = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            const Scene s = Analyse(*Screenshot());
            if (wanted(s))
                return s;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // The screen black but for a moving picture of at most W x H.
    static std::function<bool(const Scene&)> OnlyAPicture(int w, int h)
    {
        return [w, h](const Scene& s) { return s.LitCount > 0 && s.Width() <= w && s.Height() <= h; };
    }
    // Something larger than the logo in view: the prompt.
    static bool PromptShown(const Scene& s) { return s.Width() > LogoW + 20 && s.Height() > 60; }

    // The logo's own box of lit pixels, from its BMP.
    static Scene LogoScene()
    {
        TBitmap logo;
        logo.LoadFromFile(std::string(KOLVANE_FORMS_DIR) + "/kolvane-logo.bmp");
        return Analyse(logo);
    }

    void AskAndType(const std::string& typed, const std::string& finalKey)
    {
        Xdotool({"key", "a"});
        ASSERT_TRUE(WaitFor(PromptShown)) << "no prompt";
        if (!typed.empty())
            Xdotool({"type", "--delay", "30", typed});
        Xdotool({"key", finalKey});
    }

    std::unique_ptr<VirtualDisplay> display;
    std::vector<std::string> environment;
    std::unique_ptr<ChildProcess> holder;
    std::unique_ptr<ChildProcess> saver;
};

TEST_F(SaverE2ETest, TheSaverCoversTheScreenBlackWithTheLogoInTheMiddleThenItMoves)
{
    const Scene logo = LogoScene();
    StartSaver();
    const std::optional<Scene> first = WaitFor(OnlyAPicture(LogoW, LogoH));
    ASSERT_TRUE(first) << "the screen never showed the logo alone on black";
    EXPECT_EQ(first->Width(), logo.Width());
    EXPECT_EQ(first->Height(), logo.Height());
    // Centred, or at most a move or two away from it if the first move came
    // before the screenshot.
    const int centreX = (ScreenW - LogoW) / 2 + logo.Lit.Left;
    const int centreY = (ScreenH - LogoH) / 2 + logo.Lit.Top;
    EXPECT_LE(std::abs(first->Lit.Left - centreX), 10);
    EXPECT_LE(std::abs(first->Lit.Top - centreY), 10);

    std::this_thread::sleep_for(1500ms);
    const Scene later = Analyse(*Screenshot());
    EXPECT_EQ(later.Width(), logo.Width());
    EXPECT_EQ(later.Height(), logo.Height());
    EXPECT_GE(std::abs(later.Lit.Left - first->Lit.Left), 5);
    EXPECT_GE(std::abs(later.Lit.Top - first->Lit.Top), 5);
    EXPECT_TRUE(saver->Running());
}

TEST_F(SaverE2ETest, AKeyEndsTheSaverWithoutAPassword)
{
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    Xdotool({"key", "a"});
    EXPECT_EQ(saver->WaitExit(10s), 0);
}

TEST_F(SaverE2ETest, WithAPasswordAWrongOneKeepsTheSaverAndTheRightOneEndsIt)
{
    WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nPWD=" + HashPassword("Secret") + "\n");
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    AskAndType("Wrong", "Return");
    EXPECT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH))) << "the prompt did not go";
    EXPECT_FALSE(saver->WaitExit(1s));

    AskAndType("Secret", "Return");
    EXPECT_EQ(saver->WaitExit(10s), 0);
}

TEST_F(SaverE2ETest, EscapeInThePromptGoesBackToTheSaver)
{
    WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nPWD=" + HashPassword("Secret") + "\n");
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    AskAndType("Sec", "Escape");
    EXPECT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH))) << "the prompt did not go";
    EXPECT_FALSE(saver->WaitExit(1s));
}

TEST_F(SaverE2ETest, ASecondStartEndsAtOnceWhileOneRuns)
{
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    auto second = Start({"/s"});
    EXPECT_EQ(second->WaitExit(10s), 0);
    EXPECT_TRUE(saver->Running());
    Xdotool({"key", "a"});
    EXPECT_EQ(saver->WaitExit(10s), 0);
}

TEST_F(SaverE2ETest, APreviewRequestEndsAtOnceWithoutAWindow)
{
    auto preview = Start({"/p", "1234"});
    EXPECT_EQ(preview->WaitExit(10s), 0);
    // The desktop is still all there.
    EXPECT_EQ(Analyse(*Screenshot()).LitCount, ScreenW * ScreenH);
}

TEST_F(SaverE2ETest, AnOwnEightBitPictureMovesInsteadOfTheLogo)
{
    // 64 x 48, red on its left half and green on its right.
    TBitmap own(64, 48, pf8bit);
    TPalette palette;
    palette.SetEntry(0, clBlack);
    palette.SetEntry(1, RGB(255, 0, 0));
    palette.SetEntry(2, RGB(0, 255, 0));
    own.SetPalette(palette);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            own.SetPixel(x, y, x < 32 ? RGB(255, 0, 0) : RGB(0, 255, 0));
    const std::string path = PathOf("own.bmp").string();
    own.SaveToFile(path);
    WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nUseUserImage=1\nUserImage=" + path + "\n");

    StartSaver();
    const std::optional<Scene> first = WaitFor(OnlyAPicture(64, 48));
    ASSERT_TRUE(first) << "the own picture never showed alone";
    EXPECT_EQ(first->Width(), 64);
    EXPECT_EQ(first->Height(), 48);
    EXPECT_EQ(first->LitCount, 64 * 48);
    const auto shot = Screenshot();
    const Scene now = Analyse(*shot);
    EXPECT_EQ(shot->Pixel(now.Lit.Left + 1, now.Lit.Top + 1), RGB(255, 0, 0));
    EXPECT_EQ(shot->Pixel(now.Lit.Right - 2, now.Lit.Top + 1), RGB(0, 255, 0));
    std::this_thread::sleep_for(1500ms);
    const Scene later = Analyse(*Screenshot());
    EXPECT_EQ(later.LitCount, 64 * 48);
    EXPECT_GE(std::abs(later.Lit.Left - first->Lit.Left), 5);
}

} // namespace
