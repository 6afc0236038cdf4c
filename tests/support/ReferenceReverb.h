#pragma once

#include "TestSignals.h"

#include <juce_audio_basics/juce_audio_basics.h>

// What the plug-in must sound like: a bare juce::Reverb set up the way the
// processor sets up its own, the parameters first, then the rate, so both
// start from the same state.
class ReferenceReverb
{
public:
    // The five controls in saved-record order, and the footswitch.
    struct Settings
    {
        float roomSize, width, damping, wetLevel, dryLevel;
        bool enabled;
    };

    static constexpr Settings defaultSettings { 0.5f, 0.5f, 0.5f, 0.5f, 0.75f, true };

    ReferenceReverb (const juce::Reverb::Parameters& parameters, double sampleRate)
    {
        reverb.setParameters (parameters);
        reverb.setSampleRate (sampleRate);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        process (buffer, 0, buffer.getNumSamples());
    }

    void process (juce::AudioBuffer<float>& buffer, int start, int length)
    {
        const juce::ScopedNoDenormals noDenormals;

        if (buffer.getNumChannels() >= 2)
            reverb.processStereo (buffer.getWritePointer (0, start), buffer.getWritePointer (1, start), length);
        else
            reverb.processMono (buffer.getWritePointer (0, start), length);
    }

    // The processor's set for the given controls: freezeMode stays at its 0.25.
    static juce::Reverb::Parameters parameters (const Settings& settings)
    {
        return TestSignals::reverbParameters (settings.roomSize, settings.damping, settings.wetLevel,
                                              settings.dryLevel, settings.width, 0.25f);
    }

    static juce::Reverb::Parameters defaults()
    {
        return parameters (defaultSettings);
    }

    // The input as a freshly prepared instance with these settings returns
    // it, fed in blocks of the given size.
    static juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, const Settings& settings,
                                            double sampleRate, int blockSize)
    {
        juce::AudioBuffer<float> output (input);

        if (! settings.enabled)
            return output;

        ReferenceReverb reference (parameters (settings), sampleRate);

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
            reference.process (output, start, juce::jmin (blockSize, output.getNumSamples() - start));

        return output;
    }

private:
    juce::Reverb reverb;
};
