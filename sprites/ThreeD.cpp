/*
 * Implements the pseudo-3D projection and the scaling of sizes that the sprite box uses. Project
 * moves a point towards the vanishing point in 32-bit integer arithmetic that wraps, and takes its
 * scale from RoundTo40Bits, which rounds the exact quotient only once. ScaledSize then turns that
 * scale and a size in pixels into a drawn size. The Wrap helpers compute through unsigned types,
 * where overflow is defined, so extreme settings give wrapped values rather than undefined
 * behaviour. PublishedList exposes the five settings to form storage.
 */
#include "sprites/ThreeD.h"

#include <cmath>
#include <limits>

#include "platform/classes/PropertyList.h"

namespace {
// The __extension__ keyword keeps pedantic builds from warning about the non-standard 128-bit
// type.
__extension__ typedef unsigned __int128 UInt128;

// Sums, differences and products are taken modulo 2^32 in unsigned arithmetic and then read back
// as signed.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t WrapMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Truncating division; the one quotient that does not fit (the smallest
// value divided by -1) wraps to itself. D is not 0.
std::int32_t WrapDiv(std::int32_t n, std::int32_t d)
{
    // A plain n / d with n the smallest int32 and d -1 would overflow, so negation by wrapping
    // subtraction takes its place.
    if (d == -1)
        return WrapSub(0, n);
    return n / d;
}
} // namespace

const TPropertyList& TThreeD::PublishedList()
{
    // Built once on first use. It extends the inherited list, and each property reads and writes
    // the same data member.
    static const TPropertyList list(TPersistent::PublishedList(), {
        TPropInfo::Boolean<TThreeD>("Enabled", &TThreeD::Enabled, &TThreeD::Enabled),
        TPropInfo::Integer<TThreeD>("XDis", &TThreeD::XDis, &TThreeD::XDis),
        TPropInfo::Integer<TThreeD>("YDis", &TThreeD::YDis, &TThreeD::YDis),
        TPropInfo::Integer<TThreeD>("ZDis", &TThreeD::ZDis, &TThreeD::ZDis),
        TPropInfo::Integer<TThreeD>("DiaF", &TThreeD::DiaF, &TThreeD::DiaF),
    });
    return list;
}

TProjection TThreeD::Project(std::int32_t x, std::int32_t y, std::int32_t z) const
{
    const std::int32_t d = WrapAdd(ZDis, z);
    // The depth lies in the eye's plane, so there is no division: the point is the vanishing point
    // and the scale is 0.
    if (d == 0)
        return {XDis, YDis, 0.0};
    TProjection p;
    // Worked example: XDis 100, DiaF 200, ZDis 100, z 300 give d 400; x 300 gives 100 + (200 *
    // 200) div 400 = 200.
    p.X = WrapAdd(XDis, WrapDiv(WrapMul(WrapSub(x, XDis), DiaF), d));
    p.Y = WrapAdd(YDis, WrapDiv(WrapMul(WrapSub(y, YDis), DiaF), d));
    // The arguments widen to 64 bits, so negating the smallest int32 inside RoundTo40Bits cannot
    // overflow. A DiaF of 0 gives scale 0.
    p.Scale = RoundTo40Bits(DiaF, d);
    return p;
}

double TThreeD::RoundTo40Bits(std::int64_t numerator, std::int64_t denominator)
{
    // A zero numerator, or a zero denominator, gives 0.0 instead of a division.
    if (numerator == 0 || denominator == 0)
        return 0.0;
    const bool negative = (numerator < 0) != (denominator < 0);
    const UInt128 n = static_cast<UInt128>(numerator < 0 ? -numerator : numerator);
    const UInt128 d = static_cast<UInt128>(denominator < 0 ? -denominator : denominator);
    // Find Shift with 2^39 <= n * 2^Shift / d < 2^40, then round the quotient
    // on the exact remainder: no intermediate rounding can creep in.
    int shift = 0;
    const UInt128 low = UInt128{1} << 39;
    const UInt128 high = UInt128{1} << 40;
    UInt128 scaledN = n;
    UInt128 scaledD = d;
    // The divisor is doubled rather than the numerator halved, so no bits of n are lost. With |n|
    // at most 2^63 the shifts stay within 128 bits.
    while (scaledN / scaledD >= high) {
        scaledD <<= 1;
        --shift;
    }
    while (scaledN / scaledD < low) {
        scaledN <<= 1;
        ++shift;
    }
    UInt128 q = scaledN / scaledD;
    const UInt128 rem = scaledN - q * scaledD;
    // Worked example: 1 / 3 reaches shift 41, where q is 733007751850 with remainder 2. Since 2 *
    // 2 >= 3, q becomes 733007751851. Halves therefore round up in magnitude, which is away from
    // zero once the sign is applied.
    if (2 * rem >= scaledD)
        ++q;
    // q has at most 41 bits, so the conversion to double is exact and ldexp only moves the
    // exponent.
    const double magnitude = std::ldexp(static_cast<double>(q), -shift);
    return negative ? -magnitude : magnitude;
}

std::int32_t ScaledSize(double scale, std::int32_t size)
{
    // Under the default rounding mode, 0.5 * 5 = 2.5 gives 2 and 0.5 * 7 = 3.5 gives 4.
    const double v = std::nearbyint(scale * size);
    // Written as a negated comparison so that a NaN product also fails it and yields the minimum.
    if (!(v >= std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
