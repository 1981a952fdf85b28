#pragma once

#include <cstdint>

// The program's one pseudo-random generator, for animation only (never for
// anything secret). Modules seed it from the clock at start-up.
class TRandom {
public:
    // Seeds from the clock and the system's entropy source.
    static void Randomize();
    // Seeds with a fixed value, so a sequence can be replayed.
    static void RandSeed(std::uint64_t seed);
    // A number with 0 <= r < Range, each equally likely; 0 when Range <= 0.
    static std::int32_t Random(std::int32_t range);
};
