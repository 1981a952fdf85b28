#pragma once

#include <cstdint>

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Covers Left <= x < Right and Top <= y < Bottom; empty when Right <= Left or
// Bottom <= Top. Width and Height are 64-bit so that no edge values overflow.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int64_t Width() const { return std::int64_t{Right} - Left; }
    std::int64_t Height() const { return std::int64_t{Bottom} - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// Right and Bottom saturate at the 32-bit limits instead of wrapping.
TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
TPoint Point(std::int32_t x, std::int32_t y);

bool IsRectEmpty(const TRect& r);
bool EqualRect(const TRect& a, const TRect& b);
bool PtInRect(const TRect& r, const TPoint& p);
// Dest := the common part of A and B; an empty result is (0, 0, 0, 0) and
// returns false.
bool IntersectRect(TRect& dest, const TRect& a, const TRect& b);
// Dest := the smallest rectangle containing A and B; an empty operand does not
// count. Both empty gives (0, 0, 0, 0) and returns false.
bool UnionRect(TRect& dest, const TRect& a, const TRect& b);
// Moves R; an edge that would pass a 32-bit limit stops there and the call
// returns false.
bool OffsetRect(TRect& r, std::int32_t dx, std::int32_t dy);
