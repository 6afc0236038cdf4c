#pragma once

#include "RgbaCanvas.h"

#include <juce_graphics/juce_graphics.h>

// The metal parts mounted on the pedal, each with its own small shadow:
// cross-head screws, the stomp switch (washer, hexagon nut, push button)
// and the LED in its chrome bezel, with its glow on the paint when lit.
class PedalHardware
{
public:
    static void paintScrew (RgbaCanvas& canvas, juce::Point<float> centre, float slotAngle);
    static void paintFootswitch (RgbaCanvas& canvas, juce::Point<float> centre);
    static void paintLed (RgbaCanvas& canvas, juce::Point<float> centre, bool lit);
};
