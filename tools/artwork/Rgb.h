#pragma once

// A colour with straight (not premultiplied) components from 0 to 1.
struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;

    Rgb operator+ (Rgb o) const noexcept { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (float k) const noexcept { return { r * k, g * k, b * k }; }
    Rgb operator* (Rgb o) const noexcept { return { r * o.r, g * o.g, b * o.b }; }
};

inline Rgb mix (Rgb a, Rgb b, float t) noexcept
{
    return a * (1.0f - t) + b * t;
}
