/*
 * Exercises TCanvas over bitmaps. It covers CopyRect stretching and mirroring under the current
 * copy mode, and Draw as a plain colour copy that ignores the copy mode and the context colours.
 * It also covers FillRect, pixel access and drawing, all limited by the clip region and the
 * surface edges. Clip regions are selected on the canvas handle and deleted at once, and the clip
 * still applies afterwards.
 */
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Gdi.h"
#include "PixelAssert.h"

namespace {

constexpr TColor A = 0x0F3C5A, B = 0x33CC99, o = 0x707070;

} // namespace

TEST(CanvasTest, CopyRectStretchesWithTheCopyMode)
{
    TBitmap source(2, 1), dest(4, 1);
    Fill(source, {{A, B}});
    Fill(dest, {{o, o, o, o}});
    TCanvas& canvas = dest.Canvas();
    EXPECT_EQ(canvas.CopyMode(), SRCCOPY);
    canvas.SetCopyMode(SRCAND);
    // Two source pixels stretched to four columns: each repeats twice and is ANDed with o.
    canvas.CopyRect(Rect(0, 0, 4, 1), source.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_TRUE(HasPixels(dest, {{A & o, A & o, B & o, B & o}}));
    canvas.SetCopyMode(SRCCOPY);
    // Right below left mirrors the copy: columns 1 and 2 get B then A, and the other columns keep
    // their earlier result.
    canvas.CopyRect(Rect(3, 0, 1, 1), source.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_TRUE(HasPixels(dest, {{A & o, B, A, B & o}}));
}

TEST(CanvasTest, DrawIsAPlainCopyConvertingColourByColour)
{
    TPalette p;
    p.SetEntry(0, clRed);
    p.SetEntry(1, clBlue);
    TBitmap twoColour(2, 1, pf1bit);
    twoColour.SetPalette(p);
    // 0x40 is 01000000: the leftmost pixel is bit 7 (entry 0) and the next is bit 6 (entry 1).
    twoColour.ScanLine(0)[0] = 0x40; // entries 0, 1
    TBitmap surface(3, 1);
    Fill(surface, {{o, o, o}});
    TCanvas& canvas = surface.Canvas();
    canvas.SetCopyMode(SRCPAINT);
    // The background and text colours play no part in Draw.
    SetBkColor(canvas.Handle(), A);
    SetTextColor(canvas.Handle(), B);
    canvas.Draw(1, 0, twoColour);
    // The one-bit source comes out in its palette colours, not ORed with o as SRCPAINT would give.
    EXPECT_TRUE(HasPixels(surface, {{o, clRed, clBlue}}));

    TBitmap paletted(3, 1, pf8bit);
    TPalette q;
    q.SetEntry(0, clBlack);
    q.SetEntry(1, RGB(250, 0, 0));
    q.SetEntry(2, clWhite);
    paletted.SetPalette(q);
    // Drawn at -1, so the surface's red pixel lands at 0 and matches entry 1. Its blue pixel lands
    // at 1 and is nearest to black, entry 0. Pixel 2 keeps its initial 0.
    paletted.Canvas().Draw(-1, 0, surface);
    EXPECT_EQ(paletted.ScanLine(0)[0], 1);
    EXPECT_EQ(paletted.ScanLine(0)[1], 0);
    EXPECT_EQ(paletted.ScanLine(0)[2], 0) << "not drawn";
    EXPECT_EQ(*paletted.Palette(), q);
}

TEST(CanvasTest, DrawRespectsTheClip)
{
    TBitmap source(3, 1), surface(3, 1);
    Fill(source, {{A, A, A}});
    HRGN rgn = CreateRectRgn(1, 0, 2, 1);
    SelectClipRgn(surface.Canvas().Handle(), rgn);
    DeleteObject(rgn);
    surface.Canvas().Draw(0, 0, source);
    EXPECT_TRUE(HasPixels(surface, {{clBlack, A, clBlack}}));
    EXPECT_EQ(surface.Canvas().ClipRect(), Rect(1, 0, 2, 1));
}

TEST(CanvasTest, FillRectUsesTheBrushWithinClipAndSurface)
{
    TBitmap surface(3, 2), paletted(2, 1, pf4bit);
    surface.Canvas().Brush().SetColor(A);
    // Clipped to the surface: only row 1, columns 0 and 1, get the brush.
    surface.Canvas().FillRect(Rect(-5, 1, 2, 9));
    EXPECT_TRUE(HasPixels(surface, {{clBlack, clBlack, clBlack}, {A, A, clBlack}}));
    paletted.Canvas().Brush().SetColor(clBtnFace);
    paletted.Canvas().FillRect(Rect(1, 0, 2, 1));
    // clBtnFace resolves to silver, as ColorToRGB maps it.
    EXPECT_TRUE(HasPixels(paletted, {{clBlack, clSilver}}));
}

TEST(CanvasTest, PixelsReadAndWriteWithinClip)
{
    TBitmap surface(2, 1);
    TCanvas& canvas = surface.Canvas();
    canvas.SetPixels(0, 0, A);
    EXPECT_EQ(canvas.Pixels(0, 0), A);
    EXPECT_EQ(canvas.Pixels(2, 0), clInvalid);
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    SelectClipRgn(canvas.Handle(), rgn);
    DeleteObject(rgn);
    // A write outside the clip is dropped, so the pixel stays black.
    canvas.SetPixels(1, 0, B);
    EXPECT_EQ(canvas.Pixels(1, 0), clBlack);
}

TEST(CanvasTest, CanvasOverAnOwnedSurface)
{
    TBitmap formSurface(4, 4);
    TCanvas canvas(formSurface);
    EXPECT_EQ(&canvas.Handle()->Target(), &formSurface);
    canvas.Brush().SetColor(B);
    canvas.FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(formSurface.Pixel(3, 3), B);
}
