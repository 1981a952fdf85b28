#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/classes/Persistent.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Read and Write move as many bytes as
// they can and say how many; ReadBuffer and WriteBuffer demand all of them
// and raise EReadError "Stream read error" / EWriteError "Stream write error"
// otherwise. A failed call leaves the stream usable.
class TStream : public TObject {
public:
    KV_CLASS_NAME(TStream)

    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Returns the new position; positions below 0 are taken as 0.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    virtual std::int64_t Size();
    virtual void SetSize(std::int64_t newSize);

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    // Bytes between the position and the end.
    std::int64_t Remaining() { return Size() - Position(); }

    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    // Copies Count bytes from Source (all from its start when Count is 0).
    std::int64_t CopyFrom(TStream& source, std::int64_t count);

    // Little-endian fixed-size fields, as every stored record uses them.
    std::uint8_t ReadUInt8();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    void WriteUInt8(std::uint8_t v);
    void WriteInt16(std::int16_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
};

// A growable stream in memory.
class TMemoryStream : public TStream {
public:
    KV_CLASS_NAME(TMemoryStream)

    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
    void SetSize(std::int64_t newSize) override;

    void Clear();
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    const std::uint8_t* Memory() const { return bytes_.data(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t pos_ = 0;
};

// A read-only stream over a byte block that the caller keeps alive. It never
// reads past the block's end and takes no writes.
class TFixedBlockStream : public TStream {
public:
    KV_CLASS_NAME(TFixedBlockStream)

    TFixedBlockStream(const void* data, std::int64_t size);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return size_; }

private:
    const std::uint8_t* data_;
    std::int64_t size_;
    std::int64_t pos_ = 0;
};

// fmOpenReadRegular reads only a regular file, never following a final
// symbolic link and never waiting on a FIFO or device: for files that
// someone else may have put in the way.
enum class TFileMode { fmOpenRead, fmCreate, fmOpenReadWrite, fmOpenReadRegular };

// A stream on a file. Failing to open raises EFOpenError naming the file.
class TFileStream : public TStream {
public:
    KV_CLASS_NAME(TFileStream)

    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override;
    void SetSize(std::int64_t newSize) override;

    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    int fd_ = -1;
};
