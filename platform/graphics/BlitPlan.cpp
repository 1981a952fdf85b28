/*
 * Builds a clipped block-copy plan one axis at a time. MakeAxis turns each reversed pair of edges
 * into a start and a length, counting each reversal as a flip. It then narrows the destination
 * span to the offsets whose source lies inside the source surface, and to the destination limit.
 * SourceAt later maps a destination coordinate in that span back to its source with the same floor
 * formula, so the two must stay in step.
 */
#include "platform/graphics/BlitPlan.h"

#include <algorithm>

namespace {

// 128-bit arithmetic keeps products of two 64-bit lengths exact.
__extension__ typedef __int128 Int128;

// Ceiling of A / B for B > 0.
Int128 CeilDiv(Int128 a, Int128 b)
{
    const Int128 q = a / b;
    // Division truncates toward zero, which for a negative A is already the ceiling, so only a
    // positive remainder rounds up.
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

TBlitAxis MakeAxis(std::int32_t d0, std::int32_t d1, std::int32_t limit0, std::int32_t limit1,
                   std::int32_t s0, std::int32_t s1, std::int32_t sourceSize, bool usesSource)
{
    TBlitAxis a;
    bool mirror = false;
    std::int64_t dl = d0, dr = d1;
    if (dl > dr) {
        std::swap(dl, dr);
        mirror = true;
    }
    std::int64_t sl = s0, sr = s1;
    if (usesSource && sl > sr) {
        std::swap(sl, sr);
        // Reversing the source as well as the destination cancels out: two flips give an
        // unmirrored copy.
        mirror = !mirror;
    }
    a.DestStart = dl;
    a.DestLength = dr - dl;
    a.SourceStart = usesSource ? sl : 0;
    a.SourceLength = usesSource ? sr - sl : a.DestLength;
    a.Mirror = mirror;

    // Range of k (offset into the unmirrored destination) that is drawn.
    Int128 kLo = 0;
    Int128 kHi = a.DestLength;
    if (usesSource) {
        if (a.SourceLength == 0) {
            // An empty source span draws nothing.
            kHi = 0;
        } else {
            // floor(k * sw / dw) must lie in [-SourceStart, sourceSize - SourceStart).
            const Int128 sw = a.SourceLength;
            const Int128 dw = a.DestLength;
            const Int128 lowest = -Int128{a.SourceStart};
            const Int128 beyond = Int128{sourceSize} - a.SourceStart;
            // Example: with SourceStart -5, both lengths 10 and a 3-pixel source, kLo = 5 and kHi
            // = min(10, 8), so offsets 5 to 7 reach source columns 0 to 2.
            if (lowest > 0)
                kLo = std::max(kLo, CeilDiv(lowest * dw, sw));
            if (beyond <= 0)
                kHi = 0;
            else
                kHi = std::min(kHi, CeilDiv(beyond * dw, sw));
        }
    }
    Int128 begin, end;
    if (!mirror) {
        begin = dl + kLo;
        end = dl + kHi;
    } else {
        // When mirrored, offset k lands at dr - 1 - k, so the drawn range [kLo, kHi) becomes
        // destination [dr - kHi, dr - kLo).
        begin = dr - kHi;
        end = dr - kLo;
    }
    begin = std::max<Int128>(begin, limit0);
    end = std::min<Int128>(end, limit1);
    if (end <= begin) {
        a.VisibleBegin = a.VisibleEnd = 0;
    } else {
        // Here both ends lie within the int32 limits, so these casts cannot overflow.
        a.VisibleBegin = static_cast<std::int32_t>(begin);
        a.VisibleEnd = static_cast<std::int32_t>(end);
    }
    return a;
}

} // namespace

std::int32_t TBlitAxis::SourceAt(std::int32_t d) const
{
    std::int64_t k = d - DestStart;
    if (Mirror)
        k = DestLength - 1 - k;
    if (!Stretched())
        return static_cast<std::int32_t>(SourceStart + k);
    // Example: a source length of 4 over a destination length of 8 maps k = 5 to 5 * 4 / 8 = 2.
    const Int128 offset = Int128{k} * SourceLength / DestLength;
    return static_cast<std::int32_t>(SourceStart + offset);
}

TBlitPlan MakeBlitPlan(const TRect& destRect, const TRect& destLimit, const TRect& sourceRect,
                       std::int32_t sourceWidth, std::int32_t sourceHeight, bool usesSource)
{
    TBlitPlan plan;
    plan.X = MakeAxis(destRect.Left, destRect.Right, destLimit.Left, destLimit.Right, sourceRect.Left,
                      sourceRect.Right, sourceWidth, usesSource);
    plan.Y = MakeAxis(destRect.Top, destRect.Bottom, destLimit.Top, destLimit.Bottom, sourceRect.Top,
                      sourceRect.Bottom, sourceHeight, usesSource);
    return plan;
}
