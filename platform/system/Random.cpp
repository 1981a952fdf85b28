/*
 * Keeps one process-wide 64-bit Mersenne Twister engine that every TRandom call draws from.
 */
#include "platform/system/Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937_64& Engine()
{
    // Starts from a fixed seed, so the sequence repeats until Randomize or RandSeed reseeds it.
    static std::mt19937_64 engine(5489u);
    return engine;
}

} // namespace

void TRandom::Randomize()
{
    std::random_device device;
    auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Mixes two entropy-device words with both 32-bit halves of the steady and wall clock counts.
    std::seed_seq seeds{device(), device(), static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32),
                        static_cast<std::uint32_t>(wall), static_cast<std::uint32_t>(wall >> 32)};
    Engine().seed(seeds);
}

void TRandom::RandSeed(std::uint64_t seed)
{
    Engine().seed(seed);
}

std::int32_t TRandom::Random(std::int32_t range)
{
    if (range <= 0)
        return 0;
    std::uniform_int_distribution<std::int32_t> distribution(0, range - 1);
    return distribution(Engine());
}
