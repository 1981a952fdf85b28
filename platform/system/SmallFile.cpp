/*
 * Implements bounded private reads, atomic replacement, directory creation and locking for small
 * files. ReadPrivate checks the directory, then the opened file's own status, then reads within a
 * size bound. Replace writes a temporary sibling and renames it over the target. Lock serializes
 * read-modify-write sequences through a separate lock file. Errors come back as errno values; read
 * failures go through Refuse, which reports the file and clears the bytes.
 */
#include "platform/system/SmallFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/system/FileTrust.h"

namespace {

// Loops over short writes and retries EINTR; returns 0, or the errno that stopped it.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::string DirectoryOf(const std::string& fileName)
{
    // Returns the directory part of a path: "a.txt" gives ".", "/a" gives "/", and "x/y/a" gives
    // "x/y".
    std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return fileName.substr(0, slash);
}

TSmallFileRead Refuse(const std::string& fileName, const std::string& why, std::string& bytes, std::string* problem)
{
    bytes.clear();
    TFileTrust::Report(fileName, why);
    if (problem)
        *problem = why;
    return TSmallFileRead::sfFailed;
}

} // namespace

TSmallFileRead TSmallFile::ReadPrivate(const std::string& fileName, std::size_t maxBytes, std::string& bytes,
                                       std::string* problem)
{
    bytes.clear();
    std::string why;
    // A missing directory means a missing file, not a failure.
    switch (TFileTrust::CheckDirectory(DirectoryOf(fileName), why)) {
    case TTrust::trRefused:
        return Refuse(fileName, why, bytes, problem);
    case TTrust::trMissing:
        return TSmallFileRead::sfMissing;
    case TTrust::trTrusted:
        break;
    }

    int error = 0;
    TFileHandle file = TFileHandle::OpenRegular(fileName, error);
    if (!file.IsOpen()) {
        if (error == ENOENT)
            return TSmallFileRead::sfMissing;
        return Refuse(fileName, TFileHandle::Describe(error), bytes, problem);
    }
    struct stat status {};
    // The checks use the opened descriptor, so they apply to the very file that is then read.
    if (::fstat(file.Get(), &status) != 0)
        return Refuse(fileName, TFileHandle::Describe(errno), bytes, problem);
    if (!TFileTrust::CheckPrivateFile(status, why))
        return Refuse(fileName, why, bytes, problem);

    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return Refuse(fileName, tooLarge, bytes, problem);
    // Bytes never exceeds maxBytes, so the subtraction in the loop's check cannot wrap. With a
    // limit of 10 and 8 bytes held, a 4-byte chunk is refused.
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[4096];
    while (true) {
        ssize_t n = ::read(file.Get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Refuse(fileName, TFileHandle::Describe(errno), bytes, problem);
        }
        if (n == 0)
            break;
        // The file may have grown since it was measured.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size())
            return Refuse(fileName, tooLarge, bytes, problem);
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return TSmallFileRead::sfOk;
}

int TSmallFile::Replace(const std::string& fileName, std::string_view bytes, mode_t mode)
{
    std::string tempName = fileName + ".XXXXXX";
    // mkostemp needs a writable, NUL-terminated buffer and replaces the six X's in place.
    std::vector<char> pattern(tempName.begin(), tempName.end());
    pattern.push_back('\0');
    TFileHandle temp(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!temp.IsOpen())
        return errno;
    tempName.assign(pattern.data());

    int error = WriteAll(temp.Get(), bytes);
    // fchmod gives the requested mode, whatever mode mkostemp created the file with.
    if (error == 0 && ::fchmod(temp.Get(), mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(temp.Get()) != 0)
        error = errno;
    // A failed close can report a deferred write error, so it counts when no earlier step failed.
    int closeError = temp.Close();
    if (error == 0)
        error = closeError;
    // The temporary file sits in the same directory, so the rename replaces the target in one
    // step.
    if (error == 0 && ::rename(tempName.c_str(), fileName.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempName.c_str());
        return error;
    }

    // Make the rename itself durable; a failure here loses nothing already
    // written, so it is not reported.
    TFileHandle directory(::open(DirectoryOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen())
        ::fsync(directory.Get());
    return 0;
}

int TSmallFile::CreateDirectories(const std::string& directory)
{
    if (directory.empty())
        return 0;
    // The search starts at index 1 so an absolute path's leading '/' is not taken as a component:
    // "/a/b" tries "/a", then "/a/b".
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        struct stat status {};
        bool exists = ::stat(prefix.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        // New directories are made 0700 less any umask bits; existing ones keep their mode.
        if (!prefix.empty() && !exists && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0)
        return errno;
    // A path that ends at an existing non-directory gives ENOTDIR.
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

TFileHandle TSmallFile::Lock(const std::string& fileName, int& error)
{
    TFileHandle lock = TFileHandle::OpenOrCreateRegular(fileName + ".lock", 0600, error);
    if (!lock.IsOpen())
        return lock;
    struct stat status {};
    std::string problem;
    // A lock file that is not private is refused with EPERM.
    if (::fstat(lock.Get(), &status) != 0 || !TFileTrust::CheckPrivateFile(status, problem)) {
        error = EPERM;
        return TFileHandle();
    }
    // Blocks until the lock is free, retrying when a signal interrupts the wait.
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = errno;
            return TFileHandle();
        }
    }
    return lock;
}
