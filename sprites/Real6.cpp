#include "sprites/Real6.h"

#include <cmath>

namespace {
constexpr int kBias = 129;
constexpr int kFractionBits = 39;
} // namespace

Real6 Real6::FromDouble(double value)
{
    if (std::isnan(value) || std::isinf(value))
        throw EOverflow();
    if (value == 0.0)
        return Real6();

    const bool negative = std::signbit(value);
    int exp2 = 0;
    // frexp gives |value| = m * 2^exp2 with 0.5 <= m < 1; scale m to a 40-bit
    // integer mantissa and round the rest away, halves away from zero.
    const double m = std::frexp(std::fabs(value), &exp2);
    // m lies in [0.5, 1), so scaled lies in [2^39, 2^40).
    const double scaled = std::ldexp(m, kFractionBits + 1);
    auto mantissa = static_cast<std::uint64_t>(std::floor(scaled));
    if (scaled - static_cast<double>(mantissa) >= 0.5)
        ++mantissa;
    // For 1.0, frexp gives m = 0.5 and exp2 = 1, so exponent = 129 and mantissa = 2^39, fraction
    // 0: the bytes are 129 then five zeros.
    int exponent = exp2 - 1 + kBias;
    // Rounding up a mantissa just below 2^40 reaches 2^40 itself; halving it to 2^39 and raising
    // the exponent keeps the 40-bit form.
    if (mantissa >> (kFractionBits + 1)) {
        mantissa >>= 1;
        ++exponent;
    }
    // There are no subnormal forms, so anything below the smallest exponent becomes zero.
    if (exponent < 1)
        return Real6();
    if (exponent > 255)
        throw EOverflow();

    const std::uint64_t fraction = mantissa & ((std::uint64_t{1} << kFractionBits) - 1);
    const auto high = static_cast<std::uint32_t>(fraction >> 8) | (negative ? 0x80000000u : 0u);
    return Real6({static_cast<std::uint8_t>(exponent), static_cast<std::uint8_t>(fraction & 0xFF),
                  static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(high >> 8),
                  static_cast<std::uint8_t>(high >> 16), static_cast<std::uint8_t>(high >> 24)});
}

double Real6::ToDouble() const
{
    const int exponent = bytes_[0];
    if (exponent == 0)
        return 0.0;
    const std::uint32_t high = static_cast<std::uint32_t>(bytes_[2]) | (static_cast<std::uint32_t>(bytes_[3]) << 8) |
                               (static_cast<std::uint32_t>(bytes_[4]) << 16) |
                               (static_cast<std::uint32_t>(bytes_[5]) << 24);
    const std::uint64_t fraction = (static_cast<std::uint64_t>(high & 0x7FFFFFFFu) << 8) | bytes_[1];
    const double magnitude =
        std::ldexp(static_cast<double>((std::uint64_t{1} << kFractionBits) | fraction), exponent - kBias - kFractionBits);
    return (high & 0x80000000u) ? -magnitude : magnitude;
}
