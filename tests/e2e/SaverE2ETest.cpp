/*
 * Runs the real program on a virtual X display of its own in each case, with a settings home of
 * its own. A red desktop and screenshots analysed into a box of lit pixels show whether the saver
 * covers the screen and moves its picture. Keys go in through xdotool. The lock cases add a second
 * X client that tries keyboard and pointer grabs, reads screen pixels, maps a popup and counts the
 * key presses its own window receives. They also read /proc to find the drawing process under the
 * guard the test starts, and kill one or the other with signals. A separate case builds a nested
 * display with two heads to check that both are covered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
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
#include "tests/platform/ui/fltk/XClient.h"
#include "tests/platform/system/TempHome.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;

constexpr int ScreenW = 640;
constexpr int ScreenH = 480;
// The largest box the default picture may fill. LogoScene gives its lit box within that size.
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
    // Starts inverted, so the first lit pixel sets all four edges. An all-black shot keeps (width,
    // height, 0, 0), a count of 0 and negative sizes.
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
        // Retried up to 50 times until the bottom-right pixel reads the red, with 100 ms between
        // tries.
        for (int attempt = 0; attempt < 50 && !red; ++attempt) {
            ChildProcess::Run({"display", "-display", display->Name(), "-window", "root", "-size",
                               std::to_string(ScreenW) + "x" + std::to_string(ScreenH), "xc:#800000"},
                              environment);
            std::this_thread::sleep_for(100ms);
            red = Screenshot()->Pixel(ScreenW - 1, ScreenH - 1) == RGB(0x80, 0, 0);
        }
        // A fatal failure in SetUp makes the test body be skipped.
        ASSERT_TRUE(red) << "the desktop did not turn red";
    }
    void TearDown() override
    {
        // The saver goes first, then the holding client, then the display they both use.
        saver.reset();
        holder.reset();
        display.reset();
        TempHome::TearDown();
    }

    // The caller owns the child, and dropping it kills a program that still runs.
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
        // A failing key or type command ends the current helper with a fatal failure.
        ASSERT_EQ(ChildProcess::Run(argv, environment), 0);
    }

    std::unique_ptr<TBitmap> Screenshot()
    {
        // The same file is overwritten on every call. A failed capture throws instead of returning
        // an empty picture.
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
        // Takes at least one screenshot even with a zero time-out, then polls every 50 ms.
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
        // The red desktop is fully lit at 640 x 480, so this holds only once the saver has
        // blackened everything except a picture of at most w x h. LitCount > 0 rejects a fully
        // black screen, whose inverted box would otherwise pass.
        return [w, h](const Scene& s) { return s.LitCount > 0 && s.Width() <= w && s.Height() <= h; };
    }
    // Something larger than the logo in view: the prompt.
    static bool PromptShown(const Scene& s) { return s.Width() > LogoW + 20 && s.Height() > 60; }

    // The logo's own box of lit pixels, from its BMP.
    static Scene LogoScene()
    {
        TBitmap logo;
        // The picture file is read from the forms directory that the build passes in.
        logo.LoadFromFile(std::string(KOLVANE_FORMS_DIR) + "/kolvane-logo.bmp");
        return Analyse(logo);
    }

    void AskAndType(const std::string& typed, const std::string& finalKey)
    {
        // Any key brings the prompt. An empty text skips typing, so only the final key is sent.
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
    // After 1.5 s the picture must have moved at least 5 pixels on each axis, and it must not have
    // changed size.
    EXPECT_GE(std::abs(later.Lit.Left - first->Lit.Left), 5);
    EXPECT_GE(std::abs(later.Lit.Top - first->Lit.Top), 5);
    EXPECT_TRUE(saver->Running());
}

TEST_F(SaverE2ETest, AKeyEndsTheSaverWithoutAPassword)
{
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    Xdotool({"key", "a"});
    // Without a password in the settings, one key ends the saver with status 0.
    EXPECT_EQ(saver->WaitExit(10s), 0);
}

TEST_F(SaverE2ETest, WithAPasswordAWrongOneKeepsTheSaverAndTheRightOneEndsIt)
{
    // The settings hold only the hash, made by the same helper the program uses.
    WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nPWD=" + HashPassword("Secret") + "\n");
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    AskAndType("Wrong", "Return");
    EXPECT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH))) << "the prompt did not go";
    // The saver must still run one second after the refused password.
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
    // Escape must drop the prompt without ending the saver.
    EXPECT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH))) << "the prompt did not go";
    EXPECT_FALSE(saver->WaitExit(1s));
}

TEST_F(SaverE2ETest, ASecondStartEndsAtOnceWhileOneRuns)
{
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    auto second = Start({"/s"});
    // The second instance must end with 0 on its own while the first keeps running.
    EXPECT_EQ(second->WaitExit(10s), 0);
    EXPECT_TRUE(saver->Running());
    Xdotool({"key", "a"});
    EXPECT_EQ(saver->WaitExit(10s), 0);
}

TEST_F(SaverE2ETest, APreviewRequestEndsAtOnceWithoutAWindow)
{
    // The "/p" argument selects preview mode.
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
    // 3072 lit pixels, with width and height exact, means the whole picture and nothing else.
    EXPECT_EQ(first->LitCount, 64 * 48);
    // A fresh shot, since the picture may have moved since the first one.
    const auto shot = Screenshot();
    const Scene now = Analyse(*shot);
    // Pixels one inside the left edge and two inside the right edge must keep their colours, so
    // the palette survived.
    EXPECT_EQ(shot->Pixel(now.Lit.Left + 1, now.Lit.Top + 1), RGB(255, 0, 0));
    EXPECT_EQ(shot->Pixel(now.Lit.Right - 2, now.Lit.Top + 1), RGB(0, 255, 0));
    std::this_thread::sleep_for(1500ms);
    const Scene later = Analyse(*Screenshot());
    EXPECT_EQ(later.LitCount, 64 * 48);
    EXPECT_GE(std::abs(later.Lit.Left - first->Lit.Left), 5);
}


// The saver as a screen lock: another client of the same display tries
// what an intruder would.
class LockE2ETest : public SaverE2ETest {
protected:
    // X's grab status values for success and for a device grabbed by another client.
    static constexpr int GrabSuccess = 0;
    static constexpr int AlreadyGrabbed = 1;

    void SetUp() override
    {
        SaverE2ETest::SetUp();
        // Connects after the base SetUp, so the display already exists.
        client = std::make_unique<XClient>(display->Name());
        // A crash ends at once, as in the program built for use, not after
        // the sanitizer's report.
        environment.push_back("ASAN_OPTIONS=handle_segv=0:detect_leaks=1");
    }
    void TearDown() override
    {
        client.reset();
        SaverE2ETest::TearDown();
    }

    void WithPassword() { WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nPWD=" + HashPassword("Secret") + "\n"); }

    bool OthersLockedOut()
    {
        // Both grabs must fail as already grabbed. Ungrab releases any grab that did succeed, so
        // the probe leaves nothing held.
        const int keyboard = client->GrabKeyboard();
        const int pointer = client->GrabPointer();
        client->Ungrab();
        return keyboard == AlreadyGrabbed && pointer == AlreadyGrabbed;
    }

    // The processes whose parent is Parent, from /proc.
    static std::vector<pid_t> ChildrenOf(pid_t parent)
    {
        std::vector<pid_t> children;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // A process that ends between listing and reading gives an empty line and is skipped.
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The command name is in parentheses and may hold spaces or ')', so the fields are
            // read after the last ')'. For "123 (a b) S 100 ..." the state is S and the parent is
            // 100.
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(line.substr(close + 2));
            char state = 0;
            pid_t ppid = 0;
            rest >> state >> ppid;
            // Zombies are skipped, since they no longer run.
            if (ppid == parent && state != 'Z')
                children.push_back(static_cast<pid_t>(std::stoi(name)));
        }
        return children;
    }

    static bool Gone(pid_t pid)
    {
        // A stat file that cannot be read means the process has been reaped. A state of Z means it
        // has ended but not been reaped. Both count as gone.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return true;
        const std::size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    }

    // The saver that the guard (the program started) runs now, other than
    // Not; 0 when none comes within a few seconds.
    pid_t DrawingProcess(pid_t other = 0)
    {
        // Polls every 10 ms for up to 10 s. Passing the old process's id waits for a replacement.
        for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
            for (const pid_t pid : ChildrenOf(saver->Pid()))
                if (pid != other)
                    return pid;
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }

    bool Black(const TRect& area)
    {
        // XClient's screen read gives 0 for a black pixel.
        for (const std::uint32_t p : client->ReadScreen(area))
            if (p != 0)
                return false;
        return true;
    }

    std::unique_ptr<XClient> client;
};

TEST_F(LockE2ETest, OthersCannotGrabWhileLockedAfterEscAWrongPasswordOrTheTimeOut)
{
    WithPassword();
    // A window of a client started earlier, with the keyboard focus.
    const unsigned long listener = client->CreateKeyListener(Bounds(10, 10, 100, 100));
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    EXPECT_TRUE(OthersLockedOut());

    AskAndType("Sec", "Escape");
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH))) << "the prompt did not go";
    EXPECT_TRUE(OthersLockedOut()) << "after Esc";

    AskAndType("Wrong", "Return");
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH))) << "the prompt did not go";
    EXPECT_TRUE(OthersLockedOut()) << "after a wrong password";

    // The prompt's own time-out: about 21 s without a key.
    Xdotool({"key", "a"});
    ASSERT_TRUE(WaitFor(PromptShown));
    // Waits up to 30 s for the prompt to go by itself.
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH), 30s)) << "the prompt did not time out";
    EXPECT_TRUE(OthersLockedOut()) << "after the time-out";
    EXPECT_EQ(client->KeyPressesOf(listener), 0);
    EXPECT_TRUE(saver->Running());
}

TEST_F(LockE2ETest, AGrabHeldElsewhereAtStartIsWaitedForAFewSeconds)
{
    // The test client holds the keyboard before the saver starts.
    ASSERT_EQ(client->GrabKeyboard(), GrabSuccess); // an open menu, say
    StartSaver();
    // Released after 2 s; the saver must still come up and take both grabs.
    std::this_thread::sleep_for(2s);
    client->Ungrab();
    EXPECT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    EXPECT_TRUE(OthersLockedOut());
}

TEST_F(LockE2ETest, AGrabNeverReleasedMeansNoSaverAndAFailure)
{
    ASSERT_EQ(client->GrabKeyboard(), GrabSuccess);
    StartSaver();
    std::optional<int> status;
    int shots = 0;
    // Polls the saver every 100 ms and checks a screenshot each time. 200 rounds bound the wait.
    while (!(status = saver->WaitExit(100ms))) {
        // The red desktop, untouched, all along.
        EXPECT_EQ(Analyse(*Screenshot()).LitCount, ScreenW * ScreenH);
        ASSERT_LT(++shots, 200) << "the saver neither ran nor gave up";
    }
    // Giving up must end with a non-zero status and leave no child process behind.
    EXPECT_NE(*status, 0);
    EXPECT_TRUE(ChildrenOf(saver->Pid()).empty());
    client->Ungrab();
}

TEST_F(LockE2ETest, APopupOverTheSaverIsCoveredAgainAtOnce)
{
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    std::this_thread::sleep_for(1s);
    // The logo starts in the middle and has moved for only about a second, so it should not be in
    // this corner yet.
    const TRect area = Bounds(0, 0, 160, 90); // a corner the logo has not reached yet
    const auto start = std::chrono::steady_clock::now();
    client->MapPopup(area, 0xFFFFFF);
    bool covered = false;
    // Polls the screen with no pause for up to 2 s. The popup must turn black within 200 ms.
    while (!covered && std::chrono::steady_clock::now() - start < 2s)
        covered = Black(area);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(covered);
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 200);
    // Afterwards nothing must be lit except a picture of logo size.
    EXPECT_TRUE(OnlyAPicture(LogoW, LogoH)(Analyse(*Screenshot())));
}

TEST_F(LockE2ETest, AForgedTitleDoesNotStopTheSaver)
{
    // A window with the saver's title, mapped before the saver starts, must not stop it from
    // running and locking.
    client->CreateWindow(Bounds(0, 0, 10, 10), "Kolvane Screen Saver", "Kolvane Screen Saver", false);
    StartSaver();
    EXPECT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    EXPECT_TRUE(OthersLockedOut());
}

class CrashE2ETest : public LockE2ETest, public ::testing::WithParamInterface<int> {};

TEST_P(CrashE2ETest, ACrashOrAKillOfTheDrawingProcessNeverUnlocks)
{
    WithPassword();
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    // The drawing process is a child of the guard that the test started.
    const pid_t drawing = DrawingProcess();
    ASSERT_GT(drawing, 0);

    const auto start = std::chrono::steady_clock::now();
    // The signal is SIGSEGV or SIGKILL, according to the parameter.
    kill(drawing, GetParam());
    bool held = false;
    while (!held && std::chrono::steady_clock::now() - start < 5s)
        held = Black(Bounds(0, 0, 8, 8)) && Black(Bounds(ScreenW - 8, ScreenH - 8, 8, 8)) && OthersLockedOut();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_TRUE(held);
    EXPECT_LE(took.count(), 200);

    // A new saver takes over; a key brings its prompt.
    ASSERT_GT(DrawingProcess(drawing), 0);
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    EXPECT_TRUE(OthersLockedOut());
    AskAndType("Wrong", "Return");
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    EXPECT_TRUE(OthersLockedOut());
    EXPECT_TRUE(saver->Running());
    AskAndType("Secret", "Return");
    // The right password must end the guard with 0, leave the killed process gone and free the
    // grabs.
    EXPECT_EQ(saver->WaitExit(10s), 0);
    EXPECT_TRUE(Gone(drawing));
    EXPECT_FALSE(OthersLockedOut());
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashE2ETest, ::testing::Values(SIGSEGV, SIGKILL),
                         [](const auto& param) { return param.param == SIGSEGV ? "Segv" : "Kill"; });

TEST_F(LockE2ETest, AKilledGuardLeavesTheSaverLocked)
{
    WithPassword();
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    const pid_t drawing = DrawingProcess();
    ASSERT_GT(drawing, 0);
    kill(saver->Pid(), SIGKILL);
    // The status reads 128 + SIGKILL, which is 137, for a guard killed by a signal.
    EXPECT_EQ(saver->WaitExit(10s), 128 + SIGKILL);
    // The drawing process outlives its guard, and the lock and prompt still work.
    EXPECT_FALSE(Gone(drawing));
    EXPECT_TRUE(OthersLockedOut());
    EXPECT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    AskAndType("Secret", "Return");
    bool gone = false;
    // Sleeps 20 ms after each check, for up to 10 s.
    for (auto until = std::chrono::steady_clock::now() + 10s; !gone && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(20ms))
        gone = Gone(drawing);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(OthersLockedOut());
}

TEST_F(LockE2ETest, WithoutAPasswordAKeyLeavesNoProcessBehind)
{
    StartSaver();
    ASSERT_TRUE(WaitFor(OnlyAPicture(LogoW, LogoH)));
    const pid_t drawing = DrawingProcess();
    ASSERT_GT(drawing, 0);
    Xdotool({"key", "a"});
    EXPECT_EQ(saver->WaitExit(10s), 0);
    bool gone = false;
    // Polls with no pause for up to 5 s until the drawing process is gone as well.
    for (auto until = std::chrono::steady_clock::now() + 5s; !gone && std::chrono::steady_clock::now() < until;)
        gone = Gone(drawing);
    EXPECT_TRUE(gone);
}

TEST(TwoHeadsE2ETest, TheSaverCoversBothHeadsAndTheLogoReachesTheSecond)
{
    constexpr int HeadW = 1280, HeadH = 720;
    // The host display is 2600 x 760, large enough for the two 1280 x 720 heads of the nested
    // display.
    VirtualDisplay host(2 * HeadW + 40, HeadH + 40);
    VirtualDisplay heads(host, 2, HeadW, HeadH);
    std::string home = (std::filesystem::temp_directory_path() / "kolvane-heads-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, giving a fresh directory that the case removes
    // at its end.
    ASSERT_NE(mkdtemp(home.data()), nullptr);
    const std::vector<std::string> environment = {"DISPLAY=" + heads.Name(), "KOLVANE_HOME=" + home};
    XClient client(heads.Name());
    // A white window on each head, to be covered.
    client.CreateWindow(Bounds(50, 50, 100, 100), "left", "", true, 0xFFFFFF);
    // The right window starts at x = 2 * 1280 - 150 = 2410, near the far corner of the second
    // head.
    client.CreateWindow(Bounds(HeadW + HeadW - 150, HeadH - 150, 100, 100), "right", "", true, 0xFFFFFF);
    ChildProcess saver({KOLVANE_BINARY, "/s"}, environment);
    const auto black = [&](const TRect& r) {
        for (const std::uint32_t p : client.ReadScreen(r))
            if (p != 0)
                return false;
        return true;
    };
    bool covered = false;
    for (auto until = std::chrono::steady_clock::now() + 10s; !covered && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms))
        covered = black(Bounds(50, 50, 100, 100)) && black(Bounds(2 * HeadW - 150, HeadH - 150, 100, 100));
    EXPECT_TRUE(covered);
    // The logo starts in the middle of the whole screen, across the seam:
    // lit pixels on the second head.
    bool onSecond = false;
    for (auto until = std::chrono::steady_clock::now() + 10s; !onSecond && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms))
        onSecond = !black(Bounds(HeadW, HeadH / 2 - 60, 120, 120));
    EXPECT_TRUE(onSecond);
    ASSERT_EQ(ChildProcess::Run({"xdotool", "key", "a"}, environment), 0);
    EXPECT_EQ(saver.WaitExit(10s), 0);
    std::filesystem::remove_all(home);
}

} // namespace
