#pragma once

#include <string>

// An open file descriptor, closed with the object.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int fd) : fd_(fd) {}
    ~TFileHandle();
    TFileHandle(TFileHandle&& other) noexcept : fd_(other.Release()) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int Release();
    // Closes now so that a failing close is seen; returns 0 or errno.
    int Close();

    // Opens a regular file for reading. A final symbolic link is not
    // followed and a FIFO or device is never waited on, so a file planted in
    // its place cannot redirect or hang the reader. On failure the handle is
    // closed and Error holds errno, or NotRegularFile for any other kind of
    // file.
    static TFileHandle OpenRegular(const std::string& fileName, int& error);
    // Like OpenRegular, for reading and writing, creating a missing file
    // with Mode.
    static TFileHandle OpenOrCreateRegular(const std::string& fileName, int mode, int& error);

    // The error of a file that exists but is not a regular file.
    static constexpr int NotRegularFile = -1;
    // "it is a symbolic link", "it is not a regular file", or the system's
    // text for Error.
    static std::string Describe(int error);

private:
    int fd_ = -1;
};
