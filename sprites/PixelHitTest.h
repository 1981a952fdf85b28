#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Rect.h"

// Whether two monochrome masks (1 transparent, 0 opaque) share an opaque
// pixel, each read from an area of the same size at its own origin. The two
// parts are combined in a monochrome work bitmap whose width is the area's
// rounded up to 16, each part stretched over it alike. The work bitmap is
// kept for the next test and grows only when an area is larger than any
// before, so repeated tests allocate nothing.
class TPixelHitTest {
public:
    // Width rounded up to a multiple of 16.
    static int WorkWidth(int width) { return (width + 15) / 16 * 16; }

    // True when a pixel of the Width x Height area is 0 in both masks. An
    // empty area meets nothing.
    bool Meet(TBitmap& maskA, TPoint originA, TBitmap& maskB, TPoint originB, int width, int height);

    // The part of the work bitmap the last test used: (0, 0, WorkWidth, H).
    const TRect& WorkArea() const { return area_; }

private:
    bool AnyPixelSet() const;

    TBitmap work_{0, 0, pf1bit};
    TRect area_{};
};
