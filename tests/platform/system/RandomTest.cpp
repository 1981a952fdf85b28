/*
 * Tests TRandom's generator. Reseeding with the same value repeats the sequence, and Random(n)
 * stays within 0..n-1 and reaches every value. A range of one or less gives zero.
 */
#include "platform/system/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

std::vector<std::int32_t> Draws(std::int32_t range, int count)
{
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(TRandom::Random(range));
    return out;
}

TEST(Random, SameSeedSameSequence)
{
    TRandom::RandSeed(42);
    auto first = Draws(1000, 50);
    TRandom::RandSeed(42);
    EXPECT_EQ(Draws(1000, 50), first);
    TRandom::RandSeed(43);
    // A different seed must give a different list of 50 draws.
    EXPECT_NE(Draws(1000, 50), first);
}

TEST(Random, StaysInRangeAndReachesEveryValue)
{
    TRandom::Randomize();
    std::array<int, 10> seen{};
    for (std::int32_t r : Draws(10, 2000)) {
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
        ++seen[static_cast<std::size_t>(r)];
    }
    // Each of the 10 values gets about 200 of the 2000 draws.
    for (int count : seen)
        EXPECT_GT(count, 100); // 200 expected each; far below means a bias
}

TEST(Random, EmptyRangeGivesZero)
{
    EXPECT_EQ(TRandom::Random(1), 0);
    EXPECT_EQ(TRandom::Random(0), 0);
    EXPECT_EQ(TRandom::Random(-5), 0);
}

} // namespace
