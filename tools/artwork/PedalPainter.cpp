#include "PedalPainter.h"

#include "KnobPainter.h"
#include "PictureGeometry.h"
#include "Shading.h"
#include "StrokeFont.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

using namespace Shading;

namespace
{
    constexpr float pi = 3.14159265358979f;

    // The enclosure inside the picture; the margin holds its shadow.
    constexpr float bodyLeft = 11.0f, bodyTop = 6.0f, bodyRight = 374.0f, bodyBottom = 646.0f;
    constexpr float cornerRadius = 24.0f;
    constexpr float bevelWidth = 13.0f;

    const Rgb paintColour { 0.10f, 0.29f, 0.40f };
    const Rgb bareMetal { 0.66f, 0.67f, 0.68f };
    const Rgb inkColour { 0.93f, 0.89f, 0.78f };

    float bodyDistance (float x, float y) noexcept
    {
        return roundedRectDistance (x, y, bodyLeft, bodyTop, bodyRight, bodyBottom, cornerRadius);
    }

    struct Canvas
    {
        RgbaCanvas& pixels;

        // Calls paint (x, y, dx, dy) for every pixel around a centre, dx and dy
        // measured from the centre to the pixel's middle.
        template <typename Paint>
        void around (juce::Point<float> centre, float reach, Paint&& paint) const
        {
            const auto x0 = std::max (0, static_cast<int> (std::floor (centre.x - reach)));
            const auto x1 = std::min (pixels.getWidth() - 1, static_cast<int> (std::ceil (centre.x + reach)));
            const auto y0 = std::max (0, static_cast<int> (std::floor (centre.y - reach)));
            const auto y1 = std::min (pixels.getHeight() - 1, static_cast<int> (std::ceil (centre.y + reach)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    paint (x, y, static_cast<float> (x) + 0.5f - centre.x, static_cast<float> (y) + 0.5f - centre.y);
        }
    };

    juce::Path print()
    {
        const auto geometry = PictureGeometry::atDefaultSize();
        const auto knobRadius = KnobPainter::skirtRadius * geometry.knobScaleX;
        juce::Path ink;

        const auto scale = [&] (juce::Rectangle<float> knob, const char* label)
        {
            const auto c = knob.getCentre();
            const auto inner = knobRadius + 2.5f;
            for (int tick = 0; tick <= 10; ++tick)
            {
                const auto major = tick == 0 || tick == 5 || tick == 10;
                const auto angle = static_cast<float> (tick * 30 - 150) * pi / 180.0f;
                const auto outer = inner + (major ? 6.0f : 4.0f);
                juce::Path line;
                line.startNewSubPath (c.x + inner * std::sin (angle), c.y - inner * std::cos (angle));
                line.lineTo (c.x + outer * std::sin (angle), c.y - outer * std::cos (angle));
                juce::PathStrokeType (major ? 1.7f : 1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                    .createStrokedPath (line, line);
                ink.addPath (line);
            }
            const StrokeFont::Style style { 8.0f, 1.35f, 0.3f };
            ink.addPath (StrokeFont::outlineCentred (label, style, c.x, c.y + inner + 9.0f));
        };

        scale (geometry.roomSize, "ROOM");
        scale (geometry.width, "WIDTH");
        scale (geometry.damping, "DAMPING");
        scale (geometry.wetLevel, "WET");
        scale (geometry.dryLevel, "DRY");

        const auto centreX = 0.5f * static_cast<float> (PictureGeometry::pedalWidth);
        ink.addPath (StrokeFont::outlineCentred ("VOZAREV", { 36.0f, 4.6f, 0.16f }, centreX, 238.0f));
        ink.addPath (StrokeFont::outlineCentred ("REVERB", { 14.0f, 2.0f, 0.75f }, centreX, 292.0f));
        ink.addPath (StrokeFont::outlineCentred ("ZEDEZO AUDIO", { 10.0f, 1.6f, 0.45f }, centreX, 604.0f));
        return ink;
    }

    juce::Image printMask()
    {
        juce::Image mask (juce::Image::SingleChannel, PictureGeometry::pedalWidth, PictureGeometry::pedalHeight, true, juce::SoftwareImageType());
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (print());
        return mask;
    }

    void paintBody (RgbaCanvas& canvas)
    {
        const ValueNoise wear (7u), mottle (11u);
        const auto mask = printMask();
        const juce::Image::BitmapData printed (mask, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
            {
                const auto fx = static_cast<float> (x) + 0.5f;
                const auto fy = static_cast<float> (y) + 0.5f;

                const auto shadow = bodyDistance (fx - 2.0f, fy - 6.0f);
                canvas.blend (x, y, {}, 0.62f * (1.0f - smoothstep (-8.0f, 9.0f, shadow)));

                const auto d = bodyDistance (fx, fy);
                if (d > 1.0f)
                    continue;

                // The bevel: the surface rolls off towards the outline.
                const auto gx = bodyDistance (fx + 0.5f, fy) - bodyDistance (fx - 0.5f, fy);
                const auto gy = bodyDistance (fx, fy + 0.5f) - bodyDistance (fx, fy - 0.5f);
                const auto depth = std::max (0.0f, -d);
                const auto t = std::min (1.0f, depth / bevelWidth);
                const auto slope = 1.9f * (1.0f - t) * (1.0f - t);
                const auto normal = normalised ({ gx * slope, gy * slope, 1.0f });

                // Paint worn through to the metal along the edges and corners.
                const auto edge = std::min (1.0f, depth / 22.0f);
                const auto roughness = static_cast<float> (wear.fractal (fx / 6.0, fy / 6.0, 3));
                const auto chipped = smoothstep (0.0f, 0.05f, roughness - (0.62f + 0.3f * edge));

                const auto lamp = 1.1f - 0.22f * (fx / static_cast<float> (canvas.getWidth()) + fy / static_cast<float> (canvas.getHeight())) * 0.5f;
                const auto sheen = 0.07f * std::exp (-((fx - 110.0f) * (fx - 110.0f) + (fy - 170.0f) * (fy - 170.0f)) / (2.0f * 170.0f * 170.0f));
                const auto tone = 0.95f + 0.1f * static_cast<float> (mottle.fractal (fx / 40.0, fy / 40.0, 2));
                const auto paint = paintColour * ((0.32f + 0.95f * diffuse (normal) * lamp) * tone)
                                 + Rgb { 0.8f, 0.9f, 1.0f } * (0.28f * specular (normal, 18.0f) + sheen);
                const auto metal = bareMetal * (0.45f + 0.6f * diffuse (normal) * lamp) + Rgb { 1.0f, 1.0f, 1.0f } * (0.4f * specular (normal, 30.0f));
                auto colour = mix (paint, metal, chipped);

                const auto ink = printed.getPixelPointer (x, y)[0] / 255.0f;
                const auto inkWear = static_cast<float> (wear.fractal (fx / 3.0 + 50.0, fy / 3.0, 2));
                const auto inkCover = ink * (1.0f - chipped) * (0.95f - 0.35f * smoothstep (0.6f, 0.8f, inkWear));
                colour = mix (colour, inkColour * (0.55f + 0.55f * diffuse (normal) * lamp) + Rgb { 1.0f, 1.0f, 1.0f } * sheen, inkCover);

                // A dark line where the outline meets the floor.
                colour = colour * (0.55f + 0.45f * smoothstep (0.0f, 1.6f, depth));
                canvas.blend (x, y, colour, coverage (d));
            }
    }

    void paintScrew (const Canvas& canvas, juce::Point<float> centre, float slotAngle)
    {
        const auto radius = 5.5f;
        const auto sx = std::cos (slotAngle), sy = std::sin (slotAngle);
        canvas.around (centre, radius + 4.0f, [&] (int x, int y, float dx, float dy)
        {
            const auto r = std::hypot (dx, dy);
            canvas.pixels.blend (x, y, {}, 0.45f * (1.0f - smoothstep (radius - 1.0f, radius + 2.5f, std::hypot (dx - 1.0f, dy - 1.6f))));
            const auto slope = 0.9f * r / radius;
            const auto normal = normalised ({ dx / std::max (r, 0.01f) * slope, dy / std::max (r, 0.01f) * slope, 1.0f });
            auto colour = chrome (normal, 0.0f);
            // Cross-head slots.
            const auto slot = std::min (segmentDistance (dx, dy, -sx * 3.8f, -sy * 3.8f, sx * 3.8f, sy * 3.8f),
                                        segmentDistance (dx, dy, sy * 3.8f, -sx * 3.8f, -sy * 3.8f, sx * 3.8f));
            colour = mix (colour, Rgb { 0.08f, 0.08f, 0.09f }, coverage (slot - 0.7f));
            canvas.pixels.blend (x, y, colour, coverage (r - radius));
        });
    }

    void paintFootswitch (const Canvas& canvas, juce::Point<float> centre)
    {
        constexpr float washer = 33.0f, nut = 24.0f, button = 17.0f;
        canvas.around (centre, washer + 12.0f, [&] (int x, int y, float dx, float dy)
        {
            const auto r = std::hypot (dx, dy);
            const auto ux = r > 0.0f ? dx / r : 0.0f, uy = r > 0.0f ? dy / r : 0.0f;
            auto& pixels = canvas.pixels;

            pixels.blend (x, y, {}, 0.6f * (1.0f - smoothstep (washer - 4.0f, washer + 10.0f, std::hypot (dx - 3.0f, dy - 5.0f))));

            // The washer: flat, its edge rounded over.
            const auto lip = smoothstep (washer - 4.0f, washer, r) * 1.4f;
            auto washerColour = chrome (normalised ({ ux * lip, uy * lip, 1.0f }), -0.18f * (dx + dy) / washer);
            const auto nutShadow = hexagonDistance (dx - 1.5f, dy - 2.5f, nut);
            washerColour = washerColour * (0.55f + 0.45f * smoothstep (0.0f, 5.0f, nutShadow));
            pixels.blend (x, y, washerColour, coverage (r - washer));

            // The hexagon nut with chamfered edges.
            const auto hex = hexagonDistance (dx, dy, nut);
            if (hex < 1.0f)
            {
                const auto hx = hexagonDistance (dx + 0.5f, dy, nut) - hexagonDistance (dx - 0.5f, dy, nut);
                const auto hy = hexagonDistance (dx, dy + 0.5f, nut) - hexagonDistance (dx, dy - 0.5f, nut);
                const auto chamfer = hex > -3.5f ? 0.9f : 0.0f;
                auto nutColour = chrome (normalised ({ hx * chamfer, hy * chamfer, 1.0f }), 0.3f * (-dx - dy) / nut);
                nutColour = nutColour * (0.5f + 0.5f * smoothstep (button - 1.0f, button + 4.0f, std::hypot (dx - 1.0f, dy - 2.0f)));
                pixels.blend (x, y, nutColour, coverage (hex));
            }

            // The push button: a polished dome.
            if (r < button + 1.0f)
            {
                const auto slope = 0.95f * std::pow (r / button, 1.5f);
                pixels.blend (x, y, chrome (normalised ({ ux * slope, uy * slope, 1.0f }), 0.12f), coverage (r - button));
            }
        });
    }

    void paintLed (const Canvas& canvas, PedalPainter::Led led)
    {
        constexpr float lens = 6.2f, bezel = 9.5f, glowReach = 36.0f;
        const auto lit = led == PedalPainter::Led::lit;
        canvas.around (PedalPainter::ledCentre(), glowReach, [&] (int x, int y, float dx, float dy)
        {
            const auto r = std::hypot (dx, dy);
            const auto ux = r > 0.0f ? dx / r : 0.0f, uy = r > 0.0f ? dy / r : 0.0f;
            auto& pixels = canvas.pixels;

            if (r < bezel + 4.0f)
            {
                pixels.blend (x, y, {}, 0.5f * (1.0f - smoothstep (bezel - 1.0f, bezel + 3.0f, std::hypot (dx - 1.0f, dy - 1.8f))));
                const auto roll = 1.1f * (r - 0.5f * (lens + bezel)) / (0.5f * (bezel - lens));
                pixels.blend (x, y, chrome (normalised ({ ux * roll, uy * roll, 1.0f }), 0.0f), coverage (r - bezel));

                const auto dome = normalised ({ ux * 0.9f * r / lens, uy * 0.9f * r / lens, 1.0f });
                const auto glass = lit ? mix (Rgb { 1.0f, 0.92f, 0.82f }, Rgb { 1.0f, 0.16f, 0.08f }, smoothstep (0.0f, 1.0f, r / lens))
                                       : Rgb { 0.24f, 0.025f, 0.02f } * (0.45f + 0.8f * diffuse (dome));
                pixels.blend (x, y, glass + Rgb { 1.0f, 1.0f, 1.0f } * (0.7f * specular (dome, 40.0f)), coverage (r - lens));
            }

            if (lit && r > lens)
            {
                const auto glow = (0.55f * std::exp (-(r * r) / (11.0f * 11.0f)) + 0.14f * std::exp (-(r * r) / (22.0f * 22.0f)))
                                * (1.0f - smoothstep (glowReach - 12.0f, glowReach, r));
                pixels.addLight (x, y, Rgb { 1.0f, 0.18f, 0.1f } * glow);
            }
        });
    }
}

juce::Point<float> PedalPainter::ledCentre() noexcept
{
    return { 0.5f * static_cast<float> (PictureGeometry::pedalWidth), 44.0f };
}

RgbaCanvas PedalPainter::paint (Led led)
{
    RgbaCanvas pixels (PictureGeometry::pedalWidth, PictureGeometry::pedalHeight);
    const Canvas canvas { pixels };

    paintBody (pixels);

    const juce::Point<float> screws[] = { { 29.0f, 25.0f }, { 356.0f, 25.0f }, { 29.0f, 627.0f }, { 356.0f, 627.0f } };
    const float slotAngles[] = { 0.3f, 1.1f, 0.75f, 0.05f };
    for (size_t i = 0; i < 4; ++i)
        paintScrew (canvas, screws[i], slotAngles[i]);

    paintFootswitch (canvas, PictureGeometry::atDefaultSize().footswitch.getCentre());
    paintLed (canvas, led);
    return pixels;
}
