/*
 * Stores premultiplied float pixels, all starting transparent black. blend lays colours
 * source-over, addLight brightens in proportion to coverage, and the readers hand back straight
 * colour and alpha for writing.
 */
#include "RgbaCanvas.h"

#include <algorithm>

Rgb mix (Rgb a, Rgb b, float t) noexcept
{
    return a * (1.0f - t) + b * t;
}

RgbaCanvas::RgbaCanvas (int w, int h)
    : width (w), height (h), pixels (4 * static_cast<size_t> (w) * static_cast<size_t> (h), 0.0f)
{
}

void RgbaCanvas::blend (int x, int y, Rgb c, float alpha) noexcept
{
    // Alpha is clamped to 0 to 1, and a zero blend leaves the pixel untouched. For example, colour
    // c at 0.6 on an empty pixel stores 0.6c with alpha 0.6. Black at 0.5 over that stores 0.3c
    // with alpha 0.8.
    alpha = std::clamp (alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f)
        return;

    auto* p = at (x, y);
    const auto keep = 1.0f - alpha;
    p[0] = c.r * alpha + p[0] * keep;
    p[1] = c.g * alpha + p[1] * keep;
    p[2] = c.b * alpha + p[2] * keep;
    p[3] = alpha + p[3] * keep;
}

void RgbaCanvas::addLight (int x, int y, Rgb light) noexcept
{
    // Light is scaled by alpha, so the straight colour (premultiplied divided by alpha) rises by
    // exactly the light, and transparent pixels gain nothing.
    auto* p = at (x, y);
    p[0] += light.r * p[3];
    p[1] += light.g * p[3];
    p[2] += light.b * p[3];
}

float RgbaCanvas::alphaAt (int x, int y) const noexcept
{
    return at (x, y)[3];
}

Rgb RgbaCanvas::colourAt (int x, int y) const noexcept
{
    const auto* p = at (x, y);
    // Transparent pixels read as black, which also keeps the division below from dividing by zero.
    if (p[3] <= 0.0f)
        return {};
    return { p[0] / p[3], p[1] / p[3], p[2] / p[3] };
}
