#pragma once

#include "platform/graphics/Rect.h"

// A rectangular clip region. A device context keeps its own copy of a region
// selected into it, so the region object can be deleted right after.
class TRegion {
public:
    explicit TRegion(const TRect& bounds) : bounds_(bounds) {}
    const TRect& Bounds() const { return bounds_; }

private:
    TRect bounds_;
};

using HRGN = TRegion*;
