/*
 * Checks the drawing-context functions over TBitmap surfaces. It runs BitBlt and StretchBlt with
 * each raster operation across pixel-format pairings, with the fast paths on and off. It also
 * covers mirroring, stretching and clipping, colour-to-monochrome conversion through context
 * colours, palette selection, and clip boxes. Each one-pixel case builds a source and a
 * destination, sets the contexts' background and text colours, blits, and then reads the
 * destination back as colours through HasPixels. SetBlitFastPathsEnabled is a global switch, so
 * both fixtures that change it turn it back on when they finish.
 */
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "PixelAssert.h"

namespace {

// Distinctive colours: combining any two gives a colour of its own.
constexpr TColor S = 0x0F3C5A;
constexpr TColor D = 0x33CC99;
constexpr TColor SandD = S & D;          // 0x030C18
constexpr TColor SorD = S | D;           // 0x3FFCDB
constexpr TColor NotD = ~D & 0xFFFFFF;   // 0xCC3366
constexpr TColor Bk = 0x5A0F3C;          // destination background: mono 1
constexpr TColor Tx = 0x996633;          // destination text: mono 0
constexpr TColor W = clWhite, K = clBlack;

// One palette holding every colour a test result can take, in an order
// unrelated to the values, black twice (the lower index must win).
TPalette RichPalette()
{
    TPalette p;
    // Fifteen colours fit even a 4-bit table of 16 entries; black sits at indexes 3 and 13.
    const TColor colours[] = {W, SorD, D, K, S, NotD, SandD, Bk, Tx, Bk & D, Bk | D, Tx & D, Tx | D, K, clRed};
    for (int i = 0; i < static_cast<int>(std::size(colours)); ++i)
        p.SetEntry(i, colours[i]);
    return p;
}

void MakeOnePixel(TBitmap& bmp, TPixelFormat pf, TColor c)
{
    // Format comes before size. A paletted bitmap gets RichPalette before its pixel is written, so
    // SetPixel can find the exact colour among the entries.
    bmp.SetPixelFormat(pf);
    bmp.SetSize(1, 1);
    if (pf == pf4bit || pf == pf8bit)
        bmp.SetPalette(RichPalette());
    bmp.SetPixel(0, 0, c);
}

struct RopCase {
    const char* Name;
    TPixelFormat SourceFormat;
    TColor Source;
    TPixelFormat DestFormat;
    TColor Dest;
    std::uint32_t Rop;
    TColor Expected;
    TColor SourceBk = clWhite; // colour to monochrome: this colour gives 1
};

// Monochrome pixels are written as W (1) or K (0). Colours into monochrome: 1
// where the source equals the source context's background. Monochrome into
// colour: 1 becomes the destination's background Bk, 0 its text colour Tx.
const RopCase RopCases[] = {
    {"32to32_copy", pf32bit, S, pf32bit, D, SRCCOPY, S},
    {"32to32_and", pf32bit, S, pf32bit, D, SRCAND, SandD},
    {"32to32_or", pf32bit, S, pf32bit, D, SRCPAINT, SorD},
    {"32_invert", pf32bit, S, pf32bit, D, DSTINVERT, NotD},
    {"32_black", pf32bit, S, pf32bit, D, BLACKNESS, K},
    {"8to32_copy", pf8bit, S, pf32bit, D, SRCCOPY, S},
    {"8to32_and", pf8bit, S, pf32bit, D, SRCAND, SandD},
    {"8to32_or", pf8bit, S, pf32bit, D, SRCPAINT, SorD},
    {"4to32_or", pf4bit, S, pf32bit, D, SRCPAINT, SorD},
    {"24to32_and", pf24bit, S, pf32bit, D, SRCAND, SandD},
    {"32to24_or", pf32bit, S, pf24bit, D, SRCPAINT, SorD},
    {"24_invert", pf24bit, S, pf24bit, D, DSTINVERT, NotD},
    {"1to32_copy_1", pf1bit, W, pf32bit, D, SRCCOPY, Bk},
    {"1to32_copy_0", pf1bit, K, pf32bit, D, SRCCOPY, Tx},
    {"1to32_and_1", pf1bit, W, pf32bit, D, SRCAND, Bk & D},
    {"1to32_and_0", pf1bit, K, pf32bit, D, SRCAND, Tx & D},
    {"1to32_or_1", pf1bit, W, pf32bit, D, SRCPAINT, Bk | D},
    {"1to32_or_0", pf1bit, K, pf32bit, D, SRCPAINT, Tx | D},
    {"8to8_copy", pf8bit, S, pf8bit, D, SRCCOPY, S},
    {"8to8_and", pf8bit, S, pf8bit, D, SRCAND, SandD},
    {"8to8_or", pf8bit, S, pf8bit, D, SRCPAINT, SorD},
    {"8_invert", pf8bit, S, pf8bit, D, DSTINVERT, NotD},
    {"8_black", pf8bit, S, pf8bit, D, BLACKNESS, K},
    {"32to8_and", pf32bit, S, pf8bit, D, SRCAND, SandD},
    {"1to8_and_1", pf1bit, W, pf8bit, D, SRCAND, Bk & D},
    {"1to8_and_0", pf1bit, K, pf8bit, D, SRCAND, Tx & D},
    {"1to8_or_1", pf1bit, W, pf8bit, D, SRCPAINT, Bk | D},
    {"1to8_copy_0", pf1bit, K, pf8bit, D, SRCCOPY, Tx},
    {"1to24_and_0", pf1bit, K, pf24bit, D, SRCAND, Tx & D},
    {"1to24_or_1", pf1bit, W, pf24bit, D, SRCPAINT, Bk | D},
    {"8to24_or", pf8bit, S, pf24bit, D, SRCPAINT, SorD},
    {"1to4_and_0", pf1bit, K, pf4bit, D, SRCAND, Tx & D},
    {"1to4_or_1", pf1bit, W, pf4bit, D, SRCPAINT, Bk | D},
    {"4to4_copy", pf4bit, S, pf4bit, D, SRCCOPY, S},
    {"4to1_copy_bk", pf4bit, S, pf1bit, K, SRCCOPY, W, S},
    {"32to1_copy_bk", pf32bit, S, pf1bit, K, SRCCOPY, W, S},
    {"32to1_copy_other", pf32bit, S, pf1bit, W, SRCCOPY, K},
    {"8to1_copy_bk", pf8bit, S, pf1bit, K, SRCCOPY, W, S},
    {"8to1_copy_other", pf8bit, D, pf1bit, W, SRCCOPY, K, S},
    {"24to1_and", pf24bit, S, pf1bit, W, SRCAND, W, S},
    {"8to1_or", pf8bit, S, pf1bit, K, SRCPAINT, W, S},
    {"1to1_copy", pf1bit, W, pf1bit, K, SRCCOPY, W},
    {"1to1_and", pf1bit, K, pf1bit, W, SRCAND, K},
    {"1to1_or", pf1bit, W, pf1bit, K, SRCPAINT, W},
    {"1_invert", pf1bit, K, pf1bit, K, DSTINVERT, W},
    {"1_black", pf1bit, W, pf1bit, W, BLACKNESS, K},
};

// Each case runs twice, on the fast paths and on the general path. Take 8to1_copy_other: source D
// differs from the source background S, so it gives 0 and the mask reads black. In 24to1_and, S
// equals the background and gives 1, and 1 AND the white destination stays white.
class RopTest : public ::testing::TestWithParam<std::tuple<RopCase, bool>> {
protected:
    // Restores the global fast-path switch so later tests run with it on.
    void TearDown() override { SetBlitFastPathsEnabled(true); }
};

} // namespace

TEST_P(RopTest, OnePixel)
{
    const auto& [c, fast] = GetParam();
    SetBlitFastPathsEnabled(fast);
    TBitmap source, dest;
    MakeOnePixel(source, c.SourceFormat, c.Source);
    MakeOnePixel(dest, c.DestFormat, c.Dest);
    // The source background decides colour-to-monochrome results, and the destination's Bk and Tx
    // decide monochrome-to-colour ones. For example, 1to32_and_0 yields Tx & D.
    SetBkColor(source.Canvas().Handle(), c.SourceBk);
    SetBkColor(dest.Canvas().Handle(), Bk);
    SetTextColor(dest.Canvas().Handle(), Tx);
    ASSERT_TRUE(BitBlt(dest.Canvas().Handle(), 0, 0, 1, 1, source.Canvas().Handle(), 0, 0, c.Rop));
    EXPECT_TRUE(HasPixels(dest, {{c.Expected}}));
    // RichPalette holds black at 3 and 13, so a black result must pick index 3, the lower.
    if (c.DestFormat == pf8bit && c.Expected == K) {
        EXPECT_EQ(dest.ScanLine(0)[0], 3) << "lowest black entry";
    }
}

// Test names join the case name with _fast or _general, so each combination is named on its own.
INSTANTIATE_TEST_SUITE_P(AllPairs, RopTest, ::testing::Combine(::testing::ValuesIn(RopCases), ::testing::Bool()),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).Name) +
                                    (std::get<1>(param.param) ? "_fast" : "_general");
                         });

TEST(GdiTest, UnknownRopOrMissingSourceDoesNothing)
{
    TBitmap dest(1, 1), source(1, 1);
    source.SetPixel(0, 0, S);
    // An operation code the blitter does not handle draws nothing and returns false.
    EXPECT_FALSE(BitBlt(dest.Canvas().Handle(), 0, 0, 1, 1, source.Canvas().Handle(), 0, 0, 0x00BB0226));
    // SRCCOPY reads a source, so a null source fails, and a null destination fails too.
    EXPECT_FALSE(BitBlt(dest.Canvas().Handle(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, source.Canvas().Handle(), 0, 0, SRCCOPY));
    // DSTINVERT reads no source, so a null source is accepted and black inverts to white.
    EXPECT_TRUE(BitBlt(dest.Canvas().Handle(), 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(dest.Pixel(0, 0), W);
}

namespace {

// A 3 x 2 source whose every pixel differs:
//   a b c
//   d e f
constexpr TColor a = 0x000011, b = 0x000022, c = 0x000033, d = 0x000044, e = 0x000055, f = 0x000066;
constexpr TColor o = 0x707070; // untouched destination

// Blits a 3 x 2 source into a 5 x 3 destination prefilled with o, once with the fast paths on and
// once off. The constructor sets the switch and the destructor turns it back on.
struct MirrorFixture : ::testing::TestWithParam<bool> {
    MirrorFixture() : source(3, 2), dest(5, 3)
    {
        SetBlitFastPathsEnabled(GetParam());
        Fill(source, {{a, b, c}, {d, e, f}});
        dest.Canvas().Brush().SetColor(o);
        dest.Canvas().FillRect(Rect(0, 0, 5, 3));
    }
    ~MirrorFixture() override { SetBlitFastPathsEnabled(true); }
    // Rectangles are given by edges, so right < left or bottom < top mirrors that axis.
    bool Copy(const TRect& to, const TRect& from, std::uint32_t rop = SRCCOPY)
    {
        return StretchBltRect(dest.Canvas().Handle(), to, source.Canvas().Handle(), from, rop);
    }
    TBitmap source, dest;
};

} // namespace

TEST_P(MirrorFixture, ReversedDestinationMirrorsOverTheSamePixels)
{
    // Right 1 < left 4 mirrors the copy over columns 1 to 3, rows 0 and 1.
    Copy(Rect(4, 0, 1, 2), Rect(0, 0, 3, 2));
    EXPECT_TRUE(HasPixels(dest, {{o, c, b, a, o}, {o, f, e, d, o}, {o, o, o, o, o}}));
}

TEST_P(MirrorFixture, MirrorInY)
{
    // Bottom 1 < top 3: rows 1 and 2, flipped.
    Copy(Rect(1, 3, 4, 1), Rect(0, 0, 3, 2));
    EXPECT_TRUE(HasPixels(dest, {{o, o, o, o, o}, {o, d, e, f, o}, {o, a, b, c, o}}));
}

TEST_P(MirrorFixture, MirrorInBothIsAHalfTurn)
{
    // Both axes reversed, over columns 0 to 2 and rows 0 to 1.
    Copy(Rect(3, 2, 0, 0), Rect(0, 0, 3, 2));
    EXPECT_TRUE(HasPixels(dest, {{f, e, d, o, o}, {c, b, a, o, o}, {o, o, o, o, o}}));
}

TEST_P(MirrorFixture, ReversedSourceMirrorsToo)
{
    // Here the source rectangle is reversed instead, and the row mirrors just the same.
    Copy(Rect(0, 0, 3, 1), Rect(3, 0, 0, 1));
    EXPECT_TRUE(HasPixels(dest, {{c, b, a, o, o}, {o, o, o, o, o}, {o, o, o, o, o}}));
}

TEST_P(MirrorFixture, MirroredCopyClippedAtTheSurfaceEdge)
{
    // The unmirrored rectangle covers x = -1 ... 1: the columns that land are
    // those of b and a, mirrored.
    Copy(Rect(2, 0, -1, 1), Rect(0, 0, 3, 1));
    // Column c would land at x = -1 and is dropped.
    EXPECT_TRUE(HasPixels(dest, {{b, a, o, o, o}, {o, o, o, o, o}, {o, o, o, o, o}}));
}

TEST_P(MirrorFixture, StretchByTwoRepeatsEachPixel)
{
    // 2 x 1 into 4 x 2: each destination column k reads source column floor(k * 2 / 4), and both
    // rows read row 0.
    Copy(Rect(0, 0, 4, 2), Rect(0, 0, 2, 1));
    EXPECT_TRUE(HasPixels(dest, {{a, a, b, b, o}, {a, a, b, b, o}, {o, o, o, o, o}}));
}

TEST_P(MirrorFixture, StretchByHalfTakesTheFirstOfEachPair)
{
    // A 3 x 2 source into 2 x 1 (3 x 0.5 = 1.5 rounds to the even 2): columns
    // floor(k * 3 / 2) = 0, 1; row floor(0 * 2 / 1) = 0.
    Copy(Rect(0, 0, 2, 1), Rect(0, 0, 3, 2));
    EXPECT_TRUE(HasPixels(dest, {{a, b, o, o, o}, {o, o, o, o, o}, {o, o, o, o, o}}));
    TBitmap tall(1, 5);
    Fill(tall, {{a}, {b}, {c}, {d}, {e}});
    // 1 x 5 into 1 x 2: rows floor(k * 5 / 2) = 0 and 2, so a and c.
    StretchBltRect(dest.Canvas().Handle(), Rect(4, 0, 5, 2), tall.Canvas().Handle(), Rect(0, 0, 1, 5), SRCCOPY);
    EXPECT_EQ(dest.Pixel(4, 0), a);
    EXPECT_EQ(dest.Pixel(4, 1), c);
}

TEST_P(MirrorFixture, MirroredStretch)
{
    // Source row 1, columns 0 and 1 (d, e), doubled to four columns and mirrored: e, e, d, d.
    Copy(Rect(4, 0, 0, 1), Rect(0, 1, 2, 2));
    EXPECT_TRUE(HasPixels(dest, {{e, e, d, d, o}, {o, o, o, o, o}, {o, o, o, o, o}}));
}

TEST_P(MirrorFixture, ClippedToSourceDestinationAndClipRectangle)
{
    // Source: only the part of (1, -1, 5, 2) inside the source lands.
    Copy(Rect(0, 0, 4, 3), Rect(1, -1, 5, 2));
    // Source row -1 and columns 3 and 4 lie outside. What remains is source (1..2, 0..1), which
    // lands at destination columns 0..1, rows 1..2.
    EXPECT_TRUE(HasPixels(dest, {{o, o, o, o, o}, {b, c, o, o, o}, {e, f, o, o, o}}));

    // Destination: only the pixels inside the surface change.
    Copy(Rect(3, 2, 6, 4), Rect(0, 0, 3, 2));
    // Of the rectangle at (3, 2), only (3, 2) and (4, 2) lie inside and get a and b.
    EXPECT_TRUE(HasPixels(dest, {{o, o, o, o, o}, {b, c, o, o, o}, {e, f, o, a, b}}));

    // Clip rectangle.
    HRGN rgn = CreateRectRgn(1, 0, 3, 1);
    EXPECT_EQ(SelectClipRgn(dest.Canvas().Handle(), rgn), SIMPLEREGION);
    // The region handle is deleted once selected, and the clip still holds for the next blits.
    EXPECT_TRUE(DeleteObject(rgn));
    Copy(Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), SRCPAINT);
    // Only (1, 0) and (2, 0), inside the clip, change: ORed with b and c.
    EXPECT_TRUE(HasPixels(dest, {{o, o | b, o | c, o, o}, {b, c, o, o, o}, {e, f, o, a, b}}));
    Copy(Rect(0, 0, 5, 3), Rect(0, 0, 5, 3), BLACKNESS);
    EXPECT_TRUE(HasPixels(dest, {{o, K, K, o, o}, {b, c, o, o, o}, {e, f, o, a, b}}));
}

TEST_P(MirrorFixture, WildRectanglesNeverReachOutside)
{
    // Everything outside the clip rectangle must stay as it was, whatever the
    // rectangles; the sanitizers watch the surfaces' edges.
    HRGN rgn = CreateRectRgn(1, 1, 4, 2);
    SelectClipRgn(dest.Canvas().Handle(), rgn);
    DeleteObject(rgn);
    // The values mix INT_MIN, INT_MAX and small numbers, so extents, scale factors and mirrored
    // spans all reach their limits. Every call must still return true.
    const std::int32_t v[] = {INT_MIN, INT_MIN + 1, -7, -1, 0, 1, 2, 3, 6, INT_MAX - 1, INT_MAX};
    for (std::int32_t l : v)
        for (std::int32_t r : v)
            for (std::int32_t sl : {INT_MIN, -1, 0, 2, INT_MAX}) {
                EXPECT_TRUE(Copy(Rect(l, r, r, l), Rect(sl, 0, r, 2)));
                EXPECT_TRUE(Copy(Rect(l, 0, r, 3), Rect(0, sl, 3, r), SRCPAINT));
                EXPECT_TRUE(BitBlt(dest.Canvas().Handle(), l, r, r, l, source.Canvas().Handle(), sl, r, SRCAND));
                EXPECT_TRUE(StretchBlt(dest.Canvas().Handle(), l, 0, r, 3, source.Canvas().Handle(), sl, 0, l, r,
                                       DSTINVERT));
            }
    // The clip is (1..3, 1); every other pixel must still read o.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            if (y != 1 || x < 1 || x >= 4) {
                EXPECT_EQ(dest.Pixel(x, y), o) << x << "," << y;
            }

    // From INT_MIN to INT_MAX, the destination still maps column by column
    // onto the source: a huge stretch picks one source column and skips the
    // rest, which lie beyond the source.
    SelectClipRgn(dest.Canvas().Handle(), nullptr);
    // The clip is removed and the brush is still o, so the whole surface is reset.
    dest.Canvas().FillRect(Rect(0, 0, 5, 3));
    // Five columns across a source INT_MAX wide: column 0 reads a, and column 1 already maps far
    // past the 3-pixel source, so it is skipped.
    Copy(Rect(0, 0, 5, 1), Rect(0, 0, INT_MAX, 1));
    EXPECT_EQ(dest.Pixel(0, 0), a);
    EXPECT_EQ(dest.Pixel(1, 0), o);
}

TEST_P(MirrorFixture, CopyWithinOneSurfaceReadsThePixelsAsTheyWere)
{
    TBitmap strip(5, 1);
    Fill(strip, {{a, b, c, d, e}});
    // Close a gap of width 2 at x = 1, as removing a cell does.
    BitBlt(strip.Canvas().Handle(), 1, 0, 2, 1, strip.Canvas().Handle(), 3, 0, SRCCOPY);
    // d and e are copied to x = 1 and 2.
    EXPECT_TRUE(HasPixels(strip, {{a, d, e, d, e}}));
    // The overlapping copy reads a, d, e, d as they were before writing, not repeated copies of a.
    BitBlt(strip.Canvas().Handle(), 1, 0, 4, 1, strip.Canvas().Handle(), 0, 0, SRCCOPY);
    EXPECT_TRUE(HasPixels(strip, {{a, a, d, e, d}}));
    // Mirroring a surface onto itself also reads the old pixels: a, a, d, e, d reversed.
    StretchBltRect(strip.Canvas().Handle(), Rect(5, 0, 0, 1), strip.Canvas().Handle(), Rect(0, 0, 5, 1), SRCCOPY);
    EXPECT_TRUE(HasPixels(strip, {{d, e, d, a, a}}));
}

INSTANTIATE_TEST_SUITE_P(FastAndGeneral, MirrorFixture, ::testing::Bool());

TEST(GdiTest, ColourToMonochromeUsesTheSourceContextsBackground)
{
    TBitmap strip(3, 1, pf8bit), mask;
    strip.SetPalette(RichPalette());
    Fill(strip, {{S, D, S}});
    mask.SetMonochrome(true);
    mask.SetSize(3, 1);
    SetBkColor(mask.Canvas().Handle(), D); // the destination's colour plays no part
    SetBkColor(strip.Canvas().Handle(), S);
    BitBlt(mask.Canvas().Handle(), 0, 0, 3, 1, strip.Canvas().Handle(), 0, 0, SRCCOPY);
    // S equals the source background and gives 1 (W); D gives 0 (K).
    EXPECT_TRUE(HasPixels(mask, {{W, K, W}}));
}

TEST(GdiTest, MonochromeToColourUsesTheDestinationsColours)
{
    TBitmap mask, canvas(2, 1);
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    Fill(mask, {{W, K}});
    SetBkColor(mask.Canvas().Handle(), S); // the source's colours play no part
    SetTextColor(mask.Canvas().Handle(), S);
    // The setters return the previous colour: by default a white background and black text.
    EXPECT_EQ(SetBkColor(canvas.Canvas().Handle(), clRed), clWhite);
    EXPECT_EQ(SetTextColor(canvas.Canvas().Handle(), clBlue), clBlack);
    EXPECT_EQ(GetBkColor(canvas.Canvas().Handle()), clRed);
    BitBlt(canvas.Canvas().Handle(), 0, 0, 2, 1, mask.Canvas().Handle(), 0, 0, SRCCOPY);
    // W maps to the destination's background, red, and K to its text colour, blue.
    EXPECT_TRUE(HasPixels(canvas, {{clRed, clBlue}}));
}

TEST(GdiTest, AndWithWhiteBlackMaskKeepsOrBlackensWhateverThePaletteOrder)
{
    TPalette reversed;
    // Entries (255 - i, 0, i) are never black, so index 200 is the only black entry.
    for (int i = 0; i < 256; ++i)
        reversed.SetEntry(i, RGB(static_cast<std::uint8_t>(255 - i), 0, static_cast<std::uint8_t>(i)));
    reversed.SetEntry(200, clBlack);
    TBitmap picture(2, 1, pf8bit), mask;
    picture.SetPalette(reversed);
    picture.ScanLine(0)[0] = 10;
    picture.ScanLine(0)[1] = 20;
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    Fill(mask, {{W, K}});
    // Mask 1 becomes the default white background and keeps the pixel under AND. Mask 0 becomes
    // black and maps to index 200.
    BitBlt(picture.Canvas().Handle(), 0, 0, 2, 1, mask.Canvas().Handle(), 0, 0, SRCAND);
    EXPECT_EQ(picture.ScanLine(0)[0], 10);
    EXPECT_EQ(picture.ScanLine(0)[1], 200);
}

TEST(GdiTest, PaletteEntriesSurviveEightBitCopies)
{
    TPalette p;
    // Red i is unique to each entry, so all 256 entries differ.
    for (int i = 0; i < 256; ++i)
        p.SetEntry(i, RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7), 3));
    TBitmap source(16, 16, pf8bit), dest(16, 16, pf8bit), wide(16, 16);
    source.SetPalette(p);
    dest.SetPalette(p);
    for (int i = 0; i < 256; ++i)
        source.ScanLine(i / 16)[i % 16] = static_cast<std::uint8_t>(i);
    BitBlt(dest.Canvas().Handle(), 0, 0, 16, 16, source.Canvas().Handle(), 0, 0, SRCCOPY);
    // The same source blitted into a 32-bit surface must give each entry's colour.
    BitBlt(wide.Canvas().Handle(), 0, 0, 16, 16, source.Canvas().Handle(), 0, 0, SRCCOPY);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(dest.ScanLine(i / 16)[i % 16], i);
        EXPECT_EQ(wide.Pixel(i % 16, i / 16), p.Entry(i));
    }
    EXPECT_EQ(*dest.Palette(), p);
}

TEST(GdiTest, SelectPaletteIsRecordedAndRestoredWithoutChangingPixels)
{
    TBitmap strip(1, 1, pf8bit), canvas(1, 1);
    strip.SetPixel(0, 0, clRed);
    canvas.SetPixel(0, 0, clLime);
    HDC dc = canvas.Canvas().Handle();
    // Selecting returns the previous palette, none at first.
    const HPALETTE before = SelectPalette(dc, strip.Palette(), true);
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(RealizePalette(dc), 0u);
    // RealizePalette maps no entries here. Restoring hands back the strip's palette.
    EXPECT_EQ(SelectPalette(dc, before, true), strip.Palette());
    EXPECT_EQ(dc->Palette(), nullptr);
    EXPECT_EQ(canvas.Pixel(0, 0), clLime);
}

TEST(GdiTest, ClipBoxIsTheSurfaceOrTheSelectedRegionWithin)
{
    TBitmap bmp(10, 8);
    HDC dc = bmp.Canvas().Handle();
    TRect box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, Rect(0, 0, 10, 8));
    HRGN rgn = CreateRectRgn(-5, 2, 4, 100);
    SelectClipRgn(dc, rgn);
    DeleteObject(rgn);
    GetClipBox(dc, &box);
    // The region is cut to the surface: (-5, 2, 4, 100) gives (0, 2, 4, 8).
    EXPECT_EQ(box, Rect(0, 2, 4, 8));
    rgn = CreateRectRgn(20, 20, 30, 30);
    // A region wholly outside the surface still selects as SIMPLEREGION, but the clip box is
    // empty, NULLREGION.
    EXPECT_EQ(SelectClipRgn(dc, rgn), SIMPLEREGION);
    DeleteObject(rgn);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    // A null region clears the clip back to the whole surface.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, Rect(0, 0, 10, 8));
    EXPECT_FALSE(DeleteObject(nullptr));
}
