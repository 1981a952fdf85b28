/*
 * Checks the BMP writer in two ways. One reads fixed header fields and pixel bytes back out of the
 * written bytes. The other is a round trip through SaveToStream, SaveToFile and WriteData and back
 * through the matching loaders, for every pixel format. SaveToStream writes a plain BMP file.
 * WriteData writes the same file behind a four-byte little-endian length, so header offsets in the
 * data form are shifted by 4. Randomise fills a bitmap so the round trip can compare whole scan
 * lines byte for byte.
 */
#include "platform/graphics/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <unistd.h>

#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "PixelAssert.h"

namespace {

// Reads a little-endian 32-bit value at byte offset at; for example the bytes 0x36, 0x04, 0, 0
// give 1078.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Random pixels (and, for paletted formats, a random palette).
void Randomise(TBitmap& bmp, std::mt19937& rng)
{
    if (const HPALETTE current = bmp.Palette()) {
        TPalette p;
        for (int i = 0; i < current->Count(); ++i)
            p.SetEntry(i, rng() & 0xFFFFFF);
        bmp.SetPalette(p);
    }
    const int bits = BitsPerPixel(bmp.PixelFormat());
    for (int y = 0; y < bmp.Height(); ++y) {
        std::uint8_t* row = bmp.ScanLine(y);
        const int usedBits = bmp.Width() * bits;
        for (int i = 0; i < usedBits / 8; ++i)
            row[i] = static_cast<std::uint8_t>(rng());
        // When a row's bits end mid-byte, only the high bits in use get random values. With 3
        // leftover bits, 0xFF00 >> 3 keeps 0xE0 after the cast, so the padding bits stay zero and
        // the memcmp over the stride still holds.
        if (usedBits % 8)
            row[usedBits / 8] = static_cast<std::uint8_t>(rng() & (0xFF00u >> (usedBits % 8)));
        // For 32-bit pixels the top byte is cleared, so only the 24 colour bits are random.
        if (bmp.PixelFormat() == pf32bit)
            for (int x = 0; x < bmp.Width(); ++x)
                bmp.ScanLine32(y)[x] &= 0xFFFFFF;
    }
}

} // namespace

TEST(BmpWriterTest, EightBitStripHasTheStoredLayout)
{
    TBitmap strip(198, 116, pf8bit);
    strip.ScanLine(115)[0] = 7; // bottom-left pixel: first in the file
    strip.ScanLine(0)[197] = 9; // top-right pixel: last row, before the padding
    TMemoryStream out;
    strip.WriteData(out);
    const std::vector<std::uint8_t>& b = out.Bytes();
    // Rows of 198 bytes pad to 200, so the image is 200 x 116 = 23200 bytes. The 14 + 40 header
    // bytes plus a 256-entry table of 4 bytes each make 1078, and 1078 + 23200 = 24278, all behind
    // the 4-byte length.
    ASSERT_EQ(b.size(), 4u + 24278u);
    EXPECT_EQ(U32At(b, 0), 24278u);          // StripSize
    EXPECT_EQ(b[4], 'B');
    EXPECT_EQ(b[5], 'M');
    EXPECT_EQ(U32At(b, 6), 24278u);          // bfSize
    EXPECT_EQ(U32At(b, 10), 0u);             // reserved
    EXPECT_EQ(U32At(b, 14), 1078u);          // bfOffBits
    EXPECT_EQ(U32At(b, 18), 40u);            // info header size
    EXPECT_EQ(U32At(b, 22), 198u);
    EXPECT_EQ(U32At(b, 26), 116u);           // positive: bottom-up
    EXPECT_EQ(U16At(b, 30), 1);
    EXPECT_EQ(U16At(b, 32), 8);
    EXPECT_EQ(U32At(b, 34), 0u);             // uncompressed
    EXPECT_EQ(U32At(b, 38), 23200u);
    EXPECT_EQ(U32At(b, 50), 0u);             // colours used: all 256
    // Table entry 9 is the default palette's white (bytes B, G, R, 0).
    EXPECT_EQ(U32At(b, 4 + 54 + 4 * 15), 0x00FFFFFFu);
    EXPECT_EQ(b[4 + 1078], 7);
    EXPECT_EQ(b[4 + 1078 + 115 * 200 + 197], 9);
    EXPECT_EQ(b[4 + 1078 + 115 * 200 + 198], 0);
}

TEST(BmpWriterTest, TableSizesPerFormat)
{
    // Each format adds 2, 16 or 256 four-byte entries to the 54 header bytes, giving 62, 118 and
    // 1078; 24- and 32-bit formats have no table. A 1 x 1 image is one row padded to 4 bytes,
    // hence offBits + 4.
    for (auto [pf, offBits] : {std::pair{pf1bit, 62u}, {pf4bit, 118u}, {pf8bit, 1078u}, {pf24bit, 54u}, {pf32bit, 54u}}) {
        TBitmap bmp(1, 1, pf);
        TMemoryStream out;
        bmp.SaveToStream(out);
        EXPECT_EQ(U32At(out.Bytes(), 10), offBits) << BitsPerPixel(pf);
        EXPECT_EQ(out.Bytes().size(), offBits + 4) << BitsPerPixel(pf);
        EXPECT_EQ(BmpWriter::FileSize(bmp), offBits + 4);
    }
}

TEST(BmpWriterTest, EmptyBitmapWritesNothingOrZeroSize)
{
    TBitmap empty;
    TMemoryStream file, data;
    empty.SaveToStream(file);
    empty.WriteData(data);
    EXPECT_EQ(file.Size(), 0);
    // An empty bitmap writes no file at all, but the data form still writes its length, zero.
    EXPECT_EQ(data.Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

class BmpRoundTripTest : public ::testing::TestWithParam<TPixelFormat> {};

TEST_P(BmpRoundTripTest, FileAndDataFormKeepPixelsFormatAndPalette)
{
    std::mt19937 rng(11 + GetParam());
    // CTest runs each format in its own process at the same time: one file each.
    const std::string path = ::testing::TempDir() + "roundtrip-" + std::to_string(getpid()) + ".bmp";
    // Widths such as 7 and 33 end rows mid-byte at 1 and 4 bits and leave row padding in several
    // formats.
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {33, 5}, {198, 4}}) {
        TBitmap original(w, h, GetParam());
        Randomise(original, rng);

        TMemoryStream file;
        original.SaveToFile(path);
        original.SaveToStream(file);
        file.SetPosition(0);
        TBitmap fromFile, fromDisk, fromData;
        fromFile.LoadFromStream(file);
        fromDisk.LoadFromFile(path);

        TMemoryStream data;
        original.WriteData(data);
        data.SetPosition(0);
        fromData.ReadData(data);
        // ReadData must consume exactly the bytes WriteData wrote, length prefix included.
        EXPECT_EQ(data.Remaining(), 0);

        for (const TBitmap* copy : {&fromFile, &fromDisk, &fromData}) {
            EXPECT_EQ(copy->PixelFormat(), original.PixelFormat());
            ASSERT_TRUE(SamePixels(*copy, original)) << w << "x" << h;
            if (original.Palette()) {
                ASSERT_NE(copy->Palette(), nullptr);
                EXPECT_EQ(*copy->Palette(), *original.Palette());
            }
            for (int y = 0; y < h; ++y)
                EXPECT_EQ(0, std::memcmp(copy->ScanLine(y), original.ScanLine(y), original.Stride()));
        }
    }
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(AllFormats, BmpRoundTripTest, ::testing::Values(pf1bit, pf4bit, pf8bit, pf24bit, pf32bit));
