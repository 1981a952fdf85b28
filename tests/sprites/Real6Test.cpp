#include "sprites/Real6.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Bytes = std::array<std::uint8_t, 6>;

struct Sample {
    double value;
    Bytes bytes;
};

const Sample kSamples[] = {
    {1.0, {0x81, 0, 0, 0, 0, 0}},
    {0.5, {0x80, 0, 0, 0, 0, 0}},
    {0.25, {0x7F, 0, 0, 0, 0, 0}},
    {2.0, {0x82, 0, 0, 0, 0, 0}},
    {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {0.0, {0, 0, 0, 0, 0, 0}},
};
} // namespace

TEST(Real6Test, KnownValuesConvertBothWays)
{
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.value);
        EXPECT_EQ(Real6::FromDouble(s.value).Bytes(), s.bytes);
    }
    // 0.1 is stored rounded, so only the exactly representable ones come back equal.
    for (const auto& s : kSamples) {
        if (s.value != 0.1) {
            EXPECT_EQ(Real6(s.bytes).ToDouble(), s.value);
        }
    }
    EXPECT_NEAR(Real6(kSamples[5].bytes).ToDouble(), 0.1, 1e-12);
}

TEST(Real6Test, ZeroExponentReadsAsZeroWhateverFollows)
{
    EXPECT_EQ(Real6(Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).ToDouble(), 0.0);
}

TEST(Real6Test, RoundsHalvesAwayFromZero)
{
    // One unit in the last place of the 39-bit fraction at 1.0 is 2^-39.
    const double ulp = std::ldexp(1.0, -39);
    EXPECT_EQ(Real6::FromDouble(1.0 + ulp / 2).Bytes(), (Bytes{0x81, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(Real6::FromDouble(-(1.0 + ulp / 2)).Bytes(), (Bytes{0x81, 0x01, 0, 0, 0, 0x80}));
    EXPECT_EQ(Real6::FromDouble(1.0 + ulp / 4).Bytes(), (Bytes{0x81, 0, 0, 0, 0, 0}));
    // Rounding up out of the fraction carries into the exponent.
    EXPECT_EQ(Real6::FromDouble(2.0 - ulp / 2).Bytes(), (Bytes{0x82, 0, 0, 0, 0, 0}));
}

TEST(Real6Test, RangeLimits)
{
    // Smallest exponent 1 is 2^-128; anything that rounds below it is 0.
    EXPECT_EQ(Real6::FromDouble(std::ldexp(1.0, -128)).Bytes(), (Bytes{0x01, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Real6::FromDouble(std::ldexp(1.0, -129)).Bytes(), (Bytes{0, 0, 0, 0, 0, 0}));
    // Largest exponent 255 holds values below 2^127.
    EXPECT_EQ(Real6::FromDouble(std::ldexp(1.0, 126)).Bytes(), (Bytes{0xFF, 0, 0, 0, 0, 0}));
    EXPECT_THROW(Real6::FromDouble(std::ldexp(1.0, 127)), EOverflow);
    EXPECT_THROW(Real6::FromDouble(-std::ldexp(1.0, 200)), EOverflow);
    EXPECT_THROW(Real6::FromDouble(INFINITY), EOverflow);
    EXPECT_THROW(Real6::FromDouble(NAN), EOverflow);
}

TEST(Real6Test, EveryStoredValueSurvivesARoundTrip)
{
    for (const Bytes b : {Bytes{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                          Bytes{0x01, 0x01, 0, 0, 0, 0x80}, Bytes{0x90, 0x12, 0x34, 0x56, 0x78, 0x1A}})
        EXPECT_EQ(Real6::FromDouble(Real6(b).ToDouble()).Bytes(), b);
}
