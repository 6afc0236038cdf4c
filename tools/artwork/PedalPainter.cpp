/*
 * Paints the whole pedal picture onto one canvas in layers. paintBody works out every pixel from
 * the enclosure's signed distance: two floor shadows, the bevelled paint with chips worn through
 * to bare metal, the printed ink and the scratches. The print and scratch outlines from PedalPrint
 * are rasterised once into picture-sized masks and read at the same x and y as the canvas. paint
 * then lays the four screws, the footswitch and the LED over the body, so they always cover it.
 * The Led argument reaches only the last call.
 */
#include "PedalPainter.h"

#include "PedalHardware.h"
#include "PedalPrint.h"
#include "PictureGeometry.h"
#include "Shading.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

using namespace Shading;

namespace
{
    // The enclosure inside the picture; the margin holds its shadow.
    constexpr float bodyLeft = 11.0f, bodyTop = 6.0f, bodyRight = 374.0f, bodyBottom = 646.0f;
    constexpr float cornerRadius = 24.0f;
    // Depth in pixels over which the surface slope fades out; from 13 pixels inside the outline
    // onwards the normal points straight at the viewer.
    constexpr float bevelWidth = 13.0f;

    const Rgb paintColour { 0.10f, 0.29f, 0.40f };
    const Rgb bareMetal { 0.56f, 0.57f, 0.58f };
    const Rgb inkColour { 0.93f, 0.89f, 0.78f };

    // Signed distance to the enclosure outline, negative inside. The shadows, bevel, chipping and
    // edge coverage are all derived from it.
    float bodyDistance (float x, float y) noexcept
    {
        return roundedRectDistance (x, y, bodyLeft, bodyTop, bodyRight, bodyBottom, cornerRadius);
    }

    // Fills the path white into a cleared, single-channel image the size of the picture, so a
    // pixel's first byte over 255 gives its coverage.
    juce::Image maskOf (const juce::Path& shape)
    {
        juce::Image mask (juce::Image::SingleChannel, PictureGeometry::pedalWidth, PictureGeometry::pedalHeight, true, juce::SoftwareImageType());
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (shape);
        return mask;
    }

    void paintBody (RgbaCanvas& canvas)
    {
        // Two noise fields with their own seeds: one drives chipping and ink wear, the other the
        // paint's slow mottle.
        const ValueNoise wear (7u), mottle (11u);
        const auto printMask = maskOf (PedalPrint::ink());
        const auto scratchMask = maskOf (PedalPrint::scratches());
        const juce::Image::BitmapData printed (printMask, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData scratched (scratchMask, juce::Image::BitmapData::readOnly);

        // Every pixel is visited, margin included, because the shadows fall outside the enclosure.
        // Pixel centres sit half a pixel in.
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
            {
                const auto fx = static_cast<float> (x) + 0.5f;
                const auto fy = static_cast<float> (y) + 0.5f;

                // A soft shadow thrown down and right, and a tight, dark one
                // where the enclosure sits on the floor.
                const auto shadow = bodyDistance (fx - 2.0f, fy - 6.0f);
                const auto contact = bodyDistance (fx, fy - 1.0f);
                // The shadows are black blends painted before the body, so the opaque body hides
                // them inside the outline. The soft one is full strength (0.6) at distance -8 or
                // less from the body shifted 2 right and 6 down, and gone at 9.
                canvas.blend (x, y, {}, 0.6f * (1.0f - smoothstep (-8.0f, 9.0f, shadow)));
                canvas.blend (x, y, {}, 0.45f * (1.0f - smoothstep (-1.0f, 3.0f, contact)));

                const auto d = bodyDistance (fx, fy);
                // Pixels more than a pixel outside get only shadow; coverage would be zero there
                // anyway.
                if (d > 1.0f)
                    continue;

                // The bevel: the surface rolls off towards the outline.
                const auto gx = bodyDistance (fx + 0.5f, fy) - bodyDistance (fx - 0.5f, fy);
                const auto gy = bodyDistance (fx, fy + 0.5f) - bodyDistance (fx, fy - 0.5f);
                const auto depth = std::max (0.0f, -d);
                const auto t = std::min (1.0f, depth / bevelWidth);
                const auto slope = 1.9f * (1.0f - t) * (1.0f - t);
                const auto normal = normalised ({ gx * slope, gy * slope, 1.0f });

                // Paint worn through to the metal on the rounded edge, most
                // of all at the corners, where a pedal gets knocked.
                const auto edge = smoothstep (3.0f, 15.0f, depth);
                const auto nearCorner = std::min ({ std::hypot (fx - bodyLeft, fy - bodyTop), std::hypot (fx - bodyRight, fy - bodyTop),
                                                    std::hypot (fx - bodyLeft, fy - bodyBottom), std::hypot (fx - bodyRight, fy - bodyBottom) });
                // Chips appear where the noise exceeds a threshold that rises inwards. The
                // threshold is 0.66 on the outline, and at 30 or more pixels deep it is 1.02, so
                // chips stay near the edge. Within 30 pixels of a bounding-box corner it drops by
                // up to 0.06.
                const auto roughness = static_cast<float> (wear.fractal (fx / 11.0, fy / 11.0, 4));
                const auto threshold = 0.66f + 0.16f * edge + 0.2f * smoothstep (15.0f, 30.0f, depth)
                                     - 0.06f * (1.0f - smoothstep (30.0f, 70.0f, nearCorner));
                // chipped rises from 0 to 1 within 0.025 above the threshold. chipRim is the band
                // up to 0.03 below it, minus the chip itself, and darkens the paint by up to 35%
                // around each chip.
                const auto chipped = smoothstep (0.0f, 0.025f, roughness - threshold);
                const auto chipRim = smoothstep (-0.03f, 0.0f, roughness - threshold) - chipped;

                // The lamp falls off from the upper left: 1.1 at the top-left corner and 0.88 at
                // the bottom-right. The sheen is a broad glow of 0.07 peaking at (110, 170).
                const auto lamp = 1.1f - 0.22f * (fx / static_cast<float> (canvas.getWidth()) + fy / static_cast<float> (canvas.getHeight())) * 0.5f;
                const auto sheen = 0.07f * std::exp (-((fx - 110.0f) * (fx - 110.0f) + (fy - 170.0f) * (fy - 170.0f)) / (2.0f * 170.0f * 170.0f));
                const auto tone = 0.95f + 0.1f * static_cast<float> (mottle.fractal (fx / 40.0, fy / 40.0, 2));
                const auto paint = paintColour * ((0.32f + 0.95f * diffuse (normal) * lamp) * tone)
                                 + Rgb { 0.8f, 0.9f, 1.0f } * (0.28f * specular (normal, 18.0f) + sheen);
                const auto metal = bareMetal * (0.45f + 0.6f * diffuse (normal) * lamp) + Rgb { 1.0f, 1.0f, 1.0f } * (0.4f * specular (normal, 30.0f));
                auto colour = mix (paint * (1.0f - 0.35f * chipRim), metal, chipped);

                // Ink is removed where the paint is chipped. Elsewhere it covers 0.95, thinning to
                // 0.6 where the fine wear noise runs from 0.6 to 0.8, so the print looks rubbed.
                const auto ink = printed.getPixelPointer (x, y)[0] / 255.0f;
                const auto inkWear = static_cast<float> (wear.fractal (fx / 3.0 + 50.0, fy / 3.0, 2));
                const auto inkCover = ink * (1.0f - chipped) * (0.95f - 0.35f * smoothstep (0.6f, 0.8f, inkWear));
                colour = mix (colour, inkColour * (0.55f + 0.55f * diffuse (normal) * lamp) + Rgb { 1.0f, 1.0f, 1.0f } * sheen, inkCover);

                const auto scratch = scratched.getPixelPointer (x, y)[0] / 255.0f;
                // Scratches pull the colour up to 40% towards a brightened half-metal mix.
                colour = mix (colour, mix (colour, metal, 0.6f) * 1.1f, 0.4f * scratch);

                // A dark line where the outline meets the floor.
                colour = colour * (0.55f + 0.45f * smoothstep (0.0f, 1.6f, depth));
                // Coverage from the distance antialiases the outline: full at d = -0.5, half at 0,
                // none at 0.5.
                canvas.blend (x, y, colour, coverage (d));
            }
    }
}

juce::Point<float> PedalPainter::ledCentre() noexcept
{
    // Horizontally centred on the picture, 44 pixels below its top.
    return { 0.5f * static_cast<float> (PictureGeometry::pedalWidth), 44.0f };
}

RgbaCanvas PedalPainter::paint (Led led)
{
    RgbaCanvas pixels (PictureGeometry::pedalWidth, PictureGeometry::pedalHeight);

    paintBody (pixels);

    struct Screw { juce::Point<float> centre; float slotAngle; };
    // One screw near each corner, 18 pixels in from the body's sides and 19 from its top and
    // bottom, each with its own slot angle.
    for (const auto& screw : { Screw { { 29.0f, 25.0f }, 0.3f }, Screw { { 356.0f, 25.0f }, 1.1f },
                               Screw { { 29.0f, 627.0f }, 0.75f }, Screw { { 356.0f, 627.0f }, 0.05f } })
        PedalHardware::paintScrew (pixels, screw.centre, screw.slotAngle);

    // Takes the same printed geometry that PedalPrint uses, so the scratches ring the footswitch
    // where it is painted.
    PedalHardware::paintFootswitch (pixels, PictureGeometry::printed().footswitch.getCentre());
    PedalHardware::paintLed (pixels, ledCentre(), led == Led::lit);
    return pixels;
}
