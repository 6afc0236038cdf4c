/*
 * Renders what the plug-in should output: a copy of the input passed through a new juce::Reverb
 * set from the settings, block by block, or the copy unchanged when the effect is off.
 */
#include "ReferenceReverb.h"

juce::AudioBuffer<float> ReferenceReverb::render (const juce::AudioBuffer<float>& input, const Settings& settings,
                                                  double sampleRate, int blockSize)
{
    juce::AudioBuffer<float> output (input);

    if (! settings.enabled)
        return output;

    juce::Reverb::Parameters parameters;
    parameters.roomSize = settings.roomSize;
    parameters.damping = settings.damping;
    parameters.wetLevel = settings.wetLevel;
    parameters.dryLevel = settings.dryLevel;
    parameters.width = settings.width;
    parameters.freezeMode = 0.25f;

    juce::Reverb reverb;
    reverb.setParameters (parameters);
    reverb.setSampleRate (sampleRate);

    const juce::ScopedNoDenormals noDenormals;

    // Uses whole blocks of blockSize samples and a shorter last block, so 100 samples at blockSize
    // 64 are processed as 64 and then 36.
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, output.getNumSamples() - start);

        // Only channels 0 and 1 are processed, and any further channels keep the input's samples.
        if (output.getNumChannels() >= 2)
            reverb.processStereo (output.getWritePointer (0, start), output.getWritePointer (1, start), length);
        else
            reverb.processMono (output.getWritePointer (0, start), length);
    }

    return output;
}
