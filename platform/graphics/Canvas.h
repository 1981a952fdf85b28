#pragma once

#include <cstdint>

#include "platform/classes/Persistent.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/RasterOp.h"
#include "platform/graphics/Rect.h"

class TBitmap;
class TGraphic;

// Drawing onto one surface through its device context. A surface is any
// TBitmap: a bitmap's own canvas, or a form's canvas over the 32-bit bitmap
// that holds the form's client area.
class TCanvas : public TPersistent {
public:
    KV_CLASS_NAME(TCanvas)

    explicit TCanvas(TBitmap& surface);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() { return &dc_; }
    TBitmap& Surface() const { return *surface_; }

    // The raster operation of CopyRect; SRCCOPY at first.
    std::uint32_t CopyMode() const { return copyMode_; }
    void SetCopyMode(std::uint32_t mode) { copyMode_ = mode; }

    TBrush& Brush() { return brush_; }

    // The clip box of the context, in surface coordinates.
    TRect ClipRect();

    // Stretches SourceRect of Source onto Dest with CopyMode.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    // A plain copy of Graphic at (X, Y), converted to this surface's format
    // and palette colour by colour.
    void Draw(int x, int y, const TGraphic& graphic);
    // Fills Rect with the brush colour, within the clip.
    void FillRect(const TRect& rect);

    // clInvalid outside the surface; writes outside the surface or the clip
    // are ignored.
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

private:
    TBitmap* surface_;
    TDeviceContext dc_;
    std::uint32_t copyMode_ = SRCCOPY;
    TBrush brush_;
};
