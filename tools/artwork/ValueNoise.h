#pragma once

#include <cstdint>

// Smooth value noise from a fixed seed: the same seed gives the same
// pattern on every run and machine. Only low-frequency variation is made
// from it, which keeps the PNGs compressible.
class ValueNoise
{
public:
    explicit ValueNoise (std::uint32_t patternSeed) noexcept : seed (patternSeed) {}

    // Smooth noise from 0 to 1, one lattice cell per unit.
    double at (double x, double y) const noexcept;

    // Several octaves, each twice as fine and half as strong; 0 to 1.
    double fractal (double x, double y, int octaves) const noexcept;

    // A fixed pseudo-random number from 0 to 1 for an integer pair.
    double hash (std::int64_t x, std::int64_t y) const noexcept;

private:
    std::uint32_t seed;
};
