#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// A colour with straight (not premultiplied) components from 0 to 1.
struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;

    Rgb operator+ (Rgb o) const noexcept { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (float k) const noexcept { return { r * k, g * k, b * k }; }
    Rgb operator* (Rgb o) const noexcept { return { r * o.r, g * o.g, b * o.b }; }
};

Rgb mix (Rgb a, Rgb b, float t) noexcept;

// A floating-point RGBA picture, premultiplied, painted layer over layer.
// Floating point keeps soft gradients smooth until the final quantisation.
class RgbaCanvas
{
public:
    RgbaCanvas (int width, int height);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    // Source-over: lays colour c with the given opacity over the pixel.
    void blend (int x, int y, Rgb c, float alpha) noexcept;

    // Adds light to the pixel where it is covered (an LED's glow on paint).
    void addLight (int x, int y, Rgb light) noexcept;

    // Calls paint (x, y, dx, dy) for every pixel within reach of a centre,
    // dx and dy running from the centre to the pixel's middle.
    template <typename Paint>
    void forEachAround (float centreX, float centreY, float reach, Paint&& paint)
    {
        const auto x0 = std::max (0, static_cast<int> (std::floor (centreX - reach)));
        const auto x1 = std::min (width - 1, static_cast<int> (std::ceil (centreX + reach)));
        const auto y0 = std::max (0, static_cast<int> (std::floor (centreY - reach)));
        const auto y1 = std::min (height - 1, static_cast<int> (std::ceil (centreY + reach)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                paint (x, y, static_cast<float> (x) + 0.5f - centreX, static_cast<float> (y) + 0.5f - centreY);
    }

    float alphaAt (int x, int y) const noexcept;
    Rgb colourAt (int x, int y) const noexcept; // straight colour, black where transparent

private:
    int width, height;
    std::vector<float> pixels; // r, g, b, a per pixel, premultiplied

    float* at (int x, int y) noexcept { return pixels.data() + 4 * (static_cast<std::size_t> (y) * static_cast<std::size_t> (width) + static_cast<std::size_t> (x)); }
    const float* at (int x, int y) const noexcept { return pixels.data() + 4 * (static_cast<std::size_t> (y) * static_cast<std::size_t> (width) + static_cast<std::size_t> (x)); }
};
