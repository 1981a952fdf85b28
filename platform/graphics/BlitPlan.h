#pragma once

#include <cstdint>

#include "platform/graphics/Rect.h"

// Where a block copy lands after clipping, and which source pixel feeds each
// destination pixel. Destination column x takes source column
//   SourceX + floor(k * SourceW / DestW), k = x - DestX (or DestW - 1 minus
// that when mirrored), and likewise for rows. All edges are 64-bit so that no
// rectangle, however large or reversed, overflows.
struct TBlitAxis {
    std::int64_t DestStart = 0;   // left (top) of the normalised destination
    std::int64_t DestLength = 0;  // width (height), >= 0
    std::int64_t SourceStart = 0;
    std::int64_t SourceLength = 0;
    bool Mirror = false;
    // The visible destination span, [VisibleBegin, VisibleEnd), inside the
    // destination surface, its clip and the part whose source lies inside the
    // source surface.
    std::int32_t VisibleBegin = 0;
    std::int32_t VisibleEnd = 0;

    bool Stretched() const { return SourceLength != DestLength; }
    // The source coordinate for destination coordinate D (inside the span).
    std::int32_t SourceAt(std::int32_t d) const;
};

struct TBlitPlan {
    TBlitAxis X;
    TBlitAxis Y;
    bool Empty() const { return X.VisibleBegin >= X.VisibleEnd || Y.VisibleBegin >= Y.VisibleEnd; }
};

// DestLimit is the destination surface intersected with its clip. With
// UsesSource false the source rectangle is ignored.
TBlitPlan MakeBlitPlan(const TRect& destRect, const TRect& destLimit, const TRect& sourceRect,
                       std::int32_t sourceWidth, std::int32_t sourceHeight, bool usesSource);
