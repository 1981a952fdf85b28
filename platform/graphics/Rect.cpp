/*
 * Rectangle helpers over half-open edges. Only Bounds and OffsetRect add to an edge, so only they
 * go through SaturatedAdd to clamp at the 32-bit limits. IntersectRect and UnionRect treat an
 * empty rectangle as absent and turn an empty result into all zeros.
 */
#include "platform/graphics/Rect.h"

#include <algorithm>
#include <limits>

namespace {

bool SaturatedAdd(std::int32_t a, std::int32_t b, std::int32_t& out)
{
    // The sum is taken in 64 bits so it cannot wrap, and the result is true only when no clamping
    // happened; e.g. INT32_MAX + 1 stores INT32_MAX and gives false.
    const std::int64_t sum = std::int64_t{a} + b;
    const std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    const std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    out = static_cast<std::int32_t>(std::clamp(sum, lo, hi));
    return sum == out;
}

} // namespace

TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    return TRect{left, top, right, bottom};
}

TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    TRect r{left, top, 0, 0};
    SaturatedAdd(left, width, r.Right);
    SaturatedAdd(top, height, r.Bottom);
    return r;
}

TPoint Point(std::int32_t x, std::int32_t y)
{
    return TPoint{x, y};
}

bool IsRectEmpty(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool EqualRect(const TRect& a, const TRect& b)
{
    return a == b;
}

bool PtInRect(const TRect& r, const TPoint& p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

bool IntersectRect(TRect& dest, const TRect& a, const TRect& b)
{
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    if (IsRectEmpty(r)) {
        dest = TRect{};
        return false;
    }
    dest = r;
    return true;
}

bool UnionRect(TRect& dest, const TRect& a, const TRect& b)
{
    const bool aEmpty = IsRectEmpty(a);
    const bool bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        dest = TRect{};
        return false;
    }
    if (aEmpty) {
        dest = b;
    } else if (bEmpty) {
        dest = a;
    } else {
        dest = TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                     std::max(a.Bottom, b.Bottom)};
    }
    return true;
}

bool OffsetRect(TRect& r, std::int32_t dx, std::int32_t dy)
{
    // Each call stands before && so that all four edges move even after one has clamped; e.g.
    // Right = 2147483600 with dx = 100 stops Right at INT32_MAX and returns false, while Left
    // still moves by 100.
    bool exact = SaturatedAdd(r.Left, dx, r.Left);
    exact = SaturatedAdd(r.Right, dx, r.Right) && exact;
    exact = SaturatedAdd(r.Top, dy, r.Top) && exact;
    exact = SaturatedAdd(r.Bottom, dy, r.Bottom) && exact;
    return exact;
}
