/*
 * Draws the pedal's metal hardware onto a canvas: a cross-head screw, a footswitch and an LED,
 * each around a given centre. Each function walks the pixels near its centre with forEachAround,
 * which passes offsets dx, dy from the centre. Within each pixel it blends the parts back to
 * front: a dark drop shadow offset down and right, then the metal or glass, each masked by
 * coverage of a signed distance. Surface normals built from a radial slope go to chrome, diffuse
 * and specular for the shading.
 */
#include "PedalHardware.h"

#include "Shading.h"

#include <cmath>

using namespace Shading;

void PedalHardware::paintScrew (RgbaCanvas& canvas, juce::Point<float> centre, float slotAngle)
{
    const auto radius = 5.5f;
    const auto sx = std::cos (slotAngle), sy = std::sin (slotAngle);
    // The reach of radius + 4 covers the shadow, which is offset by (1, 1.6) and has faded by
    // radius + 2.5.
    canvas.forEachAround (centre.x, centre.y, radius + 4.0f, [&] (int x, int y, float dx, float dy)
    {
        const auto r = std::hypot (dx, dy);
        canvas.blend (x, y, {}, 0.45f * (1.0f - smoothstep (radius - 1.0f, radius + 2.5f, std::hypot (dx - 1.0f, dy - 1.6f))));
        const auto slope = 0.9f * r / radius;
        // Dividing by at least 0.01 avoids a zero division at the exact centre. The slope grows to
        // 0.9 at the rim, so the head reads as a dome.
        const auto normal = normalised ({ dx / std::max (r, 0.01f) * slope, dy / std::max (r, 0.01f) * slope, 1.0f });
        auto colour = chrome (normal, 0.0f);
        // Cross-head slots.
        const auto slot = std::min (segmentDistance (dx, dy, -sx * 3.8f, -sy * 3.8f, sx * 3.8f, sy * 3.8f),
                                    segmentDistance (dx, dy, sy * 3.8f, -sx * 3.8f, -sy * 3.8f, sx * 3.8f));
        // The second segment is the first turned a quarter turn, making a cross with arms 3.8 px
        // long. Subtracting 0.7 makes each slot about 1.4 px wide.
        colour = mix (colour, Rgb { 0.08f, 0.08f, 0.09f }, coverage (slot - 0.7f));
        canvas.blend (x, y, colour, coverage (r - radius));
    });
}

void PedalHardware::paintFootswitch (RgbaCanvas& canvas, juce::Point<float> centre)
{
    constexpr float washer = 33.0f, nut = 24.0f, button = 17.0f;
    // The reach of washer + 12 covers the shadow, which is offset by (3, 5) and fades out by
    // washer + 10.
    canvas.forEachAround (centre.x, centre.y, washer + 12.0f, [&] (int x, int y, float dx, float dy)
    {
        const auto r = std::hypot (dx, dy);
        const auto ux = r > 0.0f ? dx / r : 0.0f, uy = r > 0.0f ? dy / r : 0.0f;
        
        canvas.blend (x, y, {}, 0.6f * (1.0f - smoothstep (washer - 4.0f, washer + 10.0f, std::hypot (dx - 3.0f, dy - 5.0f))));

        // The washer: flat, its edge rounded over.
        const auto lip = smoothstep (washer - 4.0f, washer, r) * 1.4f;
        // lip tilts the normal only in the washer's outer 4 px, up to 1.4 at its edge.
        auto washerColour = chrome (normalised ({ ux * lip, uy * lip, 1.0f }), -0.18f * (dx + dy) / washer);
        const auto nutShadow = hexagonDistance (dx - 1.5f, dy - 2.5f, nut);
        // A nut-shaped shadow offset by (1.5, 2.5) darkens the washer down to 0.55 along the nut's
        // outline.
        washerColour = washerColour * (0.55f + 0.45f * smoothstep (0.0f, 5.0f, nutShadow));
        canvas.blend (x, y, washerColour, coverage (r - washer));

        // The hexagon nut with chamfered edges.
        const auto hex = hexagonDistance (dx, dy, nut);
        // Pixels more than 1 px outside the hexagon are skipped, since the nut's coverage is zero
        // there.
        if (hex < 1.0f)
        {
            const auto hx = hexagonDistance (dx + 0.5f, dy, nut) - hexagonDistance (dx - 0.5f, dy, nut);
            // Central differences of the hexagon distance give its gradient, which points outward
            // and serves as the normal's tilt.
            const auto hy = hexagonDistance (dx, dy + 0.5f, nut) - hexagonDistance (dx, dy - 0.5f, nut);
            // Only a 3.5 px band inside the nut's edge is chamfered; the face inside it stays
            // flat.
            const auto chamfer = hex > -3.5f ? 0.9f : 0.0f;
            auto nutColour = chrome (normalised ({ hx * chamfer, hy * chamfer, 1.0f }), 0.3f * (-dx - dy) / nut);
            nutColour = nutColour * (0.5f + 0.5f * smoothstep (button - 1.0f, button + 4.0f, std::hypot (dx - 1.0f, dy - 2.0f)));
            canvas.blend (x, y, nutColour, coverage (hex));
        }

        // The push button: a polished dome.
        if (r < button + 1.0f)
        {
            // The exponent 1.5 keeps the dome's middle flat and steepens it near the edge,
            // reaching 0.95 at the button's radius.
            const auto slope = 0.95f * std::pow (r / button, 1.5f);
            canvas.blend (x, y, chrome (normalised ({ ux * slope, uy * slope, 1.0f }), 0.12f), coverage (r - button));
        }
    });
}

void PedalHardware::paintLed (RgbaCanvas& canvas, juce::Point<float> centre, bool lit)
{
    constexpr float lens = 6.2f, bezel = 9.5f, glowReach = 36.0f;
    canvas.forEachAround (centre.x, centre.y, glowReach, [&] (int x, int y, float dx, float dy)
    {
        const auto r = std::hypot (dx, dy);
        const auto ux = r > 0.0f ? dx / r : 0.0f, uy = r > 0.0f ? dy / r : 0.0f;
        
        // The bezel, its shadow and the lens lie within bezel + 4, so the rest of the glow reach
        // skips them.
        if (r < bezel + 4.0f)
        {
            canvas.blend (x, y, {}, 0.5f * (1.0f - smoothstep (bezel - 1.0f, bezel + 3.0f, std::hypot (dx - 1.0f, dy - 1.8f))));
            // roll is 0 at the middle of the ring (r = 7.85), -1.1 at the lens and +1.1 at the
            // bezel's edge, so the bezel bulges as a rounded ring.
            const auto roll = 1.1f * (r - 0.5f * (lens + bezel)) / (0.5f * (bezel - lens));
            canvas.blend (x, y, chrome (normalised ({ ux * roll, uy * roll, 1.0f }), 0.0f), coverage (r - bezel));

            const auto dome = normalised ({ ux * 0.9f * r / lens, uy * 0.9f * r / lens, 1.0f });
            // Lit, the lens fades from a pale centre to red at its rim. Unlit, it is dark red
            // shaded by diffuse. The specular highlight is added in both states.
            const auto glass = lit ? mix (Rgb { 1.0f, 0.92f, 0.82f }, Rgb { 1.0f, 0.16f, 0.08f }, smoothstep (0.0f, 1.0f, r / lens))
                                   : Rgb { 0.24f, 0.025f, 0.02f } * (0.45f + 0.8f * diffuse (dome));
            canvas.blend (x, y, glass + Rgb { 1.0f, 1.0f, 1.0f } * (0.7f * specular (dome, 40.0f)), coverage (r - lens));
        }

        if (lit && r > lens)
        {
            // Two Gaussians 11 and 22 px wide; at r = 11 they give about 0.20 + 0.11 = 0.31. The
            // fade over 24 to 36 px brings the glow to zero at the edge of forEachAround's reach.
            const auto glow = (0.55f * std::exp (-(r * r) / (11.0f * 11.0f)) + 0.14f * std::exp (-(r * r) / (22.0f * 22.0f)))
                            * (1.0f - smoothstep (glowReach - 12.0f, glowReach, r));
            canvas.addLight (x, y, Rgb { 1.0f, 0.18f, 0.1f } * glow);
        }
    });
}
