#pragma once

#include <juce_graphics/juce_graphics.h>

// Where everything sits on the pedal, as fractions of the pedal component's
// size. The editor lays its children out from these, and the artwork
// generator prints the knob rings, labels and footswitch from the same
// numbers, so the controls land on their printed places at every size.
struct PedalLayout
{
    static constexpr double knobSize = 0.17;
    static constexpr double leftKnobX = 0.155;
    static constexpr double rightKnobX = 0.675;
    static constexpr double upperKnobY = 0.105;
    static constexpr double lowerKnobY = 0.225;
    static constexpr double centreKnobY = 0.175;

    static constexpr double footswitchX = 0.115;
    static constexpr double footswitchY = 0.58;
    static constexpr double footswitchWidth = 0.78;
    static constexpr double footswitchHeight = 0.27;

    static constexpr double linkY = 0.95;
    static constexpr double linkWidth = 0.5;
    static constexpr double linkHeight = 0.05;
    static constexpr double linkFontHeight = 0.025;

    // The pedal picture's box inside the component.
    static constexpr float pedalScale = 0.9f;
    static constexpr double pedalBoxSize = 0.9;
    static constexpr double pedalBoxTopShare = 0.6;

    // The pedal's natural size in window pixels. Every window the editor is
    // given has this shape, whatever its size.
    static constexpr float naturalWidth = 283.5f;
    static constexpr float naturalHeight = 500.5f;
    // Width over height as the window's constrainer holds it: the
    // single-precision quotient widened to double.
    static constexpr double aspectRatio = static_cast<double> (naturalWidth / naturalHeight);

    // The window's opening size when the display is small: the natural size truncated.
    static constexpr int defaultWidth = static_cast<int> (naturalWidth);
    static constexpr int defaultHeight = static_cast<int> (naturalHeight);

    juce::Rectangle<int> roomSize, width, damping, wetLevel, dryLevel, footswitch, link;
    float linkFont = 0.0f;

    // Each step in the precision that decides the resulting pixel: the knob
    // side is rounded to float before truncation, the damping knob's x uses
    // the untruncated side.
    static PedalLayout forSize (int w, int h) noexcept
    {
        const auto fw = static_cast<double> (w);
        const auto fh = static_cast<double> (h);
        const auto of = [] (double size, double fraction) { return static_cast<int> (size * fraction); };

        const auto side = static_cast<float> (knobSize * fw);
        const auto k = static_cast<int> (side);

        PedalLayout layout;
        layout.roomSize = { of (fw, leftKnobX), of (fh, upperKnobY), k, k };
        layout.width = { of (fw, leftKnobX), of (fh, lowerKnobY), k, k };
        layout.damping = { static_cast<int> (0.5 * fw - 0.5 * static_cast<double> (side)), of (fh, centreKnobY), k, k };
        layout.wetLevel = { of (fw, rightKnobX), of (fh, upperKnobY), k, k };
        layout.dryLevel = { of (fw, rightKnobX), of (fh, lowerKnobY), k, k };
        layout.footswitch = { of (fw, footswitchX), of (fh, footswitchY), of (fw, footswitchWidth), of (fh, footswitchHeight) };
        layout.link = { static_cast<int> (0.5 * fw - 0.25 * fw), of (fh, linkY), of (fw, linkWidth), of (fh, linkHeight) };
        layout.linkFont = static_cast<float> (linkFontHeight * fh);
        return layout;
    }

    // The box the pedal picture is fitted into: centred across, with 60 % of
    // the spare height above it.
    static juce::Rectangle<int> pedalBox (int w, int h, float scale = pedalScale) noexcept
    {
        const auto margin = 1.0f - scale;
        return { static_cast<int> (static_cast<double> (static_cast<float> (w) * margin) * 0.5),
                 static_cast<int> (static_cast<double> (h) * pedalBoxTopShare * static_cast<double> (margin)),
                 static_cast<int> (static_cast<double> (w) * pedalBoxSize),
                 static_cast<int> (static_cast<double> (h) * pedalBoxSize) };
    }
};
