#pragma once

#include "RgbaCanvas.h"

#include <juce_graphics/juce_graphics.h>

// The pedal: a painted, slightly worn metal enclosure with its print, knob
// scales, LED and footswitch, lit from the upper left and casting a soft
// shadow inside the picture. The lit and unlit pictures differ only in the
// LED and its glow.
class PedalPainter
{
public:
    enum class Led { lit, unlit };

    static RgbaCanvas paint (Led led);

    static juce::Point<float> ledCentre() noexcept;
};
