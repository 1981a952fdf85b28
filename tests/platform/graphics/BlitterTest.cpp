/*
 * Checks that the blitter's fast paths give exactly what its general path gives, and that a
 * paletted source's true-colour form follows every change to it. The first test draws thousands of
 * random cases from one fixed seed. Each case is run twice on bitmaps rebuilt from the same
 * per-case seed, once with fast paths on and once with them off. Both results are compared pixel
 * by pixel and folded into two running checksums. The second test copies an 8-bit source between
 * edits and expects each edit to show.
 */
#include "platform/graphics/Blitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/RasterOp.h"

namespace {

// MakeCase picks from this with rng() % 5, so adding a format means changing that modulus too.
constexpr TPixelFormat Formats[] = {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit};
// Every raster operation there is, from the one table.
constexpr std::uint32_t Rops[] = {
#define KV_RASTER_CODE(Name, Code, ReadsSource, Formula) Name,
    KV_RASTER_OPERATIONS(KV_RASTER_CODE)
#undef KV_RASTER_CODE
};

// Black palette entries and white pixels come up often, so colours equal to the usual white
// background and black text colour are common.
void Randomise(TBitmap& bmp, std::mt19937& rng)
{
    // A 1-bit bitmap keeps its two-entry palette.
    if (bmp.Palette() && bmp.PixelFormat() != pf1bit) {
        TPalette p;
        for (int i = 0; i < bmp.Palette()->Count(); ++i)
            p.SetEntry(i, rng() % 4 == 0 ? clBlack : rng() & 0xFFFFFF);
        bmp.SetPalette(p);
    }
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            bmp.SetPixel(x, y, rng() % 3 == 0 ? clWhite : rng() & 0xFFFFFF);
}

struct BlitCase {
    TPixelFormat SourceFormat, DestFormat;
    int SourceW, SourceH, DestW, DestH;
    TRect To, From;
    std::uint32_t Rop;
    TColor SourceBk, DestBk, DestText;
    bool Clip;
    TRect ClipRect;

    // Used in failure messages and replay output, e.g. "8->32 rop cc0020 src 3x2 dst 5x1 to (...)
    // from (...)".
    std::string Describe() const
    {
        std::ostringstream s;
        s << BitsPerPixel(SourceFormat) << "->" << BitsPerPixel(DestFormat) << " rop " << std::hex << Rop << std::dec
          << " src " << SourceW << "x" << SourceH << " dst " << DestW << "x" << DestH << " to (" << To.Left << ","
          << To.Top << "," << To.Right << "," << To.Bottom << ") from (" << From.Left << "," << From.Top << ","
          << From.Right << "," << From.Bottom << ")" << (Clip ? " clipped" : "");
        return s.str();
    }
};

// Most cases are ones a fast path takes: a 32-bit destination and an
// unstretched, unmirrored width. The rest mix every pair and shape.
BlitCase MakeCase(std::mt19937& rng)
{
    BlitCase c;
    c.SourceFormat = Formats[rng() % 5];
    // Two cases in three take a 32-bit destination.
    c.DestFormat = rng() % 3 ? pf32bit : Formats[rng() % 5];
    c.SourceW = 1 + static_cast<int>(rng() % 40);
    c.SourceH = 1 + static_cast<int>(rng() % 6);
    c.DestW = 1 + static_cast<int>(rng() % 40);
    c.DestH = 1 + static_cast<int>(rng() % 6);
    // Gives -5 up to size+4, so rectangles may start outside the bitmap; size 40 gives rng() % 50
    // - 5, i.e. -5..44.
    auto coord = [&](int size) { return static_cast<std::int32_t>(rng() % (size + 10)) - 5; };
    c.From = Rect(coord(c.SourceW), coord(c.SourceH), 0, 0);
    // Either may be 0, giving an empty source rectangle.
    const std::int32_t w = static_cast<std::int32_t>(rng() % 45), h = static_cast<std::int32_t>(rng() % 8);
    c.From.Right = c.From.Left + w;
    c.From.Bottom = c.From.Top + h;
    c.To = Rect(coord(c.DestW), coord(c.DestH), 0, 0);
    const bool stretch = rng() % 4 == 0;
    // Without a stretch the destination keeps the source width w; a stretch draws a new width of
    // 0..59.
    c.To.Right = c.To.Left + (stretch ? static_cast<std::int32_t>(rng() % 60) : w);
    // The height may change alone, a vertical-only stretch, in one case in four.
    c.To.Bottom = c.To.Top + (stretch || rng() % 4 == 0 ? static_cast<std::int32_t>(rng() % 10) : h);
    // Swapped edges give a mirrored destination with negative width or height.
    if (rng() % 5 == 0)
        std::swap(c.To.Left, c.To.Right);
    if (rng() % 5 == 0)
        std::swap(c.To.Top, c.To.Bottom);
    c.Rop = Rops[rng() % std::size(Rops)];
    c.SourceBk = rng() % 2 ? clWhite : rng() & 0xFFFFFF;
    c.DestBk = rng() % 2 ? clWhite : rng() & 0xFFFFFF;
    c.DestText = rng() % 2 ? clBlack : rng() & 0xFFFFFF;
    c.Clip = rng() % 4 == 0;
    // The corners are drawn independently, so the clip rectangle may be inverted or empty.
    c.ClipRect = Rect(coord(c.DestW), coord(c.DestH), coord(c.DestW), coord(c.DestH));
    return c;
}

// Runs one case on fresh bitmaps built from Seed; returns the destination.
void RunCase(const BlitCase& c, std::uint32_t seed, bool fast, TBitmap& dest)
{
    // Both runs of a case seed from the same value, so source and destination start identical.
    std::mt19937 rng(seed);
    TBitmap source(c.SourceW, c.SourceH, c.SourceFormat);
    dest.SetPixelFormat(c.DestFormat);
    dest.SetSize(0, 0);
    dest.SetSize(c.DestW, c.DestH);
    // Non-1-bit paletted destinations need a palette, otherwise Randomise leaves it alone.
    if (c.DestFormat != pf1bit && IsPaletted(c.DestFormat))
        dest.SetPalette(TPalette::Default(c.DestFormat));
    Randomise(source, rng);
    Randomise(dest, rng);
    SetBkColor(source.Canvas().Handle(), c.SourceBk);
    SetBkColor(dest.Canvas().Handle(), c.DestBk);
    SetTextColor(dest.Canvas().Handle(), c.DestText);
    // A null region clears any clip on the destination.
    HRGN rgn = c.Clip ? CreateRectRgn(c.ClipRect.Left, c.ClipRect.Top, c.ClipRect.Right, c.ClipRect.Bottom) : nullptr;
    SelectClipRgn(dest.Canvas().Handle(), rgn);
    DeleteObject(rgn);
    SetBlitFastPathsEnabled(fast);
    // Only on the fast run and only for odd seeds, so both the plain and the true-colour reading
    // of a paletted source are covered; the general run stays the reference.
    if (fast && seed % 2) {
        // Two reads without a change let a paletted source be read as true
        // colour by the copy that follows.
        TBitmap scratch(c.SourceW, c.SourceH);
        for (int i = 0; i < 2; ++i)
            BitBlt(scratch.Canvas().Handle(), 0, 0, c.SourceW, c.SourceH, source.Canvas().Handle(), 0, 0, SRCCOPY);
    }
    StretchBltRect(dest.Canvas().Handle(), c.To, source.Canvas().Handle(), c.From, c.Rop);
    // Restored so that later cases and tests start with fast paths on.
    SetBlitFastPathsEnabled(true);
}

// FNV-1a style step over whole pixel values in row order, with the 64-bit FNV prime; the offset
// basis is set in the test.
std::uint64_t Fold(std::uint64_t sum, const TBitmap& bmp)
{
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            sum = (sum ^ bmp.Pixel(x, y)) * 0x100000001B3ull;
    return sum;
}

} // namespace

// Thousands of random copies, fast paths on and off, folded into one checksum
// each. On a difference the first case that differs is named with its first
// bad pixel; KOLVANE_BLIT_CASE=N replays case N and prints it.
TEST(BlitterTest, FastPathsGiveWhatTheGeneralPathGives)
{
    constexpr int Cases = 4000;
    const char* replay = std::getenv("KOLVANE_BLIT_CASE");
    // Any value atoi reads as 0, including text, replays case 0.
    const int only = replay ? std::atoi(replay) : -1;
    std::mt19937 caseRng(20261217);
    std::uint64_t fastSum = 14695981039346656037ull, generalSum = fastSum;
    bool reported = false;
    for (int n = 0; n < Cases; ++n) {
        const BlitCase c = MakeCase(caseRng);
        // The seed comes from the same generator right after the case, so any change to the draws
        // in MakeCase renumbers every later case.
        const std::uint32_t seed = caseRng();
        // Skipped cases are still drawn, so case N keeps its content and seed when replayed.
        if (only >= 0 && n != only)
            continue;
        TBitmap fast, general;
        RunCase(c, seed, true, fast);
        RunCase(c, seed, false, general);
        fastSum = Fold(fastSum, fast);
        generalSum = Fold(generalSum, general);
        if (only >= 0)
            std::printf("case %d: %s\n", n, c.Describe().c_str());
        // Only the first differing pixel of the whole run is reported; the checksums still cover
        // every case.
        if (!reported)
            for (int y = 0; y < fast.Height() && !reported; ++y)
                for (int x = 0; x < fast.Width() && !reported; ++x)
                    if (fast.Pixel(x, y) != general.Pixel(x, y)) {
                        ADD_FAILURE() << "case " << n << ": " << c.Describe() << " first difference at (" << x
                                      << ", " << y << "): fast " << std::hex << fast.Pixel(x, y) << " general "
                                      << general.Pixel(x, y);
                        reported = true;
                    }
    }
    // In replay mode both sums cover the replayed case only.
    EXPECT_EQ(fastSum, generalSum);
}

namespace {

// Copies Source onto a fresh 32-bit bitmap three times, so that the last
// copies read the true-colour form of a paletted source.
TColor CopiedPixel(TBitmap& source, int x)
{
    TBitmap dest(source.Width(), 1);
    // The source is read more than twice, so the last copy reads through its true-colour form.
    for (int i = 0; i < 3; ++i)
        BitBlt(dest.Canvas().Handle(), 0, 0, source.Width(), 1, source.Canvas().Handle(), 0, 0, SRCCOPY);
    return dest.Pixel(x, 0);
}

} // namespace

// Every kind of change to a paletted source shows in the copies after it.
TEST(BlitterTest, ChangesToAPalettedSourceReachLaterCopies)
{
    TBitmap source(3, 1, pf8bit);
    source.SetPixel(1, 0, clRed);
    EXPECT_EQ(CopiedPixel(source, 1), clRed);
    // From here on a true-colour form exists, so each step checks that an edit reaches it.
    ASSERT_NE(source.TrueColourPixels(), nullptr);

    source.SetPixel(1, 0, clLime);
    EXPECT_EQ(CopiedPixel(source, 1), clLime);

    // A direct write through the mutable row pointer, with no pixel setter involved.
    source.ScanLine(0)[1] = static_cast<std::uint8_t>(source.Palette()->NearestIndex(clBlue));
    EXPECT_EQ(CopiedPixel(source, 1), clBlue);

    TPalette p = *source.Palette();
    // The index is read through a const reference, so only the SetPalette call stands between the
    // two copies.
    const TBitmap& readOnly = source;
    p.SetEntry(readOnly.ScanLine(0)[1], clYellow);
    source.SetPalette(p);
    EXPECT_EQ(CopiedPixel(source, 1), clYellow);

    source.Canvas().Brush().SetColor(clAqua);
    source.Canvas().FillRect(Rect(0, 0, 3, 1));
    EXPECT_EQ(CopiedPixel(source, 1), clAqua);

    TBitmap stamp(1, 1);
    stamp.SetPixel(0, 0, clFuchsia);
    BitBlt(source.Canvas().Handle(), 1, 0, 1, 1, stamp.Canvas().Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(CopiedPixel(source, 1), clFuchsia);

    // The pixel added by widening is expected to show palette entry 0.
    source.SetWidth(4);
    EXPECT_EQ(CopiedPixel(source, 3), source.Palette()->Entry(0));

    TBitmap other(4, 1, pf8bit);
    other.SetPixel(1, 0, clWhite);
    // Assign replaces pixels and palette; the copy must show the new content, not the old form.
    source.Assign(other);
    EXPECT_EQ(CopiedPixel(source, 1), clWhite);
}
