/*
 * Draws onto one TBitmap through a device context built over that same bitmap. Clipping comes from
 * the context, CopyRect blits through StretchBltRect with the copy mode, and fills and pixel
 * writes go straight into the surface.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphic.h"

TCanvas::TCanvas(TBitmap& surface) : surface_(&surface), dc_(surface) {}

TRect TCanvas::ClipRect()
{
    TRect r;
    GetClipBox(&dc_, &r);
    return r;
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    StretchBltRect(&dc_, dest, source.Handle(), sourceRect, copyMode_);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic)
{
    graphic.Draw(*this, x, y);
}

void TCanvas::FillRect(const TRect& rect)
{
    TRect area;
    // ClipRect is already bounded by the surface, so the loops stay inside it.
    if (!IntersectRect(area, rect, ClipRect()))
        return;
    TBitmap& s = *surface_;
    // A 32-bit surface is filled a row at a time with a pixel converted once; other formats fall
    // back to SetPixel.
    if (s.PixelFormat() == pf32bit) {
        const std::uint32_t px = ColorToPixel32(ColorToRGB(brush_.Color()));
        for (int y = area.Top; y < area.Bottom; ++y)
            std::fill(s.ScanLine32(y) + area.Left, s.ScanLine32(y) + area.Right, px);
        return;
    }
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            s.SetPixel(x, y, brush_.Color());
}

TColor TCanvas::Pixels(int x, int y) const
{
    return surface_->Pixel(x, y);
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    // Only the clip is checked here.
    if (dc_.HasClip() && !PtInRect(dc_.Clip(), Point(x, y)))
        return;
    surface_->SetPixel(x, y, color);
}
