/*
 * Checks memory, fixed-block and file streams. It covers little-endian reads and writes, errors on
 * reading past the end or writing to read-only streams, seeking, and opening a file that does not
 * exist.
 */
#include "platform/classes/Streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/classes/Exceptions.h"

TEST(StreamsTest, LittleEndianFieldsRoundTrip)
{
    TMemoryStream s;
    s.WriteUInt8(0xAB);
    s.WriteInt16(-2);
    s.WriteInt32(0x12345678);
    // -2 in 16 bits is FE FF, and 0x12345678 is stored low byte first.
    EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12}));
    s.SetPosition(0);
    EXPECT_EQ(s.ReadUInt8(), 0xAB);
    EXPECT_EQ(s.ReadInt16(), -2);
    EXPECT_EQ(s.ReadInt32(), 0x12345678);
}

TEST(StreamsTest, ReadPastEndFailsAndLeavesStreamUsable)
{
    const std::uint8_t block[3] = {1, 2, 3};
    TFixedBlockStream s(block, sizeof block);
    std::uint8_t buf[4] = {};
    try {
        s.ReadBuffer(buf, 4);
        FAIL() << "expected EReadError";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    s.SetPosition(1);
    // From position 1 the bytes 02 and 03 read as 0x0302, leaving the stream at its end.
    EXPECT_EQ(s.ReadUInt16(), 0x0302);
    EXPECT_THROW(s.ReadUInt8(), EReadError);
    EXPECT_THROW(s.ReadBuffer(buf, -1), EReadError);
}

TEST(StreamsTest, FixedBlockRefusesWrites)
{
    const std::uint8_t block[2] = {0, 0};
    TFixedBlockStream s(block, sizeof block);
    try {
        s.WriteUInt8(7);
        FAIL() << "expected EWriteError";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    EXPECT_EQ(block[0], 0);
}

TEST(StreamsTest, SeekClampsBelowZero)
{
    TMemoryStream s({1, 2, 3});
    // Seeking 10 back from position 0 stops at 0; one back from the end of three bytes lands on 2,
    // the last byte.
    EXPECT_EQ(s.Seek(-10, TSeekOrigin::soCurrent), 0);
    EXPECT_EQ(s.Seek(-1, TSeekOrigin::soEnd), 2);
    EXPECT_EQ(s.ReadUInt8(), 3);
}

TEST(StreamsTest, FileStreamWritesAndReadsBack)
{
    // The process id keeps concurrent test runs from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("kv_streams_test_" + std::to_string(getpid()) + ".bin");
    {
        TFileStream f(path.string(), TFileMode::fmCreate);
        // The writing stream goes out of scope before the file is opened again for reading.
        f.WriteInt32(-1);
    }
    {
        TFileStream f(path.string(), TFileMode::fmOpenRead);
        EXPECT_EQ(f.Size(), 4);
        EXPECT_EQ(f.ReadInt32(), -1);
        EXPECT_THROW(f.ReadUInt8(), EReadError);
        EXPECT_THROW(f.WriteUInt8(1), EWriteError);
    }
    std::filesystem::remove(path);
    EXPECT_THROW(TFileStream(path.string(), TFileMode::fmOpenRead), EFOpenError);
}
