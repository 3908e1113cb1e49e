#pragma once
// Random numbers for the effects that scatter noise: one generator per stored picture row, seeded
// from (seed, row). A picture then comes out the same whatever the thread count, and on every
// machine, because std::seed_seq and std::mt19937 produce sequences the language standard fixes.
// Draws are taken as generator() % n (never a distribution, whose results the standard leaves open).

#include <cstdint>
#include <random>

inline std::mt19937 RowGenerator(std::uint64_t seed, int row)
{
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(row)};
    return std::mt19937(sequence);
}

inline int Draw(std::mt19937& generator, int n)
{
    return static_cast<int>(generator() % static_cast<std::uint32_t>(n));
}
