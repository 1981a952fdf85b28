#include "platform/system/SleepLock.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

void TSleepLock::Release()
{
    const char* value = std::getenv("XSS_SLEEP_LOCK_FD");
    if (!value || !*value)
        return;
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(value, &end, 10);
    // Nothing else of the program may take the number over after this.
    ::unsetenv("XSS_SLEEP_LOCK_FD");
    if (errno != 0 || *end != '\0' || fd <= STDERR_FILENO || fd > INT_MAX)
        return;
    ::close(static_cast<int>(fd));
}
