/*
 * Checks TBitmap's pixel formats, resizing, copying, size limits and colour conversion. Pixels are
 * read and written through Pixel, SetPixel, ScanLine and the PixelAssert helpers Fill and
 * HasPixels. Paletted formats take colours from a TPalette, so tests on them set one first.
 */
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "PixelAssert.h"

namespace {

constexpr TColor A = 0x102030, B = 0x405060, C = 0x708090, D = 0xA0B0C0;

// Index 0 holds black and A to D sit at indexes 1 to 4, so a stored index names its colour: B is
// 2, D is 4.
TPalette FourColours()
{
    TPalette p;
    p.SetEntry(0, clBlack);
    p.SetEntry(1, A);
    p.SetEntry(2, B);
    p.SetEntry(3, C);
    p.SetEntry(4, D);
    return p;
}

} // namespace

TEST(BitmapTest, NewBitmapsAre32BitOrMonochrome)
{
    TBitmap empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.PixelFormat(), pf32bit);
    EXPECT_FALSE(empty.Monochrome());

    TBitmap mono;
    mono.SetMonochrome(true);
    // Nine pixels take two bytes per row, packed from the high bit: pixel 7 is the low bit of byte
    // 0 (0x01), pixel 8 the high bit of byte 1 (0x80).
    mono.SetSize(9, 1);
    EXPECT_EQ(mono.PixelFormat(), pf1bit);
    EXPECT_EQ(mono.Pixel(8, 0), clBlack);
    mono.SetPixel(8, 0, clWhite);
    mono.SetPixel(7, 0, RGB(200, 200, 200)); // nearer white than black
    EXPECT_EQ(mono.ScanLine(0)[0], 0x01);
    EXPECT_EQ(mono.ScanLine(0)[1], 0x80);
    EXPECT_EQ(mono.Pixel(8, 0), clWhite);
}

// Each format keeps the pixels of the shared area, with new pixels 0, when the
// width and height change in either direction.
class BitmapResizeTest : public ::testing::TestWithParam<TPixelFormat> {};

TEST_P(BitmapResizeTest, KeepsSharedAreaAndZeroesNewPixels)
{
    const TPixelFormat pf = GetParam();
    TBitmap bmp(3, 2, pf);
    if (IsPaletted(pf))
        bmp.SetPalette(pf == pf1bit ? TPalette::Default(pf1bit) : FourColours());
    // A monochrome bitmap holds only black and white, so its three test colours collapse to those
    // two.
    const TColor x = pf == pf1bit ? clWhite : A;
    const TColor y = pf == pf1bit ? clWhite : C;
    const TColor z = pf == pf1bit ? clBlack : D;
    Fill(bmp, {{x, y, x}, {z, x, y}});

    bmp.SetWidth(2);
    EXPECT_TRUE(HasPixels(bmp, {{x, y}, {z, x}}));
    bmp.SetWidth(4);
    bmp.SetHeight(3);
    EXPECT_TRUE(HasPixels(bmp, {{x, y, 0, 0}, {z, x, 0, 0}, {0, 0, 0, 0}}));
    bmp.SetHeight(1);
    bmp.SetWidth(1);
    EXPECT_TRUE(HasPixels(bmp, {{x}}));
    EXPECT_EQ(bmp.PixelFormat(), pf);
    // A negative width empties the bitmap but keeps its height.
    bmp.SetWidth(-5);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.Height(), 1);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, BitmapResizeTest, ::testing::Values(pf1bit, pf4bit, pf8bit, pf24bit, pf32bit));

TEST(BitmapTest, AssignCopiesPixelsSizeFormatAndPaletteIndependently)
{
    TBitmap source(2, 1, pf8bit);
    source.SetPalette(FourColours());
    Fill(source, {{B, D}});
    TBitmap copy;
    copy.Assign(source);
    EXPECT_EQ(copy.PixelFormat(), pf8bit);
    ASSERT_NE(copy.Palette(), nullptr);
    EXPECT_EQ(*copy.Palette(), FourColours());
    EXPECT_EQ(copy.ScanLine(0)[0], 2);
    EXPECT_EQ(copy.ScanLine(0)[1], 4);

    // Changing the source afterwards leaves the copy's pixel at B, so the two share no pixels.
    source.SetPixel(0, 0, A);
    EXPECT_EQ(copy.Pixel(0, 0), B);
    // The copy's canvas draws into the copy, not into the source.
    copy.Canvas().SetPixels(1, 0, C);
    EXPECT_EQ(source.Pixel(1, 0), D);
}

TEST(BitmapTest, AssignFromAnotherClassFails)
{
    TBitmap bmp;
    TBitmap other;
    try {
        bmp.Assign(other.Canvas());
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Cannot assign a TCanvas to a TBitmap");
    }
}

TEST(BitmapTest, OversizeFailsWithOutOfResourcesAndKeepsTheBitmap)
{
    TBitmap bmp(2, 2);
    bmp.SetPixel(1, 1, A);
    // Too wide, too large in area and too tall all fail while the bitmap stays unchanged, yet one
    // 1-bit column of MaxDimension rows is allowed.
    EXPECT_THROW(bmp.SetWidth(TBitmap::MaxDimension + 1), EOutOfResources);
    EXPECT_THROW(bmp.SetSize(TBitmap::MaxDimension, TBitmap::MaxDimension), EOutOfResources);
    EXPECT_THROW(TBitmap(1, TBitmap::MaxDimension + 1, pf1bit), EOutOfResources);
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(bmp.Pixel(1, 1), A);
    TBitmap tall(1, TBitmap::MaxDimension, pf1bit);
    EXPECT_EQ(tall.Height(), TBitmap::MaxDimension);
}

TEST(BitmapTest, PixelsOutsideReadInvalidAndIgnoreWrites)
{
    TBitmap bmp(1, 1);
    // Writes outside the bitmap are dropped, and reads there give clInvalid.
    bmp.SetPixel(-1, 0, A);
    bmp.SetPixel(0, 1, A);
    EXPECT_EQ(bmp.Pixel(0, 0), clBlack);
    EXPECT_EQ(bmp.Pixel(1, 0), clInvalid);
    EXPECT_EQ(bmp.Pixel(0, -1), clInvalid);
}

TEST(BitmapTest, PixelFormatChangesConvertColours)
{
    TBitmap bmp(3, 1, pf32bit);
    Fill(bmp, {{clRed, RGB(250, 250, 250), RGB(1, 2, 3)}});
    // Going to 4 bits snaps near-white to white and near-black to black. Widening back does not
    // restore the lost colours, and monochrome turns red to black.
    bmp.SetPixelFormat(pf4bit);
    EXPECT_TRUE(HasPixels(bmp, {{clRed, clWhite, clBlack}}));
    bmp.SetPixelFormat(pf24bit);
    EXPECT_TRUE(HasPixels(bmp, {{clRed, clWhite, clBlack}}));
    bmp.SetMonochrome(true);
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clWhite, clBlack}}));
    bmp.SetMonochrome(false);
    // Leaving monochrome gives 32 bits, not the 24 the bitmap had before.
    EXPECT_EQ(bmp.PixelFormat(), pf32bit);
    EXPECT_TRUE(HasPixels(bmp, {{clBlack, clWhite, clBlack}}));
}

TEST(BitmapTest, SetPixelOnPalettedStoresNearestEntry)
{
    TBitmap bmp(1, 1, pf8bit);
    bmp.SetPalette(FourColours());
    // C + 0x010101 is not in the palette, so the nearest entry, C at index 3, is stored.
    bmp.SetPixel(0, 0, C + 0x010101);
    EXPECT_EQ(bmp.ScanLine(0)[0], 3);
    EXPECT_EQ(bmp.Pixel(0, 0), C);
}
