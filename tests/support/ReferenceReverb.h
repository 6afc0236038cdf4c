#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A bare juce::Reverb set up the way the processor sets up its own: the
// parameters first, then the rate, so both start from the same state.
class ReferenceReverb
{
public:
    ReferenceReverb (const juce::Reverb::Parameters& parameters, double sampleRate)
    {
        reverb.setParameters (parameters);
        reverb.setSampleRate (sampleRate);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const juce::ScopedNoDenormals noDenormals;

        if (buffer.getNumChannels() >= 2)
            reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
        else
            reverb.processMono (buffer.getWritePointer (0), buffer.getNumSamples());
    }

    static juce::Reverb::Parameters defaults()
    {
        juce::Reverb::Parameters parameters;
        parameters.roomSize = 0.5f;
        parameters.damping = 0.5f;
        parameters.wetLevel = 0.5f;
        parameters.dryLevel = 0.75f;
        parameters.width = 0.5f;
        parameters.freezeMode = 0.25f;
        return parameters;
    }

private:
    juce::Reverb reverb;
};
