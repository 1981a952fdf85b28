#include "platform/ui/fltk/LockGuard.h"
#include "platform/system/GuardLink.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/ui/fltk/XClient.h"
#include "tests/support/VirtualDisplay.h"

#include <X11/Xlib.h>

namespace {
using namespace std::chrono;

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
// The stand-in saver's colour, so its window is told from the guard's black.
constexpr std::uint32_t SaverColour = 0x000080;

// What the real saver does with its guard, on plain Xlib: hand over, grab,
// cover the screen, report. $GUARD_TEST_LOCKED=0 plays a saver without a
// password. SIGTERM ends it as an accepted password does; SIGUSR1 as a
// failure (exit status 3). Writes its pid to Report once it covers.
[[noreturn]] void RunStandInSaver(int report)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    // A crash kills at once, as in the program built for use, not after the
    // sanitizer's report.
    signal(SIGSEGV, SIG_DFL);
    const bool locked = std::strcmp(std::getenv("GUARD_TEST_LOCKED"), "1") == 0;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        _exit(10);
    TGuardLink::Handover();
    const Window root = DefaultRootWindow(d);
    bool grabbed = false;
    for (int i = 0; i < 100 && !grabbed; ++i) {
        grabbed = XGrabKeyboard(d, root, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess &&
                  XGrabPointer(d, root, True, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime) == GrabSuccess;
        if (!grabbed)
            usleep(20 * 1000);
    }
    if (!grabbed)
        _exit(11);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = SaverColour;
    const Window w = XCreateWindow(d, root, 0, 0, ScreenWidth, ScreenHeight, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, w);
    XSync(d, False);
    if (locked)
        TGuardLink::Locked();
    else
        TGuardLink::Unlocked();
    TGuardLink::Covered();
    const pid_t self = getpid();
    (void)!write(report, &self, sizeof self);
    int signal = 0;
    sigwait(&signals, &signal);
    if (signal == SIGUSR1)
        _exit(3);
    TGuardLink::Unlocked();
    _exit(0);
}

class LockGuardTest : public ::testing::Test {
protected:
    LockGuardTest()
    {
        display.Export();
        // Orphaned savers (their guard killed) come to us, to be reaped.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        EXPECT_EQ(pipe(report), 0);
    }

    ~LockGuardTest() override
    {
        for (const pid_t pid : {guard, saver})
            if (pid > 0 && kill(pid, 0) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        close(report[0]);
        close(report[1]);
        unsetenv("GUARD_TEST_LOCKED");
    }

    void StartGuarded(bool locked)
    {
        setenv("GUARD_TEST_LOCKED", locked ? "1" : "0", 1);
        guard = fork();
        if (guard == 0) {
            close(report[0]);
            LockGuard::Start();
            RunStandInSaver(report[1]);
        }
        saver = NextSaver();
    }

    // The pid of the saver that covers the screen next; 0 when none comes
    // within a few seconds.
    pid_t NextSaver()
    {
        pollfd fd{report[0], POLLIN, 0};
        pid_t pid = 0;
        if (poll(&fd, 1, 10000) == 1 && read(report[0], &pid, sizeof pid) == sizeof pid)
            return pid;
        return 0;
    }

    // The exit status of a process of ours, or -1 when it runs on after a
    // few seconds.
    static int WaitExit(pid_t pid)
    {
        int status = 0;
        for (auto until = steady_clock::now() + seconds(10); steady_clock::now() < until;) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(milliseconds(10));
        }
        return -1;
    }

    bool ScreenIs(std::uint32_t colour)
    {
        const std::vector<std::uint32_t> pixels = client.ReadScreen(Rect(0, 0, ScreenWidth, ScreenHeight));
        for (const std::uint32_t p : pixels)
            if (p != colour)
                return false;
        return true;
    }

    bool OthersLockedOut()
    {
        const bool keyboard = client.GrabKeyboard() != GrabSuccess;
        const bool pointer = client.GrabPointer() != GrabSuccess;
        client.Ungrab();
        return keyboard && pointer;
    }

    // Corners and centre: cheap enough to poll often.
    bool SamplesAre(std::uint32_t colour)
    {
        for (const TPoint p : {Point(0, 0), Point(ScreenWidth - 4, 0), Point(0, ScreenHeight - 4),
                               Point(ScreenWidth - 4, ScreenHeight - 4), Point(ScreenWidth / 2, ScreenHeight / 2)})
            for (const std::uint32_t pixel : client.ReadScreen(Bounds(p.X, p.Y, 4, 4)))
                if (pixel != colour)
                    return false;
        return true;
    }

    // Kills the saver and measures until the screen is black and grabbed.
    milliseconds KillAndTimeTheCover(int signal)
    {
        const auto start = steady_clock::now();
        kill(saver, signal);
        while (steady_clock::now() - start < seconds(5)) {
            if (SamplesAre(0) && OthersLockedOut()) {
                const auto took = duration_cast<milliseconds>(steady_clock::now() - start);
                EXPECT_TRUE(ScreenIs(0));
                RecordProperty("cover_ms_signal_" + std::to_string(signal), static_cast<int>(took.count()));
                return took;
            }
            std::this_thread::sleep_for(milliseconds(2));
        }
        return seconds(5);
    }

    VirtualDisplay display{ScreenWidth, ScreenHeight};
    XClient client{display.Name()};
    int report[2] = {-1, -1};
    pid_t guard = -1;
    pid_t saver = -1;
};

TEST_F(LockGuardTest, ACrashOrAKillWhileLockedNeverUnlocks)
{
    StartGuarded(true);
    ASSERT_GT(saver, 0);
    EXPECT_TRUE(ScreenIs(SaverColour));
    EXPECT_TRUE(OthersLockedOut());

    for (const int signal : {SIGSEGV, SIGKILL, SIGUSR1 /* exit status 3 */}) {
        SCOPED_TRACE(signal);
        EXPECT_LE(KillAndTimeTheCover(signal).count(), 200);
        // A new saver takes over from the guard and holds the lock itself.
        saver = NextSaver();
        ASSERT_GT(saver, 0);
        EXPECT_TRUE(ScreenIs(SaverColour));
        EXPECT_TRUE(OthersLockedOut());
    }

    // The password accepted: the saver ends, and the guard with it.
    kill(saver, SIGTERM);
    EXPECT_EQ(WaitExit(guard), 0);
    guard = -1;
    EXPECT_FALSE(OthersLockedOut());
}

TEST_F(LockGuardTest, AKilledGuardLeavesTheSaverHoldingTheLock)
{
    StartGuarded(true);
    ASSERT_GT(saver, 0);
    kill(guard, SIGKILL);
    EXPECT_EQ(WaitExit(guard), 128 + SIGKILL);
    guard = -1;
    std::this_thread::sleep_for(milliseconds(100)); // the saver would react to its link's end now
    EXPECT_TRUE(ScreenIs(SaverColour));
    EXPECT_TRUE(OthersLockedOut());
    kill(saver, SIGTERM);
    EXPECT_EQ(WaitExit(saver), 0);
    saver = -1;
}

TEST_F(LockGuardTest, WithoutAPasswordTheGuardEndsWithTheSaverAndLocksNothing)
{
    // Ending normally, then failing: the guard ends with the saver's status
    // each time, and starts no other saver.
    for (const auto& [signal, status] : {std::pair{SIGTERM, 0}, std::pair{SIGUSR1, 3}}) {
        StartGuarded(false);
        ASSERT_GT(saver, 0);
        kill(saver, signal);
        EXPECT_EQ(WaitExit(guard), status);
        guard = -1;
        EXPECT_FALSE(OthersLockedOut());
        pollfd fd{report[0], POLLIN, 0};
        EXPECT_EQ(poll(&fd, 1, 0), 0); // no new saver reported
    }
}

} // namespace
