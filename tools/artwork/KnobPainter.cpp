#include "KnobPainter.h"

#include "PictureGeometry.h"
#include "Shading.h"

#include <algorithm>
#include <cmath>

using namespace Shading;

namespace
{
    constexpr float ribs = 36.0f;
    constexpr float pointerInner = 11.0f;
    constexpr float pointerOuter = KnobPainter::skirtRadius - 4.0f;
    constexpr float pointerHalfWidth = 2.7f;

    const Rgb blackPlastic { 0.075f, 0.075f, 0.075f };
    const Rgb pointerInk { 0.96f, 0.93f, 0.84f };

    Rgb plastic (Vec3 normal, float occlusion, float gloss)
    {
        const auto lit = blackPlastic * ((0.35f + 1.05f * diffuse (normal)) * occlusion);
        const auto shine = gloss * specular (normal, 28.0f) + 0.08f * specular (normal, 4.0f);
        return lit + Rgb { 0.9f, 0.9f, 0.9f } * (shine * occlusion);
    }

    float wrapped (float angle) noexcept
    {
        return angle - 2.0f * pi * std::floor (angle / (2.0f * pi) + 0.5f);
    }

    // Depth of the flute nearest to the angle: 1 at a flute's bottom, 0 on the lands.
    float fluteDepth (float angle) noexcept
    {
        const auto phase = wrapped (angle * ribs);
        return std::exp (-phase * phase / 0.8f);
    }

    // Sideways tilt of the surface across the flutes.
    float fluteSlope (float angle) noexcept
    {
        const auto phase = wrapped (angle * ribs);
        return 0.9f * phase * std::exp (-phase * phase / 0.8f);
    }

    // The skirt at distance r from the centre, unit direction (ux, uy): a
    // shallow cone that rolls over at its lip, shaded where the cap overhangs.
    Rgb skirt (float r, float ux, float uy)
    {
        const auto t = std::clamp ((r - KnobPainter::capRadius) / (KnobPainter::skirtRadius - KnobPainter::capRadius), 0.0f, 1.0f);
        const auto slope = 0.32f + 1.3f * smoothstep (0.72f, 1.0f, t);
        const auto occlusion = 0.5f + 0.5f * smoothstep (0.0f, 0.4f, t);
        return plastic (normalised ({ ux * slope, uy * slope, 1.0f }), occlusion, 0.32f);
    }

    // The cap: a flat top with a faint dome, and a knurled rim rounded over
    // towards the skirt; `fluteAngle` is the direction relative to the knurling.
    Rgb cap (float r, float ux, float uy, float fluteAngle)
    {
        const auto topR = KnobPainter::capTopRadius;
        if (r < topR)
        {
            const auto dome = 0.14f * r / topR;
            return plastic (normalised ({ ux * dome, uy * dome, 1.0f }), 1.0f, 0.42f);
        }
        const auto u = std::min (1.0f, (r - topR) / (KnobPainter::capRadius - topR));
        const auto slope = 0.1f + 1.2f * u * u;
        const auto flute = fluteSlope (fluteAngle);
        const Vec3 normal { ux * slope - uy * flute, uy * slope + ux * flute, 1.0f };
        return plastic (normalised (normal), 0.8f + 0.2f * smoothstep (0.0f, 0.25f, u), 0.3f);
    }
}

float KnobPainter::pointerDegrees (int frame) noexcept
{
    return static_cast<float> (frame - 150);
}

RgbaCanvas KnobPainter::paint (int frame)
{
    const auto w = PictureGeometry::knobWidth;
    const auto h = PictureGeometry::knobHeight;
    RgbaCanvas canvas (w, h);

    const auto cx = 0.5f * static_cast<float> (w);
    const auto cy = 0.5f * static_cast<float> (h);
    const auto turn = pointerDegrees (frame) * pi / 180.0f;
    const auto px = std::sin (turn), py = -std::cos (turn);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto dx = static_cast<float> (x) + 0.5f - cx;
            const auto dy = static_cast<float> (y) + 0.5f - cy;
            const auto r = std::hypot (dx, dy);

            // Soft shadow on the pedal, thrown down and right by the lamp.
            const auto shadowDistance = std::hypot (dx - 3.0f, dy - 5.0f);
            canvas.blend (x, y, {}, 0.6f * (1.0f - smoothstep (skirtRadius - 10.0f, shadowReach, shadowDistance)));

            if (r > skirtRadius + 1.0f)
                continue;

            const auto ux = r > 0.0f ? dx / r : 0.0f;
            const auto uy = r > 0.0f ? dy / r : 0.0f;
            const auto angleFromUp = std::atan2 (dx, -dy);

            // The flutes notch the cap's outline.
            const auto fluteAngle = angleFromUp - turn;
            const auto capCover = coverage (r - (capRadius - 1.3f * fluteDepth (fluteAngle)));
            // The raised cap throws a short shadow down and right on the skirt.
            const auto underCap = 0.55f + 0.45f * smoothstep (-2.0f, 6.0f, std::hypot (dx - 3.0f, dy - 4.0f) - capRadius);
            const auto colour = mix (skirt (std::max (r, capRadius), ux, uy) * underCap,
                                     cap (std::min (r, capRadius), ux, uy, fluteAngle), capCover);
            canvas.blend (x, y, colour, coverage (r - skirtRadius));

            const auto toPointer = segmentDistance (dx, dy, px * pointerInner, py * pointerInner, px * pointerOuter, py * pointerOuter);
            const auto ink = coverage (toPointer - pointerHalfWidth);
            if (ink > 0.0f)
            {
                const auto shade = 0.82f + 0.22f * diffuse (normalised ({ ux * 0.2f, uy * 0.2f, 1.0f }));
                canvas.blend (x, y, pointerInk * std::min (1.0f, shade), ink);
            }
        }

    return canvas;
}
