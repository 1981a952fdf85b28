/*
 * Holds an exclusive flock on a per-user lock file through one owned descriptor. LockDirectory
 * picks the directory and SafeName the file name; Acquire and PathFor join them the same way, so
 * PathFor names exactly the file Acquire would lock. Adopt takes over a descriptor already open in
 * this process. The move operations and destructor keep a single owner, with -1 meaning none, and
 * closing the descriptor drops the lock.
 */
#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/system/FileTrust.h"

namespace {

// Maps any name to one file-name component: empty becomes "_", every byte outside the plain set
// becomes '_', and a leading '.' is replaced too. For example, "../x" gives "_._x", so no name
// yields a hidden file or leaves the directory.
std::string SafeName(const std::string& name)
{
    std::string result = name.empty() ? std::string("_") : name;
    for (char& c : result) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    if (result.front() == '.')
        result.front() = '_';
    return result;
}

// A directory only this user can write: the session's runtime directory,
// else one of our own under /tmp, created private.
std::string LockDirectory(std::string& problem)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && TFileTrust::CheckDirectory(runtime, problem) == TTrust::trTrusted)
        return runtime;
    // The fallback is tied to the effective user id. A directory that already exists (EEXIST) is
    // kept only if CheckDirectory then trusts it, since another user may have created that path
    // first.
    const std::string fallback = "/tmp/kolvane-" + std::to_string(::geteuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot create " + fallback + ": " + std::strerror(errno);
        return {};
    }
    return TFileTrust::CheckDirectory(fallback, problem) == TTrust::trTrusted ? fallback : std::string();
}

} // namespace

std::string TInstanceLock::PathFor(const std::string& name)
{
    std::string problem;
    const std::string directory = LockDirectory(problem);
    return directory.empty() ? std::string() : directory + "/kolvane-" + SafeName(name) + ".lock";
}

TInstanceLock::TOutcome TInstanceLock::Acquire(const std::string& name, std::optional<TInstanceLock>& lock,
                                               std::string& problem)
{
    // Emptied first, so a lock the caller held before is closed; for the same name it then cannot
    // make this attempt report HeldElsewhere.
    lock.reset();
    const std::string directory = LockDirectory(problem);
    if (directory.empty())
        return TOutcome::Unavailable;
    const std::string path = directory + "/kolvane-" + SafeName(name) + ".lock";
    // O_NOFOLLOW refuses a symbolic link at the path; a newly created file gets mode 0600.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        problem = "cannot open " + path + ": " + std::strerror(errno);
        return TOutcome::Unavailable;
    }
    // From here on, every early return closes the descriptor through held's destructor.
    TInstanceLock held(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !TFileTrust::CheckPrivateFile(st, problem)) {
        if (problem.empty())
            problem = path + " is not a plain file";
        return TOutcome::Unavailable;
    }
    // Non-blocking: when another open file of this path holds the lock, the call fails at once
    // with EWOULDBLOCK. That is reported as HeldElsewhere and Problem is not set.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return TOutcome::HeldElsewhere;
        problem = "cannot lock " + path + ": " + std::strerror(errno);
        return TOutcome::Unavailable;
    }
    lock.emplace(std::move(held));
    return TOutcome::Acquired;
}

std::optional<TInstanceLock> TInstanceLock::Adopt(int descriptor)
{
    struct stat st {};
    // Only a regular file owned by this effective user is taken over.
    if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;
    // Succeeds at once when this open file already holds the lock; fails
    // when another one does.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    TInstanceLock lock(descriptor);
    // Closes the descriptor on exec again, whatever inheritance was arranged before it was handed
    // over.
    lock.InheritAcrossExec(false);
    return lock;
}

TInstanceLock::TInstanceLock(TInstanceLock&& other) noexcept : descriptor_(other.descriptor_)
{
    other.descriptor_ = -1;
}

TInstanceLock& TInstanceLock::operator=(TInstanceLock&& other) noexcept
{
    if (this != &other) {
        // Closing the old descriptor releases its lock unless another copy of that open file
        // remains.
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

TInstanceLock::~TInstanceLock()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void TInstanceLock::InheritAcrossExec(bool inherit)
{
    const int flags = ::fcntl(descriptor_, F_GETFD);
    if (flags >= 0)
        ::fcntl(descriptor_, F_SETFD, inherit ? (flags & ~FD_CLOEXEC) : (flags | FD_CLOEXEC));
}
