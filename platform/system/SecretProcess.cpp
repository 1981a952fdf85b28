#include "platform/system/SecretProcess.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

// Attempts both settings even when the first fails; Problem then holds the message of the last one
// that failed.
bool MakeProcessSecret(std::string& problem)
{
    bool done = true;
    // A soft and hard limit of zero means no core file is written.
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0) {
        problem = std::string("cannot turn core dumps off: ") + std::strerror(errno);
        done = false;
    }
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        problem = std::string("cannot forbid tracing: ") + std::strerror(errno);
        done = false;
    }
    return done;
}
