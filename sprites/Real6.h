#pragma once

#include <array>
#include <cstdint>

#include "platform/classes/Exceptions.h"

KV_DECLARE_EXCEPTION(EOverflow, Exception, "Floating point overflow")

// The 6-byte real of stored step times: byte 0 is the exponent biased by 129
// (0 means zero whatever follows), byte 1 the low 8 bits of a 39-bit fraction,
// bytes 2..5 a little-endian word holding the sign in bit 31 and the high 31
// fraction bits. Bytes read from a stream are kept exactly as they came.
class Real6 {
public:
    Real6() = default;
    explicit Real6(const std::array<std::uint8_t, 6>& bytes) : bytes_(bytes) {}

    // Rounds to the nearest representable value, halves away from zero. Values
    // too small for the smallest exponent become 0; values too large, infinite
    // or not a number raise EOverflow.
    static Real6 FromDouble(double value);
    // Exact: every Real6 value fits a double.
    double ToDouble() const;

    const std::array<std::uint8_t, 6>& Bytes() const { return bytes_; }
    bool operator==(const Real6&) const = default;

private:
    std::array<std::uint8_t, 6> bytes_{};
};
