/*
 * Checks TSaverLock against a headless backend and real descriptors and processes: how long taking
 * the input is retried and the one line printed on refusal, the warnings for grab-breaking keys,
 * the bytes sent over the guard link and the release of the host's sleep-lock descriptor, and the
 * rule of one claim per display. Grab answers are queued on the backend and used up one per
 * attempt; with the queue empty the grab is granted.
 */
#include "saver/SaverLock.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/GuardLink.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
// Keyboard already held by another program and pointer failed; the refusal line names the
// keyboard.
const TGrabResult KeyboardHeld{TGrabStatus::AlreadyGrabbed, TGrabStatus::Failed};
// Keyboard granted, pointer already held by another program.
const TGrabResult PointerHeld{TGrabStatus::Success, TGrabStatus::AlreadyGrabbed};

TEST(SaverLockTest, InputIsWaitedForAFewSecondsThenRefusedWithOneLine)
{
    HeadlessBackend backend;
    // Ten answers outlast the six attempts, so every attempt finds the keyboard held.
    for (int i = 0; i < 10; ++i)
        backend.QueueGrabAnswer(KeyboardHeld);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TSaverLock::TakeInput(backend));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kolvane: cannot grab the keyboard: another program holds it\n");
    EXPECT_EQ(backend.GrabCalls().size(), 6u); // at once, then once a second for five seconds
    EXPECT_FALSE(backend.InputGrabbed());

    // A fresh backend with two held answers: the grab is still taken within the waiting time and
    // nothing is printed.
    HeadlessBackend later;
    later.QueueGrabAnswer(KeyboardHeld);
    later.QueueGrabAnswer(PointerHeld);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(TSaverLock::TakeInput(later));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(later.InputGrabbed());
}

TEST(SaverLockTest, GrabBreakingKeysAreNamedOnStderr)
{
    HeadlessBackend backend;
    backend.SetGrabBreakingKeys({"XF86Ungrab", "Terminate_Server"});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(TSaverLock::TakeInput(backend));
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_NE(warned.find("kolvane: warning: the keyboard map has XF86Ungrab"), std::string::npos) << warned;
    EXPECT_NE(warned.find("kolvane: warning: the keyboard map has Terminate_Server"), std::string::npos) << warned;
}

TEST(SaverLockTest, CoveredTellsTheGuardAndReleasesTheHostsSleepLock)
{
    // The test reads guard[0] to see what the guard is told, and host[0] to see the host's
    // descriptor closed.
    int guard[2], host[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, guard), 0);
    ASSERT_EQ(pipe(host), 0);
    TGuardLink::Attach(guard[1]);
    setenv("XSS_SLEEP_LOCK_FD", std::to_string(host[1]).c_str(), 1);

    // Armed(true), Covered() and Ending() each send one byte, in the order L, C, U.
    TSaverLock::Armed(true);
    TSaverLock::Covered();
    TSaverLock::Ending();
    char told[3] = {};
    ASSERT_EQ(read(guard[0], told, 3), 3);
    EXPECT_EQ(std::string(told, 3), "LCU");
    char byte = 0;
    EXPECT_EQ(read(host[0], &byte, 1), 0); // the host sees its lock's end

    // Disarming sends another U even after Ending.
    TSaverLock::Armed(false);
    ASSERT_EQ(read(guard[0], told, 1), 1);
    EXPECT_EQ(told[0], 'U');
    TGuardLink::Attach(-1);
    close(guard[0]);
    close(host[0]);
}

TEST(SaverLockTest, OneSaverPerDisplayAndNotDumpable)
{
    std::string runtime = (std::filesystem::temp_directory_path() / "kolvane-saverlock-XXXXXX").string();
    ASSERT_NE(mkdtemp(runtime.data()), nullptr);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // In children, so the test program stays dumpable and holds nothing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    if (first == 0) {
        const bool claimed = TSaverLock::ClaimInstance(":5");
        (void)!write(ready[1], &claimed, 1);
        pause();
        _exit(0);
    }
    bool claimed = false;
    // Blocks until the first child has made its claim, so the checks below never race it.
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    EXPECT_TRUE(claimed);
    // Each claim runs in a child that exits 0 only if the claim succeeds and the process is then
    // not dumpable.
    const auto claimInChild = [](const char* display) {
        const pid_t child = fork();
        if (child == 0)
            _exit(TSaverLock::ClaimInstance(display) && prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // The first child, still paused, holds :5; :6 is a separate display.
    EXPECT_FALSE(claimInChild(":5"));
    EXPECT_TRUE(claimInChild(":6"));
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    // Once the holder is killed and reaped, :5 can be claimed again.
    EXPECT_TRUE(claimInChild(":5"));
    close(ready[0]);
    close(ready[1]);
    std::filesystem::remove_all(runtime);
    unsetenv("XDG_RUNTIME_DIR");
}
} // namespace
