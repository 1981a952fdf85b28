#include "platform/system/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Closes now so that a failing close is seen; returns 0 or errno.
    int Close()
    {
        int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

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
    std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return fileName.substr(0, slash);
}

} // namespace

TSmallFileRead TSmallFile::Read(const std::string& fileName, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return errno == ENOENT ? TSmallFileRead::sfMissing : TSmallFileRead::sfFailed;
    char chunk[4096];
    while (bytes.size() < maxBytes) {
        std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        ssize_t n = ::read(file.Get(), chunk, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return TSmallFileRead::sfFailed;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return TSmallFileRead::sfOk;
}

int TSmallFile::Replace(const std::string& fileName, std::string_view bytes, mode_t newFileMode)
{
    mode_t mode = newFileMode;
    struct stat old {};
    if (::stat(fileName.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    std::string tempName = fileName + ".XXXXXX";
    std::vector<char> pattern(tempName.begin(), tempName.end());
    pattern.push_back('\0');
    TFileDescriptor temp(::mkostemp(pattern.data(), O_CLOEXEC));
    if (temp.Get() < 0)
        return errno;
    tempName.assign(pattern.data());

    int error = WriteAll(temp.Get(), bytes);
    if (error == 0 && ::fchmod(temp.Get(), mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(temp.Get()) != 0)
        error = errno;
    int closeError = temp.Close();
    if (error == 0)
        error = closeError;
    if (error == 0 && ::rename(tempName.c_str(), fileName.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempName.c_str());
        return error;
    }

    // Make the rename itself durable; a failure here loses nothing already
    // written, so it is not reported.
    TFileDescriptor directory(::open(DirectoryOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
    return 0;
}
