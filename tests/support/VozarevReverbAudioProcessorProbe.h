#pragma once

#include "VozarevReverbAudioProcessor.h"

#include "TestSignals.h"

// Test access to the audio thread's private side of the processor: the
// parameter set it last handed over and what the reverb actually holds.
struct VozarevReverbAudioProcessorProbe
{
    static juce::Reverb::Parameters lastHandedOver (const VozarevReverbAudioProcessor& processor)
    {
        return processor.reverbParameters;
    }

    static juce::Reverb::Parameters heldByReverb (const VozarevReverbAudioProcessor& processor)
    {
        return processor.reverb.getParameters();
    }

    static juce::CriticalSection& stateLock (VozarevReverbAudioProcessor& processor)
    {
        return processor.stateLock;
    }

    // Gives the reverb a set of its own behind the processor's back: while
    // the reverb still holds it, nothing has been handed over since.
    static void plantMarker (VozarevReverbAudioProcessor& processor)
    {
        processor.reverb.setParameters (marker());
    }

    static bool reverbHoldsMarker (const VozarevReverbAudioProcessor& processor)
    {
        return TestSignals::parameterBits (heldByReverb (processor)) == TestSignals::parameterBits (marker());
    }

private:
    static juce::Reverb::Parameters marker()
    {
        return TestSignals::reverbParameters (0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.125f);
    }
};
