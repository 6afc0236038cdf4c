/*
 * Seeded two-dimensional value noise: hash maps each integer lattice point and the seed to a fixed
 * number, at blends the four corners of the cell holding a point, and fractal averages calls to at
 * over finer and finer scales.
 */
#include "ValueNoise.h"

#include <cmath>

double ValueNoise::hash (std::int64_t x, std::int64_t y) const noexcept
{
    auto h = static_cast<std::uint64_t> (x) * 0x9E3779B97F4A7C15ull
           ^ static_cast<std::uint64_t> (y) * 0xC2B2AE3D27D4EB4Full
           ^ static_cast<std::uint64_t> (seed) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 33;
    // Keeping the top 53 bits and dividing by 2^53 gives a double from 0 up to, but never
    // reaching, 1.
    return static_cast<double> (h >> 11) / static_cast<double> (1ull << 53);
}

double ValueNoise::at (double x, double y) const noexcept
{
    const auto fx = std::floor (x);
    const auto fy = std::floor (y);
    const auto ix = static_cast<std::int64_t> (fx);
    const auto iy = static_cast<std::int64_t> (fy);
    // The fade has zero slope at 0 and 1, so values join smoothly across cell edges; smooth (0.5)
    // = 0.5.
    const auto smooth = [] (double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); };
    const auto tx = smooth (x - fx);
    const auto ty = smooth (y - fy);

    const auto top = hash (ix, iy) + (hash (ix + 1, iy) - hash (ix, iy)) * tx;
    const auto bottom = hash (ix, iy + 1) + (hash (ix + 1, iy + 1) - hash (ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double ValueNoise::fractal (double x, double y, int octaves) const noexcept
{
    double sum = 0.0, weight = 1.0, total = 0.0, scale = 1.0;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave is shifted by its own offset so octaves do not share lattice corners;
        // dividing by total keeps the average from 0 to 1.
        sum += at (x * scale + 17.3 * i, y * scale - 9.1 * i) * weight;
        total += weight;
        weight *= 0.5;
        scale *= 2.0;
    }
    return sum / total;
}
