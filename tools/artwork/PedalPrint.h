#pragma once

#include <juce_graphics/juce_graphics.h>

// What is printed and scratched on the pedal's paint, as outlines in picture
// pixels: knob scales and labels placed where the editor puts the knobs, the
// product name with its ripple, the maker's name, and fine scratches from
// boots around the footswitch.
class PedalPrint
{
public:
    static juce::Path ink();
    static juce::Path scratches();
};
