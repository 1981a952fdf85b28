/*
 * Reads and writes whole files for the tool and reports every failure as an EToolError that names
 * the path. ReadBytes refuses directories and files above MaxInputBytes before allocating.
 * WriteBytes fills a temporary file made by mkstemp next to the target, gives it the right mode
 * and renames it over the target, so the target is replaced in one step or left untouched. The
 * text variants only convert between std::string and bytes.
 */
#include "tools/spritetool/ToolFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/spritetool/ToolError.h"

namespace {
std::string SystemError()
{
    return std::strerror(errno);
}
} // namespace

std::vector<std::uint8_t> TToolFiles::ReadBytes(const std::string& path)
{
    // ec is ignored: if the check itself fails, the open below reports the real problem.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw EToolError(path, "is a directory");
    // Cleared so that SystemError does not report a stale errno from earlier calls.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EToolError(path, "cannot open: " + SystemError());
    in.seekg(0, std::ios::end);
    // The size comes from seeking to the end; a negative value means the position could not be
    // read.
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw EToolError(path, "cannot read");
    if (static_cast<std::uintmax_t>(size) > MaxInputBytes)
        throw EToolError(path, "file too large (" + std::to_string(size) + " bytes)");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file gives an empty vector without any call to read.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw EToolError(path, "cannot read");
    return bytes;
}

std::string TToolFiles::ReadText(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void TToolFiles::WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    // A fresh, unpredictable name beside the target, opened exclusively, so
    // nobody can plant a file or link there beforehand; then one rename.
    std::string temporary = path + ".XXXXXX";
    // mkstemp replaces the Xs in place and creates the file with owner-only permissions, which is
    // why the mode is set later with fchmod.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw EToolError(path, "cannot write: " + SystemError());
    bool written = true;
    // The loop retries partial writes and EINTR. A return of 0 or any other error stops it with
    // written false.
    for (std::size_t done = 0; written && done < size;) {
        const ::ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    // A file that is rewritten keeps its permissions; a new one gets those
    // the user's mask gives, as a plainly created file would.
    struct stat existing {};
    ::mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and then restored. For example,
        // a mask of 022 gives 0644.
        const ::mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // Taken before fchmod and close so that their errno cannot replace the write error.
    const std::string problem = written ? std::string() : SystemError();
    const bool modeSet = ::fchmod(fd, mode) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !modeSet || !closed) {
        std::remove(temporary.c_str());
        throw EToolError(path, "cannot write" + (problem.empty() ? std::string() : ": " + problem));
    }
    // On POSIX, rename replaces an existing target in a single step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string renameProblem = SystemError();
        std::remove(temporary.c_str());
        throw EToolError(path, "cannot write: " + renameProblem);
    }
}

void TToolFiles::WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}
