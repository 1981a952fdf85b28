/*
 * Both open functions go through one helper that opens without following a final symbolic link,
 * without waiting on a FIFO, with close-on-exec and without taking a controlling terminal. The
 * helper then accepts only a regular file and switches it back to blocking mode. On any failure it
 * returns an empty handle and sets the out parameter to errno or NotRegularFile. The handle itself
 * closes its descriptor when destroyed or reassigned, and Release hands the descriptor over
 * without closing it.
 */
#include "platform/classes/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

TFileHandle OpenWithoutWaiting(const std::string& fileName, int flags, int mode, int& error)
{
    error = 0;
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; O_NOFOLLOW makes a final
    // symbolic link fail with ELOOP, which Describe names.
    TFileHandle file(::open(fileName.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
    if (!file.IsOpen()) {
        error = errno;
        return file;
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) {
        error = errno;
        // Returning an empty handle destroys the local one, which closes the descriptor.
        return TFileHandle();
    }
    if (!S_ISREG(st.st_mode)) {
        error = TFileHandle::NotRegularFile;
        return TFileHandle();
    }
    // Reads of a regular file never wait anyway; blocking mode is what the
    // stream code expects.
    int status = ::fcntl(file.Get(), F_GETFL);
    if (status < 0 || ::fcntl(file.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = errno;
        return TFileHandle();
    }
    return file;
}

} // namespace

TFileHandle::~TFileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int TFileHandle::Release()
{
    int fd = fd_;
    fd_ = -1;
    return fd;
}

int TFileHandle::Close()
{
    if (fd_ < 0)
        return 0;
    // fd_ is cleared even when close fails, so the destructor never closes the same descriptor a
    // second time.
    int result = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return result;
}

TFileHandle TFileHandle::OpenRegular(const std::string& fileName, int& error)
{
    return OpenWithoutWaiting(fileName, O_RDONLY, 0, error);
}

TFileHandle TFileHandle::OpenOrCreateRegular(const std::string& fileName, int mode, int& error)
{
    return OpenWithoutWaiting(fileName, O_RDWR | O_CREAT, mode, error);
}

std::string TFileHandle::Describe(int error)
{
    if (error == ELOOP)
        return "it is a symbolic link";
    if (error == NotRegularFile)
        return "it is not a regular file";
    return std::strerror(error);
}
