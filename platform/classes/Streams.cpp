/*
 * Implements the byte-stream base and three concrete streams. TStream builds everything on the
 * virtual Read, Write and Seek: Size seeks to the end and back, ReadBuffer and WriteBuffer turn
 * short transfers into exceptions, and the little-endian field helpers go through them.
 * TMemoryStream keeps its bytes in a vector, TFixedBlockStream reads a borrowed block, and
 * TFileStream wraps a POSIX descriptor. All three seek through SeekTarget, so a target below 0
 * becomes 0 and an overflowing one saturates.
 */
#include "platform/classes/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/classes/Exceptions.h"
#include "platform/classes/FileHandle.h"

std::int64_t TStream::Size()
{
    const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
    // Restores the caller's position, so asking for the size does not move the stream.
    Seek(pos, TSeekOrigin::soBeginning);
    return end;
}

void TStream::SetSize(std::int64_t)
{
    throw EWriteError();
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    // A zero count succeeds without calling Read. A negative count fails before any bytes move.
    if (count < 0 || (count != 0 && Read(buffer, count) != count))
        throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    if (count < 0 || (count != 0 && Write(buffer, count) != count))
        throw EWriteError();
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    // Count 0 means the whole source: it is rewound first, so bytes before its current position
    // are copied too.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    std::uint8_t chunk[8192];
    std::int64_t left = count;
    while (left > 0) {
        // The copy runs through a fixed 8 KB buffer. A short source raises EReadError part way,
        // after the earlier chunks have been written.
        const std::int64_t n = std::min<std::int64_t>(left, sizeof chunk);
        source.ReadBuffer(chunk, n);
        WriteBuffer(chunk, n);
        left -= n;
    }
    return count;
}

std::uint8_t TStream::ReadUInt8()
{
    std::uint8_t b;
    ReadBuffer(&b, 1);
    return b;
}

std::uint16_t TStream::ReadUInt16()
{
    std::uint8_t b[2];
    ReadBuffer(b, 2);
    // Low byte first: bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int16_t TStream::ReadInt16()
{
    // The bits are reinterpreted, so 0xFFFF reads as -1.
    return static_cast<std::int16_t>(ReadUInt16());
}

std::uint32_t TStream::ReadUInt32()
{
    std::uint8_t b[4];
    ReadBuffer(b, 4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t TStream::ReadInt32()
{
    return static_cast<std::int32_t>(ReadUInt32());
}

void TStream::WriteUInt8(std::uint8_t v)
{
    WriteBuffer(&v, 1);
}

void TStream::WriteUInt16(std::uint16_t v)
{
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    WriteBuffer(b, 2);
}

void TStream::WriteInt16(std::int16_t v)
{
    WriteUInt16(static_cast<std::uint16_t>(v));
}

void TStream::WriteUInt32(std::uint32_t v)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    WriteBuffer(b, 4);
}

void TStream::WriteInt32(std::int32_t v)
{
    WriteUInt32(static_cast<std::uint32_t>(v));
}

namespace {

// New position for a seek within a stream of the given size, never below 0.
std::int64_t SeekTarget(std::int64_t pos, std::int64_t size, std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = pos; break;
    case TSeekOrigin::soEnd: base = size; break;
    }
    std::int64_t target;
    // On overflow, a negative offset can only have gone below the minimum, so it is clamped to 0,
    // and a positive one to INT64_MAX.
    if (__builtin_add_overflow(base, offset, &target))
        target = offset < 0 ? 0 : INT64_MAX;
    return std::max<std::int64_t>(target, 0);
}

} // namespace

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    // Seek may leave pos_ past the end, so that case and a non-positive count both read nothing.
    if (count <= 0 || pos_ >= Size())
        return 0;
    const std::int64_t n = std::min(count, Size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    const std::int64_t end = pos_ + count;
    // Writing past the end grows the vector, and resize zero-fills any gap between the old end and
    // pos_.
    if (end > Size())
        bytes_.resize(static_cast<std::size_t>(end));
    std::memcpy(bytes_.data() + pos_, buffer, static_cast<std::size_t>(count));
    pos_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    pos_ = SeekTarget(pos_, Size(), offset, origin);
    return pos_;
}

void TMemoryStream::SetSize(std::int64_t newSize)
{
    bytes_.resize(static_cast<std::size_t>(std::max<std::int64_t>(newSize, 0)));
    // Shrinking keeps the position inside the new size.
    pos_ = std::min(pos_, Size());
}

void TMemoryStream::Clear()
{
    bytes_.clear();
    pos_ = 0;
}

TFixedBlockStream::TFixedBlockStream(const void* data, std::int64_t size)
    : data_(static_cast<const std::uint8_t*>(data)), size_(std::max<std::int64_t>(size, 0))
{
}

std::int64_t TFixedBlockStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0 || pos_ >= size_)
        return 0;
    const std::int64_t n = std::min(count, size_ - pos_);
    std::memcpy(buffer, data_ + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TFixedBlockStream::Write(const void*, std::int64_t)
{
    // Always reports 0 bytes written, so WriteBuffer on this stream raises EWriteError.
    return 0;
}

std::int64_t TFixedBlockStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    pos_ = SeekTarget(pos_, size_, offset, origin);
    return pos_;
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName)
{
    if (mode == TFileMode::fmOpenReadRegular) {
        int error = 0;
        // OpenRegular reports failure through error, and Release hands the descriptor over to fd_
        // for the destructor to close.
        fd_ = TFileHandle::OpenRegular(fileName, error).Release();
        if (fd_ < 0)
            throw EFOpenError(FormatMessage("Cannot open file \"%s\". %s", {fileName, TFileHandle::Describe(error)}));
        return;
    }
    // fmOpenRead keeps O_RDONLY. fmCreate truncates an existing file or creates one with mode
    // 0666, less the umask.
    int flags = O_RDONLY;
    if (mode == TFileMode::fmCreate)
        flags = O_RDWR | O_CREAT | O_TRUNC;
    else if (mode == TFileMode::fmOpenReadWrite)
        flags = O_RDWR;
    fd_ = ::open(fileName.c_str(), flags | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw EFOpenError(FormatMessage("Cannot open file \"%s\". %s", {fileName, std::strerror(errno)}));
    struct stat st {};
    // open succeeds on a directory in O_RDONLY, so this rejects it with the EISDIR message and
    // closes the descriptor before throwing.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw EFOpenError(FormatMessage("Cannot open file \"%s\". %s", {fileName, std::strerror(EISDIR)}));
    }
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(fd_, out + done, static_cast<std::size_t>(count - done));
        // A read interrupted by a signal is retried, not treated as the end.
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or an error stops the loop and returns the bytes read so far, which
        // ReadBuffer turns into EReadError.
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(fd_, in + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    // The current offset and the fstat size feed SeekTarget, and the result is applied as an
    // absolute offset. On failure lseek returns -1.
    const std::int64_t target = SeekTarget(::lseek(fd_, 0, SEEK_CUR), Size(), offset, origin);
    return ::lseek(fd_, target, SEEK_SET);
}

std::int64_t TFileStream::Size()
{
    struct stat st {};
    // A failed fstat reports size 0.
    return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
}

void TFileStream::SetSize(std::int64_t newSize)
{
    if (::ftruncate(fd_, std::max<std::int64_t>(newSize, 0)) != 0)
        throw EWriteError();
}
