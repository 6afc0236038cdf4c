#pragma once

#include "VozarevReverbAudioProcessor.h"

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

    // Gives the reverb a set behind the processor's back: if the next block
    // leaves it there, that block handed nothing over.
    static void plantInReverb (VozarevReverbAudioProcessor& processor, const juce::Reverb::Parameters& marker)
    {
        processor.reverb.setParameters (marker);
    }
};
