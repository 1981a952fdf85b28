/*
 * Tests TSleepLock::Release with descriptor numbers passed in XSS_SLEEP_LOCK_FD. A valid number is
 * closed and the variable is removed, so a second call closes nothing. Malformed values, 1 and 2
 * leave every descriptor open.
 */
#include "platform/system/SleepLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
// fcntl with F_GETFD fails on a closed descriptor, so this reports whether fd is open.
bool Open(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

TEST(SleepLockTest, ClosesTheHostsDescriptorOnceAndOnlyIt)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    setenv("XSS_SLEEP_LOCK_FD", std::to_string(pipeEnds[0]).c_str(), 1);
    TSleepLock::Release();
    EXPECT_FALSE(Open(pipeEnds[0]));
    EXPECT_EQ(std::getenv("XSS_SLEEP_LOCK_FD"), nullptr);

    // A later descriptor with the same number is not closed again.
    int again[2];
    ASSERT_EQ(pipe(again), 0);
    // again[0] may reuse the number just closed. Because the variable is gone, Release must leave
    // it open.
    TSleepLock::Release();
    EXPECT_TRUE(Open(again[0]));
    close(again[0]);
    close(again[1]);
    close(pipeEnds[1]);
}

TEST(SleepLockTest, AMalformedValueClosesNothing)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::string fd = std::to_string(pipeEnds[0]);
    for (const std::string& value : {fd + "x", "-" + fd, fd + ".0", std::string(), std::string("abc"),
                                     std::string("1"), std::string("2"), std::string("99999999999999999999")}) {
        setenv("XSS_SLEEP_LOCK_FD", value.c_str(), 1);
        TSleepLock::Release();
        EXPECT_TRUE(Open(pipeEnds[0])) << value;
        EXPECT_TRUE(Open(STDOUT_FILENO)) << value;
        EXPECT_TRUE(Open(STDERR_FILENO)) << value;
    }
    unsetenv("XSS_SLEEP_LOCK_FD");
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}
} // namespace
