/*
 * Tests TInstanceLock, which allows one holder per name through a lock file in the runtime
 * directory. The fixture points XDG_RUNTIME_DIR at a fresh mkdtemp directory for each test.
 * Afterwards it restores the old value, or unsets the variable, and removes the directory. Take
 * wraps Acquire and checks that a problem text appears exactly when the outcome is Unavailable.
 * Forked children show that the lock belongs to the open file: an inheriting child keeps it, and
 * racing starters yield one winner.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/InstanceLock.h"

namespace {

using TOutcome = TInstanceLock::TOutcome;

// A private runtime directory of the test's own, put back afterwards.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembered so TearDown can restore the caller's value, or unset the variable when there
        // was none.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            oldRuntime_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "kolvane-lock-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the directory with mode 0700.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        runtime_ = pattern;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }

    void TearDown() override
    {
        if (oldRuntime_)
            setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        // Permissions are reset first because a test may have loosened or tightened them. Errors
        // are ignored so cleanup never fails a test.
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(runtime_, ignored);
    }

    static TOutcome Take(const std::string& name, std::optional<TInstanceLock>& lock)
    {
        std::string problem;
        const TOutcome outcome = TInstanceLock::Acquire(name, lock, problem);
        // Acquired and HeldElsewhere must leave the problem empty. Unavailable must fill it.
        EXPECT_EQ(problem.empty(), outcome != TOutcome::Unavailable) << problem;
        return outcome;
    }

    std::filesystem::path runtime_;

private:
    std::optional<std::string> oldRuntime_;
};

TEST_F(InstanceLockTest, OneHolderPerNameUntilItLetsGo)
{
    std::optional<TInstanceLock> first, second, other;
    ASSERT_EQ(Take("saver-:0", first), TOutcome::Acquired);
    ASSERT_TRUE(first);
    // The lock file sits in the runtime directory, named with a kolvane- prefix and a .lock
    // suffix. The colon in the name becomes an underscore.
    EXPECT_EQ(TInstanceLock::PathFor("saver-:0"), (runtime_ / "kolvane-saver-_0.lock").string());
    EXPECT_TRUE(std::filesystem::exists(runtime_ / "kolvane-saver-_0.lock"));
    // While first holds the lock, a second Acquire on the same name reports HeldElsewhere and
    // leaves its optional empty.
    EXPECT_EQ(Take("saver-:0", second), TOutcome::HeldElsewhere);
    EXPECT_FALSE(second);
    EXPECT_EQ(Take("saver-:1", other), TOutcome::Acquired); // another display, another lock

    // Destroying the holder releases the name, so the next Acquire succeeds.
    first.reset();
    EXPECT_EQ(Take("saver-:0", second), TOutcome::Acquired);
}

TEST_F(InstanceLockTest, NamesStayInsideTheDirectory)
{
    std::optional<TInstanceLock> lock;
    // Each slash and a leading dot become underscores while inner dots stay. So ../../etc/passwd
    // maps to kolvane-_._.._etc_passwd.lock and .hidden to kolvane-_hidden.lock, both inside the
    // runtime directory.
    ASSERT_EQ(Take("../../etc/passwd", lock), TOutcome::Acquired);
    EXPECT_EQ(TInstanceLock::PathFor("../../etc/passwd"), (runtime_ / "kolvane-_._.._etc_passwd.lock").string());
    EXPECT_EQ(TInstanceLock::PathFor(".hidden"), (runtime_ / "kolvane-_hidden.lock").string());
}

TEST_F(InstanceLockTest, ALockDiesWithItsLastHolder)
{
    // A child that inherits the descriptor keeps the lock after the parent
    // has let go; when it dies, however it dies, the lock is free again.
    std::optional<TInstanceLock> lock;
    ASSERT_EQ(Take("crash", lock), TOutcome::Acquired);
    // The pipe makes the parent wait until the child is running with its inherited copy of the
    // lock descriptor before the parent lets go.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        // The child sleeps, holding the inherited descriptor, until it is killed.
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // After the parent releases, the lock is still taken through the child's open file. It becomes
    // free only after SIGKILL and waitpid.
    lock.reset();
    std::optional<TInstanceLock> again;
    EXPECT_EQ(Take("crash", again), TOutcome::HeldElsewhere);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(Take("crash", again), TOutcome::Acquired);
}

TEST_F(InstanceLockTest, SimultaneousStartsGiveOneWinner)
{
    constexpr int Starters = 8;
    // Every child blocks reading the go pipe. Closing the write ends starts them all at once.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t pids[Starters];
    for (pid_t& pid : pids) {
        pid = fork();
        if (pid == 0) {
            // The child closes its own write end, because an open copy would keep the pipe alive
            // and its read would never see end of file.
            close(go[1]);
            char byte = 0;
            (void)!read(go[0], &byte, 1); // all wait for the same instant
            std::optional<TInstanceLock> lock;
            std::string problem;
            const TOutcome outcome = TInstanceLock::Acquire("race", lock, problem);
            if (outcome == TOutcome::Acquired)
                usleep(300 * 1000); // hold it while the others try
            // Exit 0 marks the winner and 1 a HeldElsewhere result. Exit 2, for Unavailable,
            // counts as neither, so the totals below fail.
            _exit(outcome == TOutcome::Acquired ? 0 : outcome == TOutcome::HeldElsewhere ? 1 : 2);
        }
    }
    close(go[0]);
    close(go[1]); // every reader wakes with end of file
    int winners = 0, losers = 0;
    for (const pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        winners += WEXITSTATUS(status) == 0;
        losers += WEXITSTATUS(status) == 1;
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(losers, Starters - 1);
}

TEST_F(InstanceLockTest, APassedDescriptorIsAdoptedOnlyWhenNobodyElseHoldsIt)
{
    std::optional<TInstanceLock> lock;
    ASSERT_EQ(Take("handover", lock), TOutcome::Acquired);
    // The same open file: what a successor inherits.
    const int shared = dup(lock->Descriptor());
    std::optional<TInstanceLock> adopted = TInstanceLock::Adopt(shared);
    ASSERT_TRUE(adopted);
    lock.reset();
    std::optional<TInstanceLock> third;
    EXPECT_EQ(Take("handover", third), TOutcome::HeldElsewhere);

    // Another open file of the lock's path while the lock is held: refused.
    const int stranger = open(TInstanceLock::PathFor("handover").c_str(), O_RDWR);
    ASSERT_GE(stranger, 0);
    EXPECT_FALSE(TInstanceLock::Adopt(stranger));
    close(stranger);
    EXPECT_FALSE(TInstanceLock::Adopt(-1));
}

TEST_F(InstanceLockTest, AnUnsafeRuntimeDirectoryFallsBackToAPrivateOne)
{
    // Others may write it: a stranger could plant or swap the lock file.
    std::filesystem::permissions(runtime_, std::filesystem::perms::all);
    const std::string path = TInstanceLock::PathFor("saver");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind("/tmp/kolvane-" + std::to_string(geteuid()) + "/", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(stat(std::filesystem::path(path).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstanceLockTest, APlantedLinkIsNotFollowed)
{
    const std::filesystem::path target = runtime_ / "victim";
    // A symbolic link sits where the lock file goes. Acquire must report Unavailable with a
    // reason, and the link's target must not be created.
    std::filesystem::create_symlink(target, runtime_ / "kolvane-link.lock");
    std::optional<TInstanceLock> lock;
    std::string problem;
    EXPECT_EQ(TInstanceLock::Acquire("link", lock, problem), TOutcome::Unavailable);
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
