#include "KnobPainter.h"

#include "PictureGeometry.h"
#include "Shading.h"

#include <cmath>

using namespace Shading;

namespace
{
    constexpr float pi = 3.14159265358979f;
    constexpr float ribs = 36.0f;
    constexpr float pointerInner = 11.0f;
    constexpr float pointerOuter = 75.0f;
    constexpr float pointerHalfWidth = 2.7f;

    const Rgb blackPlastic { 0.075f, 0.075f, 0.075f };
    const Rgb pointerInk { 0.96f, 0.93f, 0.84f };

    Rgb plastic (Vec3 normal, float occlusion, float gloss)
    {
        const auto lit = blackPlastic * ((0.35f + 1.05f * diffuse (normal)) * occlusion);
        const auto shine = gloss * specular (normal, 28.0f) + 0.08f * specular (normal, 4.0f);
        return lit + Rgb { 0.9f, 0.9f, 0.9f } * (shine * occlusion);
    }

    // The knob's surface at one point: distance r from the centre, unit
    // direction (ux, uy), turned angle `turn` of the knurling.
    Rgb surface (float r, float ux, float uy, float angleFromUp, float turn)
    {
        const auto rimR = KnobPainter::capRadius;
        const auto topR = KnobPainter::capTopRadius;
        if (r > rimR)
        {
            // The skirt: a shallow cone that rolls over at its lip.
            const auto t = (r - rimR) / (KnobPainter::skirtRadius - rimR);
            const auto slope = 0.32f + 1.3f * smoothstep (0.72f, 1.0f, t);
            const auto occlusion = 0.45f + 0.55f * smoothstep (0.0f, 0.4f, t);
            return plastic (normalised ({ ux * slope, uy * slope, 1.0f }), occlusion, 0.32f);
        }
        if (r > topR)
        {
            // The knurled rim of the cap: rounded over, with ribs across it.
            const auto u = (r - topR) / (rimR - topR);
            const auto slope = 0.12f + 1.5f * u * u;
            const auto rib = 0.55f * std::sin ((angleFromUp - turn) * ribs) * smoothstep (0.0f, 0.35f, u);
            const Vec3 normal { ux * slope - uy * rib, uy * slope + ux * rib, 1.0f };
            return plastic (normalised (normal), 1.0f, 0.3f);
        }
        // The cap's top: almost flat, a faint dome.
        const auto dome = 0.14f * r / topR;
        return plastic (normalised ({ ux * dome, uy * dome, 1.0f }), 1.0f, 0.42f);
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

            // Blend across the cap's edge and the skirt's lip for smooth outlines.
            const auto capCover = coverage (r - capRadius);
            auto colour = surface (r, ux, uy, angleFromUp, turn);
            if (capCover > 0.0f && capCover < 1.0f)
                colour = mix (surface (capRadius + 0.5f, ux, uy, angleFromUp, turn),
                              surface (capRadius - 0.5f, ux, uy, angleFromUp, turn), capCover);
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
