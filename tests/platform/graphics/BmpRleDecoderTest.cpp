#include "platform/graphics/BmpRleDecoder.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpReader.h"
#include "BmpBytes.h"
#include "PixelAssert.h"

namespace {

// Entry 0 black, 1 red, 2 lime, 3 blue (stored as 0x00RRGGBB).
BmpBytes Rle(int bits, int width, int height, std::vector<std::uint8_t> data)
{
    BmpBytes b;
    b.Width = width;
    b.Height = height;
    b.BitCount = static_cast<std::uint16_t>(bits);
    b.Compression = bits == 8 ? 1 : 2;
    b.ColorsUsed = 4;
    b.Table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    b.Pixels = std::move(data);
    return b;
}

void Load(TBitmap& bmp, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    bmp.LoadFromStream(stream);
}

} // namespace

TEST(BmpRleDecoderTest, Rle8EveryEscape)
{
    // Bottom line: a run of three 1s, end of line (the fourth pixel is never
    // set). Next line: an odd absolute run of three with its pad byte, then a
    // delta one line up that skips three pixels, one 3, and an early end.
    TBitmap bmp;
    Load(bmp, Rle(8, 4, 3,
                  {0x03, 0x01, 0x00, 0x00,                   //
                   0x00, 0x03, 0x02, 0x03, 0x01, 0x00,       //
                   0x00, 0x02, 0x00, 0x01, 0x01, 0x03,       //
                   0x00, 0x01, 0xEE, 0xEE})
                  .Build());
    EXPECT_EQ(bmp.PixelFormat(), pf8bit);
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clBlack, clBlack, clBlue},
                                {clLime, clBlue, clRed, clBlack},
                                {clRed, clRed, clRed, clBlack}}));
}

TEST(BmpRleDecoderTest, Rle4AlternatesRunsAndPadsAbsoluteRuns)
{
    // A run of five alternating 1 and 2; end of line; an absolute run of five
    // (three bytes and a pad byte); a delta one line up; a run of two pixels
    // alternating 3 and 0; end of bitmap.
    TBitmap bmp;
    Load(bmp, Rle(4, 7, 3,
                  {0x05, 0x12, 0x00, 0x00,                   //
                   0x00, 0x05, 0x32, 0x13, 0x20, 0x00,       //
                   0x00, 0x02, 0x00, 0x01,                   //
                   0x02, 0x30, 0x00, 0x01})
                  .Build());
    EXPECT_EQ(bmp.PixelFormat(), pf4bit);
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clBlack, clBlack, clBlack, clBlack, clBlue, clBlack},
                                {clBlue, clLime, clRed, clBlue, clLime, clBlack, clBlack},
                                {clRed, clLime, clRed, clLime, clRed, clBlack, clBlack}}));
}

TEST(BmpRleDecoderTest, RunsMayCoverTheRowPaddingOnly)
{
    // A row of 3 pixels is stored in 4 bytes at 8 bits and in 4 bytes (8
    // pixels) at 4 bits; encoders write runs over that padding.
    TBitmap bmp;
    Load(bmp, Rle(8, 3, 2, {0x04, 0x01, 0x00, 0x00, 0x00, 0x04, 0x02, 0x03, 0x01, 0x02, 0x00, 0x01}).Build());
    EXPECT_TRUE(HasPixels(bmp, {{clLime, clBlue, clRed}, {clRed, clRed, clRed}}));
    Load(bmp, Rle(4, 3, 1, {0x08, 0x23, 0x00, 0x01}).Build());
    EXPECT_TRUE(HasPixels(bmp, {{clLime, clBlue, clLime}}));
}

namespace {

struct HostileRle {
    const char* Name;
    int Bits;
    int Width;
    int Height;
    std::vector<std::uint8_t> Data;
    const char* Reason;
};

const HostileRle HostileRles[] = {
    {"run_past_row", 8, 4, 2, {0x05, 0x01, 0x00, 0x01}, "RLE data runs past the end of a row"},
    {"run_after_row", 8, 4, 2, {0x04, 0x01, 0x01, 0x01, 0x00, 0x01}, "RLE data runs past the end of a row"},
    {"rle4_run_past_row", 4, 3, 1, {0x09, 0x11, 0x00, 0x01}, "RLE data runs past the end of a row"},
    {"absolute_past_row", 8, 4, 2, {0x00, 0x05, 1, 1, 1, 1, 1, 0, 0x00, 0x01}, "RLE data runs past the end of a row"},
    {"run_past_image", 8, 2, 1, {0x00, 0x00, 0x01, 0x01, 0x00, 0x01}, "RLE data runs past the end of the image"},
    {"line_past_image", 8, 2, 1, {0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, "RLE data runs past the end of the image"},
    {"delta_right_outside", 8, 4, 2, {0x00, 0x02, 0x05, 0x00, 0x00, 0x01}, "RLE delta moves outside the image"},
    {"delta_up_outside", 8, 4, 2, {0x00, 0x02, 0x00, 0x03, 0x00, 0x01}, "RLE delta moves outside the image"},
    {"delta_cut", 8, 4, 2, {0x00, 0x02, 0x01}, "RLE data ends before its end-of-bitmap mark"},
    {"no_end_mark", 8, 4, 2, {0x02, 0x01}, "RLE data ends before its end-of-bitmap mark"},
    {"ends_inside_escape", 8, 4, 2, {0x00}, "RLE data ends before its end-of-bitmap mark"},
    {"no_data", 8, 4, 2, {}, "RLE data ends before its end-of-bitmap mark"},
    {"absolute_beyond_data", 8, 4, 2, {0x00, 0x04, 0x01, 0x02}, "RLE absolute run is longer than the data that remains"},
    {"absolute_pad_missing", 8, 4, 2, {0x00, 0x03, 0x01, 0x02, 0x03},
     "RLE absolute run is longer than the data that remains"},
    {"rle4_absolute_beyond_data", 4, 8, 1, {0x00, 0x07, 0x12, 0x34}, "RLE absolute run is longer than the data that remains"},
};

class HostileRleTest : public ::testing::TestWithParam<HostileRle> {};

// Hostile bytes with the reason the reader gives, for header cases.
struct HostileRleHeader {
    const char* Name;
    void (*Spoil)(BmpBytes&);
    const char* Reason;
};

const HostileRleHeader HostileRleHeaders[] = {
    {"rle8_at_4_bits", [](BmpBytes& b) { b.Compression = 1; }, "RLE8 compression does not fit 4 bits per pixel"},
    {"rle4_at_8_bits", [](BmpBytes& b) { b.BitCount = 8; }, "RLE4 compression does not fit 8 bits per pixel"},
    {"rle8_at_24_bits",
     [](BmpBytes& b) {
         b.BitCount = 24;
         b.Compression = 1;
         b.Table.clear();
         b.ColorsUsed = 0;
     },
     "RLE8 compression does not fit 24 bits per pixel"},
    {"top_down", [](BmpBytes& b) { b.Height = -b.Height; }, "a top-down picture cannot be compressed"},
    {"area_past_cap",
     [](BmpBytes& b) {
         b.Width = 8193;
         b.Height = 8192;
     },
     "a compressed picture of more than 67108864 pixels is not supported"},
};

class HostileRleHeaderTest : public ::testing::TestWithParam<HostileRleHeader> {};

// Loads Bytes into a 1 x 1 red bitmap and expects the given reason, with the
// bitmap untouched.
void ExpectRefused(const std::vector<std::uint8_t>& bytes, const std::string& reason)
{
    TBitmap bmp(1, 1);
    bmp.SetPixel(0, 0, clRed);
    try {
        Load(bmp, bytes);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidBmp& e) {
        EXPECT_EQ(e.Reason, reason);
        EXPECT_EQ(e.Message, "Bitmap image is not valid");
    }
    EXPECT_TRUE(HasPixels(bmp, {{clRed}}));
}

} // namespace

TEST_P(HostileRleTest, RefusedWithItsReason)
{
    const HostileRle& c = GetParam();
    ExpectRefused(Rle(c.Bits, c.Width, c.Height, c.Data).Build(), c.Reason);
}

INSTANTIATE_TEST_SUITE_P(Data, HostileRleTest, ::testing::ValuesIn(HostileRles),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_P(HostileRleHeaderTest, RefusedWithItsReason)
{
    BmpBytes b = Rle(4, 2, 2, {0x02, 0x11, 0x00, 0x00, 0x02, 0x22, 0x00, 0x01});
    GetParam().Spoil(b);
    ExpectRefused(b.Build(), GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(Headers, HostileRleHeaderTest, ::testing::ValuesIn(HostileRleHeaders),
                         [](const auto& param) { return std::string(param.param.Name); });
