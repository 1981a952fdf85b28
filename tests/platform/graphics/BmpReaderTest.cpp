/*
 * Tests the BMP reader on files built byte by byte with BmpBytes, mostly variants of one 2 x 2
 * 8-bit picture. The valid cases cover bottom-up and top-down rows, a larger header with a pixel
 * offset, 32-bit bit fields, and 1, 4 and 24 bits. Each hostile variant in a table must raise
 * EInvalidBmp with the generic message and a reason, and must leave the target bitmap as it was.
 * The same bytes are also fed to ReadData, whose data form is a 32-bit size followed by the file
 * bytes. Separate tests pin down how that size is used.
 */
#include "platform/graphics/BmpReader.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "BmpBytes.h"
#include "PixelAssert.h"

namespace {

// A 2 x 2 picture at 8 bits, bottom-up: stored rows are (3, 1) then (0, 2),
// so the top row reads entries 0, 2 (black, lime) and the bottom row 3, 1
// (blue, red). Table entries are stored as 0x00RRGGBB.
BmpBytes TwoByTwo()
{
    // 0xFF0000 is red and 0x00FF00 lime in the 0x00RRGGBB table order.
    BmpBytes b;
    b.Table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    b.ColorsUsed = 4;
    // Each row holds two one-byte indices padded to a 4-byte boundary with two zeros.
    b.Pixels = {3, 1, 0, 0, 0, 2, 0, 0};
    return b;
}

void Load(TBitmap& bmp, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    bmp.LoadFromStream(stream);
}

} // namespace

TEST(BmpReaderTest, ReadsBottomUpWithItsPalette)
{
    TBitmap bmp;
    Load(bmp, TwoByTwo().Build());
    EXPECT_EQ(bmp.PixelFormat(), pf8bit);
    EXPECT_EQ(bmp.Palette()->Count(), 4);
    // Rows are listed from top to bottom.
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clLime}, {clBlue, clRed}}));
}

TEST(BmpReaderTest, ReadsTopDown)
{
    BmpBytes b = TwoByTwo();
    // A negative height marks a top-down file, so the first stored row (3, 1) becomes the top row.
    b.Height = -2;
    TBitmap bmp;
    Load(bmp, b.Build());
    EXPECT_TRUE(HasPixels(bmp, {{clBlue, clRed}, {clBlack, clLime}}));
}

TEST(BmpReaderTest, ReadsLargerInfoHeadersAndHonoursThePixelOffset)
{
    BmpBytes b = TwoByTwo();
    // Build pads the header with zeros to 124 bytes and puts 6 filler bytes before the rows;
    // OffBits counts them, so the reader has to seek to the offset.
    b.HeaderSize = 124;
    b.Gap = 6;
    TBitmap bmp;
    Load(bmp, b.Build());
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clLime}, {clBlue, clRed}}));
}

TEST(BmpReaderTest, ReadsThirtyTwoBitBitFieldsAndDropsAlpha)
{
    BmpBytes b;
    b.Width = 1;
    b.Height = 1;
    b.BitCount = 32;
    // Compression 3 is bit fields: the three masks follow the 40-byte header.
    b.Compression = 3;
    b.Masks = {0xFF0000, 0x00FF00, 0x0000FF};
    // Little-endian 0xFF102030: blue 0x30, green 0x20, red 0x10, alpha 0xFF; the stored word is
    // expected without alpha.
    b.Pixels = {0x30, 0x20, 0x10, 0xFF};
    TBitmap bmp;
    Load(bmp, b.Build());
    EXPECT_EQ(bmp.PixelFormat(), pf32bit);
    EXPECT_EQ(bmp.Pixel(0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(bmp.ScanLine32(0)[0], 0x102030u);
}

TEST(BmpReaderTest, ReadsOneFourAndTwentyFourBits)
{
    BmpBytes one;
    one.Width = 10;
    one.Height = 1;
    one.BitCount = 1;
    one.Table = {0x0000FF, 0xFFFF00};
    // 0xA0 = 10100000 gives pixels 0..7 as 1,0,1,0,0,0,0,0; 0x40 gives pixel 8 as 0 and pixel 9 as
    // 1; entry 0 is blue and entry 1 yellow.
    one.Pixels = {0xA0, 0x40, 0, 0};
    TBitmap bmp;
    Load(bmp, one.Build());
    EXPECT_EQ(bmp.PixelFormat(), pf1bit);
    EXPECT_TRUE(HasPixels(bmp, {{clYellow, clBlue, clYellow, clBlue, clBlue, clBlue, clBlue, clBlue, clBlue, clYellow}}));

    BmpBytes four;
    four.Width = 3;
    four.Height = 1;
    four.BitCount = 4;
    four.ColorsUsed = 3;
    four.Table = {0, 0xFF0000, 0x00FF00};
    // The high nibble comes first: 0x21 gives lime then red, and 0x00 gives black for pixel 2.
    four.Pixels = {0x21, 0x00, 0, 0};
    Load(bmp, four.Build());
    EXPECT_EQ(bmp.PixelFormat(), pf4bit);
    EXPECT_TRUE(HasPixels(bmp, {{clLime, clRed, clBlack}}));

    BmpBytes rgb;
    rgb.Width = 1;
    rgb.Height = 2;
    rgb.BitCount = 24;
    rgb.ColorsUsed = 1; // an optional table, skipped
    rgb.Table = {0x123456};
    // Each row is three bytes in B, G, R order plus one pad byte; the stored bottom row 1, 2, 3
    // reads RGB(3, 2, 1).
    rgb.Pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    Load(bmp, rgb.Build());
    EXPECT_EQ(bmp.PixelFormat(), pf24bit);
    EXPECT_TRUE(HasPixels(bmp, {{RGB(6, 5, 4)}, {RGB(3, 2, 1)}}));
}

TEST(BmpReaderTest, EmptyStreamGivesEmptyBitmap)
{
    // The earlier 3 x 3 content must not survive an empty load.
    TBitmap bmp(3, 3);
    Load(bmp, {});
    EXPECT_TRUE(bmp.Empty());
}

namespace {

struct HostileCase {
    const char* Name;
    void (*Spoil)(BmpBytes&);
    std::size_t CutBytes = 0; // taken off the end of the built file
    bool DataFormToo = true;  // the data form does not read the pixel offset
    const char* Reason = nullptr; // what a person is told, where the test states it
};

// The base file is 78 bytes: 14 file header, 40 info header, 16 table, 8 rows.
const HostileCase HostileCases[] = {
    {"not_bm", [](BmpBytes& b) { b.Magic[0] = 'M'; }, 0, true, "the file does not begin with \"BM\""},
    // A core header over the fields of an info header reads a height of 0.
    {"core_header_of_height_0", [](BmpBytes& b) { b.HeaderSize = 12; }, 0, true, "a height of 0 pixels is not supported"},
    {"header_beyond_file", [](BmpBytes& b) { b.HeaderSize = 0x7FFFFFF0; }, 0},
    {"zero_width", [](BmpBytes& b) { b.Width = 0; }, 0},
    {"negative_width", [](BmpBytes& b) { b.Width = -2; }, 0},
    {"width_past_cap", [](BmpBytes& b) { b.Width = 40000; }, 0},
    {"width_max", [](BmpBytes& b) { b.Width = INT_MAX; }, 0},
    {"zero_height", [](BmpBytes& b) { b.Height = 0; }, 0},
    {"height_min", [](BmpBytes& b) { b.Height = INT_MIN; }, 0},
    {"height_past_cap", [](BmpBytes& b) { b.Height = 40000; }, 0},
    {"top_down_past_cap", [](BmpBytes& b) { b.Height = -40000; }, 0},
    {"two_planes", [](BmpBytes& b) { b.Planes = 2; }, 0},
    {"sixteen_bits", [](BmpBytes& b) { b.BitCount = 16; }, 0, true, "16 bits per pixel is not supported"},
    {"zero_bits", [](BmpBytes& b) { b.BitCount = 0; }, 0},
    {"rle8", [](BmpBytes& b) { b.Compression = 1; }, 0},
    {"rle4", [](BmpBytes& b) { b.Compression = 2; }, 0},
    {"jpeg", [](BmpBytes& b) { b.Compression = 4; }, 0, true, "compression 4 is not supported"},
    {"bitfields_at_8_bits", [](BmpBytes& b) { b.Compression = 3; }, 0},
    {"bitfields_odd_masks",
     [](BmpBytes& b) {
         b.BitCount = 32;
         b.Compression = 3;
         b.ColorsUsed = 0;
         b.Table.clear();
         // Masks in any other layout than the one accepted above; 16 zero bytes are the 2 x 2
         // pixels at 4 bytes each.
         b.Masks = {0xFF, 0xFF00, 0xFF0000};
         b.Pixels.assign(16, 0);
     },
     0},
    {"table_too_large_for_8_bits", [](BmpBytes& b) { b.ColorsUsed = 257; }, 0},
    {"table_too_large_for_4_bits",
     [](BmpBytes& b) {
         b.BitCount = 4;
         // 4 bits can index 16 entries.
         b.ColorsUsed = 17;
     },
     0},
    {"table_count_huge", [](BmpBytes& b) { b.ColorsUsed = 0xFFFFFFFF; }, 0},
    {"table_beyond_file", [](BmpBytes& b) { b.ColorsUsed = 200; }, 0},
    {"full_table_missing", [](BmpBytes& b) { b.ColorsUsed = 0; }, 0},
    {"last_row_short", [](BmpBytes&) {}, 1, true, "the file ends inside its pixel rows"},
    {"rows_missing", [](BmpBytes& b) { b.Height = 3; }, 0},
    {"size_overflows",
     [](BmpBytes& b) {
         // 32768 x 32768 rows x 4 bytes is 2^32 bytes, one past what 32 bits hold.
         b.Width = 32768;
         b.Height = -32768;
         b.BitCount = 32;
         b.ColorsUsed = 0;
         b.Table.clear();
     },
     0},
    {"offset_beyond_file", [](BmpBytes& b) { b.OffBits = 0x7FFFFFFF; }, 0, false},
    {"file_shorter_than_headers", [](BmpBytes&) {}, 60},
    {"file_shorter_than_file_header", [](BmpBytes&) {}, 70},
};

class HostileBmpTest : public ::testing::TestWithParam<HostileCase> {};

} // namespace

TEST_P(HostileBmpTest, FailsCleanlyAndKeepsTheBitmap)
{
    BmpBytes b = TwoByTwo();
    GetParam().Spoil(b);
    std::vector<std::uint8_t> bytes = b.Build();
    // Keeps the resize from wrapping below zero.
    ASSERT_LT(GetParam().CutBytes, bytes.size());
    bytes.resize(bytes.size() - GetParam().CutBytes);

    // A known red pixel shows whether a failed load changed the bitmap.
    TBitmap bmp(1, 1);
    bmp.SetPixel(0, 0, clRed);
    try {
        Load(bmp, bytes);
        FAIL() << "accepted";
    } catch (const EInvalidBmp& e) {
        // The message stays generic; the reason tells what is wrong.
        EXPECT_EQ(e.Message, "Bitmap image is not valid");
        EXPECT_FALSE(e.Reason.empty());
        if (GetParam().Reason) {
            EXPECT_EQ(e.Reason, GetParam().Reason);
        }
    }
    EXPECT_TRUE(HasPixels(bmp, {{clRed}}));

    if (!GetParam().DataFormToo)
        return;
    // The same bytes in the data form fail the same way.
    TMemoryStream data;
    data.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    data.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    data.SetPosition(0);
    // Only EInvalidGraphic is expected here, and the bitmap must still be untouched.
    EXPECT_THROW(bmp.ReadData(data), EInvalidGraphic);
    EXPECT_TRUE(HasPixels(bmp, {{clRed}}));
}

INSTANTIATE_TEST_SUITE_P(Headers, HostileBmpTest, ::testing::ValuesIn(HostileCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(BmpReaderTest, DataFormReadsExactlyItsSize)
{
    std::vector<std::uint8_t> file = TwoByTwo().Build();
    // These two bytes lie inside the declared size, so they are consumed with the block.
    file.insert(file.end(), {0xAB, 0xCD}); // bytes of the block after the rows
    TMemoryStream data;
    data.WriteInt32(static_cast<std::int32_t>(file.size()));
    data.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
    // This byte lies past the block and must still be the next one read.
    data.WriteUInt8(0x5A);
    data.SetPosition(0);
    TBitmap bmp;
    bmp.ReadData(data);
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clLime}, {clBlue, clRed}}));
    EXPECT_EQ(data.ReadUInt8(), 0x5A);
}

TEST(BmpReaderTest, DataFormIgnoresTheFileHeaderBeyondItsMark)
{
    BmpBytes b = TwoByTwo();
    // Through LoadFromStream this offset would lie past the end of the file.
    b.OffBits = 9999; // not used by the data form: rows follow the table
    std::vector<std::uint8_t> file = b.Build();
    TMemoryStream data;
    data.WriteInt32(static_cast<std::int32_t>(file.size()));
    data.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
    data.SetPosition(0);
    TBitmap bmp;
    bmp.ReadData(data);
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clLime}, {clBlue, clRed}}));
}

TEST(BmpReaderTest, DataFormSizes)
{
    TBitmap bmp(2, 2);
    TMemoryStream zero;
    zero.WriteInt32(0);
    zero.WriteInt32(12345);
    zero.SetPosition(0);
    // Size 0 empties the bitmap and consumes only the 4-byte size, leaving 12345 unread.
    bmp.ReadData(zero);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(zero.Position(), 4);

    // A size beyond the block is a block that ends early.
    TMemoryStream longer;
    longer.WriteInt32(1000);
    longer.WriteBuffer("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14);
    longer.WriteInt32(40);
    longer.SetPosition(0);
    // Only 18 bytes follow a stated size of 1000, so the stream read fails with EReadError, not a
    // format error.
    EXPECT_THROW(bmp.ReadData(longer), EReadError);

    // Negative sizes, and 13, which is shorter than the 14-byte file header.
    for (std::int32_t size : {-1, INT_MIN, 13}) {
        TMemoryStream bad;
        bad.WriteInt32(size);
        bad.WriteBuffer("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14);
        bad.SetPosition(0);
        EXPECT_THROW(bmp.ReadData(bad), EInvalidGraphic) << size;
    }
}
