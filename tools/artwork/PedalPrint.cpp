/*
 * Builds the pedal's printing as filled outlines in picture pixels. ink gathers the eleven-tick
 * scale and label under each of the five knobs, the two name lines, a rippled rule and the bottom
 * line into one path. scratches returns short curved marks around the footswitch. Knob and
 * footswitch places come from PictureGeometry::printed, so the print lines up with the editor's
 * controls. Every stroked line is turned into its outline with createStrokedPath before it is
 * added, so the caller fills the results rather than stroking them.
 */
#include "PedalPrint.h"

#include "KnobPainter.h"
#include "PictureGeometry.h"
#include "Shading.h"
#include "StrokeFont.h"
#include "ValueNoise.h"

#include <cmath>

using Shading::pi;

juce::Path PedalPrint::ink()
{
    const auto geometry = PictureGeometry::printed();
    // The knob's skirt radius, converted from knob-frame pixels into picture pixels.
    const auto knobRadius = KnobPainter::skirtRadius * geometry.knobScaleX;
    juce::Path ink;

    const auto scale = [&] (juce::Rectangle<float> knob, const char* label)
    {
        const auto c = knob.getCentre();
        // Whole-pixel layout moves a knob a little off this centre and
        // changes its size: in the smallest windows, where a window pixel
        // spans two picture pixels, its edge reaches up to about 3.6 picture
        // pixels beyond this radius. The ticks, rounded caps included, start
        // clear of that.
        const auto inner = knobRadius + 4.5f;
        // Eleven ticks, 30 degrees apart from -150 to +150, measured clockwise from straight up:
        // tick 5 points up, because x uses sin and y subtracts cos. Both ends and the middle are
        // major: 5 pixels long and 1.7 wide, against 3.2 and 1.2.
        for (int tick = 0; tick <= 10; ++tick)
        {
            const auto major = tick == 0 || tick == 5 || tick == 10;
            const auto angle = static_cast<float> (tick * 30 - 150) * pi / 180.0f;
            const auto outer = inner + (major ? 5.0f : 3.2f);
            juce::Path line;
            line.startNewSubPath (c.x + inner * std::sin (angle), c.y - inner * std::cos (angle));
            line.lineTo (c.x + outer * std::sin (angle), c.y - outer * std::cos (angle));
            juce::PathStrokeType (major ? 1.7f : 1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath (line, line);
            ink.addPath (line);
        }
        const StrokeFont::Style style { 8.0f, 1.35f, 0.3f };
        // The label is centred 7.5 pixels below the inner end of the bottom ticks.
        ink.addPath (StrokeFont::outlineCentred (label, style, c.x, c.y + inner + 7.5f));
    };

    scale (geometry.roomSize, "ROOM");
    scale (geometry.width, "WIDTH");
    scale (geometry.damping, "DAMPING");
    scale (geometry.wetLevel, "WET");
    scale (geometry.dryLevel, "DRY");

    const auto centreX = 0.5f * static_cast<float> (PictureGeometry::pedalWidth);
    // The two name lines are centred on the picture at fixed heights, each with its own cap
    // height, pen and tracking.
    ink.addPath (StrokeFont::outlineCentred ("VOZAREV", { 38.0f, 4.8f, 0.14f }, centreX, 258.0f));
    ink.addPath (StrokeFont::outlineCentred ("REVERB", { 14.0f, 2.0f, 0.75f }, centreX, 313.0f));

    // A ripple under the name.
    juce::Path echo;
    // 241 points span 140 pixels. A seven-cycle sine of up to 7 pixels is shaped by a bell centred
    // on the middle, so at the ends (t of 0 or 1) the envelope is exp(-5.6), about 0.004, and the
    // line is flat.
    for (int i = 0; i <= 240; ++i)
    {
        const auto t = static_cast<float> (i) / 240.0f;
        const auto envelope = std::exp (-(t - 0.5f) * (t - 0.5f) / 0.045f);
        const auto point = juce::Point<float> (centreX - 70.0f + 140.0f * t,
                                               349.0f - 7.0f * envelope * std::sin (2.0f * pi * 7.0f * (t - 0.5f)));
        if (i == 0)
            echo.startNewSubPath (point);
        else
            echo.lineTo (point);
    }
    juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (echo, echo);
    ink.addPath (echo);
    ink.addPath (StrokeFont::outlineCentred ("ZEDEZO AUDIO", { 10.0f, 1.6f, 0.45f }, centreX, 604.0f));
    return ink;
}

// The 34 marks are made by hashing each index with slots 0 to 4. Each start lies on an ellipse
// around the footswitch, 1.2 times wider than it is tall, at a reach of 42 plus 75 times a hash.
// Each mark has a heading within a half turn, a length of 5 plus 18 times a hash, a sideways bow
// of 12% of its length and a pen of 0.5 plus half a hash.
juce::Path PedalPrint::scratches()
{
    const ValueNoise random (23u);
    const auto centre = PictureGeometry::printed().footswitch.getCentre();
    juce::Path marks;
    for (int i = 0; i < 34; ++i)
    {
        const auto angle = static_cast<float> (random.hash (i, 0)) * 2.0f * pi;
        const auto reach = 42.0f + 75.0f * static_cast<float> (random.hash (i, 1));
        const auto start = centre + juce::Point<float> (1.2f * reach * std::cos (angle), 0.8f * reach * std::sin (angle));
        const auto heading = static_cast<float> (random.hash (i, 2)) * pi;
        const auto length = 5.0f + 18.0f * static_cast<float> (random.hash (i, 3));
        const auto end = start + juce::Point<float> (length * std::cos (heading), length * std::sin (heading));
        const auto bend = juce::Point<float> (-std::sin (heading), std::cos (heading)) * (length * 0.12f);
        juce::Path line;
        line.startNewSubPath (start);
        line.quadraticTo ((start + end) * 0.5f + bend, end);
        juce::PathStrokeType (0.5f + 0.5f * static_cast<float> (random.hash (i, 4)), juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (line, line);
        marks.addPath (line);
    }
    return marks;
}
