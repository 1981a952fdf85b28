#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/Rect.h"

class TBitmap;

// The drawing state of one surface: background and text colour for the
// conversions between colour and monochrome, a clip rectangle in the
// surface's pixel coordinates, and the selected palette.
class TDeviceContext {
public:
    explicit TDeviceContext(TBitmap& target) : target_(&target) {}
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    TBitmap& Target() const { return *target_; }

    TColor BkColor() const { return bkColor_; }
    TColor TextColor() const { return textColor_; }
    void SetBkColor(TColor c) { bkColor_ = c; }
    void SetTextColor(TColor c) { textColor_ = c; }

    bool HasClip() const { return hasClip_; }
    const TRect& Clip() const { return clip_; }
    void SetClip(const TRect& clip)
    {
        clip_ = clip;
        hasClip_ = true;
    }
    void ClearClip()
    {
        clip_ = TRect{};
        hasClip_ = false;
    }

    HPALETTE Palette() const { return palette_; }
    void SetPalette(HPALETTE p) { palette_ = p; }

private:
    TBitmap* target_;
    TColor bkColor_ = clWhite;
    TColor textColor_ = clBlack;
    bool hasClip_ = false;
    TRect clip_{};
    HPALETTE palette_ = nullptr;
};

using HDC = TDeviceContext*;
