#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// What the plug-in must sound like: JUCE's reverb with the given settings,
// set up as a freshly prepared instance sets it up, over the same blocks.
class ReferenceReverb
{
public:
    struct Settings
    {
        float roomSize, width, damping, wetLevel, dryLevel;
        bool enabled;
    };

    static juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, const Settings& settings,
                                            double sampleRate, int blockSize);
};
