// The settings and change-password modes of the real program on a virtual
// display of each case's own, driven with xdotool; the saver then shows
// what the dialogs saved.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"
#include "saver/saverutil.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/platform/system/TempHome.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;

// Each case's virtual display is 640 x 480.
constexpr int ScreenW = 640;
constexpr int ScreenH = 480;

class DialogsE2ETest : public TempHome {
protected:
    // The environment points the program at this case's display and at the temporary home, where
    // it reads and writes its settings.
    void SetUp() override
    {
        TempHome::SetUp();
        display = std::make_unique<VirtualDisplay>(ScreenW, ScreenH);
        environment = {"DISPLAY=" + display->Name(), "KOLVANE_HOME=" + home_.string()};
    }
    void TearDown() override
    {
        // Resetting the program first kills it if it still runs, before its display goes away.
        program.reset();
        display.reset();
        TempHome::TearDown();
    }

    void Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {KOLVANE_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        program = std::make_unique<ChildProcess>(argv, environment);
    }
    // Returns the tool's exit status for the caller to judge, unlike Keys and Type, which assert
    // 0.
    int Xdotool(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return ChildProcess::Run(argv, environment);
    }
    // Waits until a window with exactly this title shows, and puts the
    // pointer over its middle so that keys go to it without a window manager.
    bool WaitForWindow(const std::string& title)
    {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        do {
            // The anchors make the title match exactly. %1 stands for the first window found, and
            // --sync waits until the pointer has arrived. Without a match the exit status is
            // non-zero, so the loop retries every 100 ms for up to 15 s.
            if (Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$", "mousemove", "--window", "%1",
                         "--sync", "40", "12"}) == 0)
                return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    void Keys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys)
            ASSERT_EQ(Xdotool({"key", "--delay", "60", key}), 0) << key;
    }
    void Type(const std::string& text, int delayMs = 40)
    {
        ASSERT_EQ(Xdotool({"type", "--delay", std::to_string(delayMs), text}), 0);
    }

    // The screen's lit pixels: their box and count.
    struct Scene {
        int Left = 0, Top = 0, Right = 0, Bottom = 0, Count = 0;
    };
    Scene Look()
    {
        const std::string path = (root_ / "shot.bmp").string();
        if (ChildProcess::Run({"import", "-display", display->Name(), "-window", "root", "-type", "TrueColor",
                               "-compress", "none", "bmp3:" + path},
                              environment) != 0)
            throw std::runtime_error("import failed");
        TBitmap shot;
        shot.LoadFromFile(path);
        // The box starts inverted at (width, height, 0, 0), so the first lit pixel sets all four
        // edges. A black screen keeps it inverted with a count of 0.
        Scene s{shot.Width(), shot.Height(), 0, 0, 0};
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                if (shot.Pixel(x, y) != clBlack) {
                    ++s.Count;
                    s.Left = std::min(s.Left, x);
                    s.Top = std::min(s.Top, y);
                    s.Right = std::max(s.Right, x + 1);
                    s.Bottom = std::max(s.Bottom, y + 1);
                }
        return s;
    }
    // Generous: the sanitized program starts slowly on a busy machine.
    static std::string Describe(const Scene& s)
    {
        // Used in failure messages to show what the screen held last.
        return std::to_string(s.Count) + " lit pixels in (" + std::to_string(s.Left) + ", " + std::to_string(s.Top) +
               ") - (" + std::to_string(s.Right) + ", " + std::to_string(s.Bottom) + ")";
    }
    std::optional<Scene> WaitForPicture(int w, int h)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        do {
            const Scene s = Look();
            if (s.Count > 0 && s.Right - s.Left <= w && s.Bottom - s.Top <= h)
                return s;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    std::unique_ptr<VirtualDisplay> display;
    std::vector<std::string> environment;
    std::unique_ptr<ChildProcess> program;
};

TEST_F(DialogsE2ETest, APasswordSetInChangePasswordModeIsTheOneTheSaverAsksFor)
{
    // The "/a" argument selects change-password mode.
    Start({"/a", "1234"});
    ASSERT_TRUE(WaitForWindow("Verander Password"));
    // No password yet: the focus is on the old one, the new ones are open.
    Keys({"Tab"});
    Type("Geheim7");
    Keys({"Tab"});
    Type("Geheim7");
    Keys({"Return"});
    ASSERT_TRUE(WaitForWindow("Mededeling")) << "no confirmation";
    Keys({"Return"});
    // The program is expected to end with status 0 after the confirmation is dismissed.
    ASSERT_EQ(program->WaitExit(20s), 0);
    // Only a hash is stored, so the check goes through PasswordMatches and not a string compare.
    EXPECT_TRUE(PasswordMatches(ReadSettingText("PWD", ""), "Geheim7"));

    // The same home and settings now serve the saver, which must show the 198 x 116 logo alone on
    // black.
    Start({"/s"});
    ASSERT_TRUE(WaitForPicture(198, 116)) << "no saver; last seen: " << Describe(Look());
    Keys({"a"});
    ASSERT_TRUE(WaitForWindow("Password")) << "no prompt";
    // Differs from the saved password only in case, so it must be refused.
    Type("geheim7");
    Keys({"Return"});
    // WaitExit returning nothing within 2 s means the saver still runs.
    EXPECT_FALSE(program->WaitExit(2s)) << "a wrong password ended the saver";
    ASSERT_TRUE(WaitForPicture(198, 116)) << "the prompt did not go";
    Keys({"a"});
    ASSERT_TRUE(WaitForWindow("Password")) << "no second prompt";
    Type("Geheim7");
    Keys({"Return"});
    EXPECT_EQ(program->WaitExit(20s), 0);
}

TEST_F(DialogsE2ETest, AnOwnPictureChosenInTheSettingsIsTheOneTheSaverMoves)
{
    // 50 x 30, blue.
    TBitmap own(50, 30, pf8bit);
    TPalette palette;
    palette.SetEntry(0, clBlack);
    palette.SetEntry(1, RGB(0, 0, 255));
    own.SetPalette(palette);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            own.SetPixel(x, y, RGB(0, 0, 255));
    const std::string path = (root_ / "eigen.bmp").string();
    own.SaveToFile(path);
    // The built-in logo is chosen and the picture's name remembered, so the
    // file dialog starts with it. (Typing a path into FLTK's chooser races
    // its completion under the sanitizers.)
    WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nUseUserImage=0\nUserImage=" + path + "\n");

    Start({"/c"});
    ASSERT_TRUE(WaitForWindow("Instellingen"));
    // The two accelerators must lead to a window titled Open.
    Keys({"alt+e", "alt+t"});
    ASSERT_TRUE(WaitForWindow("Open")) << "no file dialog";
    // Gives the file dialog time to settle before Return accepts the file it offers.
    std::this_thread::sleep_for(500ms);
    Keys({"Return"});
    ASSERT_TRUE(WaitForWindow("Instellingen"));
    Keys({"Return"});
    ASSERT_EQ(program->WaitExit(20s), 0);
    // Accepting the settings must both switch to the own picture and keep its path.
    EXPECT_TRUE(ReadSettingBool("UseUserImage", false));
    EXPECT_EQ(ReadSettingText("UserImage", ""), path);

    Start({"/s"});
    const std::optional<Scene> first = WaitForPicture(50, 30);
    ASSERT_TRUE(first) << "the own picture never showed alone; last seen: " << Describe(Look());
    // Exactly 1500 lit pixels means the whole picture shows and nothing else on the screen is lit.
    EXPECT_EQ(first->Count, 50 * 30);
    std::this_thread::sleep_for(1500ms);
    const Scene later = Look();
    EXPECT_EQ(later.Count, 50 * 30);
    // After 1.5 s the picture must have moved at least 5 pixels, counted as the sum of both axes.
    EXPECT_GE(std::abs(later.Left - first->Left) + std::abs(later.Top - first->Top), 5);
    Keys({"a"});
    EXPECT_EQ(program->WaitExit(20s), 0);
}

TEST_F(DialogsE2ETest, CancelInTheSettingsLeavesTheSettingsFileAsItWas)
{
    const std::string before = "[ScreenSaver.Kolvane]\nUseUserImage=0\nUserImage=/nergens/eigen.bmp\n";
    WriteFile("kolvane.txt", before);
    Start({"/c"});
    ASSERT_TRUE(WaitForWindow("Instellingen"));
    // Escape after alt+e must close the settings without saving.
    Keys({"alt+e", "Escape"});
    ASSERT_EQ(program->WaitExit(20s), 0);
    // Byte-for-byte the same as before, so the program did not rewrite the file on cancel.
    EXPECT_EQ(ReadFile("kolvane.txt"), before);
}

} // namespace
