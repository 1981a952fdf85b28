#pragma once

#include <cstdint>

#include "platform/classes/Persistent.h"

// Where and how large a sprite box shows a sprite under pseudo-3D.
struct TProjection {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double Scale = 1.0;
};

// The pseudo-3D settings of a sprite box: a vanishing point (XDis, YDis), a
// depth offset ZDis and a distance factor DiaF, the depth ZDis + Z at which
// a sprite keeps its size. All five are stored with the form, always.
class TThreeD : public TPersistent {
public:
    KV_CLASS_NAME(TThreeD)
    KV_PUBLISHED

    bool Enabled = false;
    std::int32_t XDis = 0;
    std::int32_t YDis = 0;
    std::int32_t ZDis = 0;
    std::int32_t DiaF = 0;

    // PX = XDis + ((X - XDis) * DiaF) div (ZDis + Z), likewise PY, in 32-bit
    // arithmetic that wraps instead of overflowing; Scale = DiaF / (ZDis + Z)
    // rounded to 40 significant bits, halves away from zero. A depth with
    // ZDis + Z = 0 lies in the eye's plane: it projects onto the vanishing
    // point with Scale 0, so the sprite there is drawn as nothing.
    TProjection Project(std::int32_t x, std::int32_t y, std::int32_t z) const;

    // The kept precision of the scale.
    static double RoundTo40Bits(std::int64_t numerator, std::int64_t denominator);
};

// Round(Scale * Size): the nearest integer, halves to the even neighbour,
// held to the 32-bit range.
std::int32_t ScaledSize(double scale, std::int32_t size);
