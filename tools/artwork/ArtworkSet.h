#pragma once

#include <juce_core/juce_core.h>

// The whole embedded picture set: file names, sizes and depths as the
// plug-in expects them.
class ArtworkSet
{
public:
    static juce::String floorFileName() { return "Floor.png"; }
    static juce::String pedalFileName (bool lit) { return lit ? "VozarevReverb0On.png" : "VozarevReverb0Off.png"; }
    static juce::String knobFileName (int frame) { return "StompboxKnob1_" + juce::String (frame) + ".png"; }

    // Draws and writes all 304 files into the directory; false if any failed.
    static bool writeAll (const juce::File& directory);
};
