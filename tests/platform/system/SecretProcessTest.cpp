/*
 * Tests that MakeProcessSecret sets both the soft and hard core-file limits to zero and clears the
 * dumpable flag, and that a forked grandchild inherits both. The checks run in a child. Its exit
 * code names the first failure: 1 for the call, 2 for the limit, 3 for the flag, and 4 or 5 for
 * the grandchild.
 */
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/system/SecretProcess.h"

TEST(SecretProcessTest, NoCoreDumpAndNoTracingForTheProcessAndItsChildren)
{
    // In a child, so the test program itself stays as it was.
    const pid_t child = fork();
    if (child == 0) {
        std::string problem;
        if (!MakeProcessSecret(problem))
            _exit(1);
        rlimit core{};
        if (getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_cur != 0 || core.rlim_max != 0)
            _exit(2);
        if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0)
            _exit(3);
        const pid_t grandchild = fork();
        if (grandchild == 0)
            _exit(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 && getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur == 0
                      ? 0
                      : 4);
        int status = 0;
        waitpid(grandchild, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
