/*
 * Pairs one seeded noise block with its copy, so the processor and the reference each process
 * identical input, then compares the results bit for bit.
 */
#pragma once

#include "ProcessorCalls.h"
#include "ReferenceReverb.h"
#include "TestSignals.h"

// The same block of noise run through the processor and through the reference.
struct SideBySide
{
    juce::AudioBuffer<float> ours, expected;

    static SideBySide run (juce::AudioProcessor& processor, ReferenceReverb& reference,
                           int numChannels, int numSamples, juce::int64 seed)
    {
        SideBySide blocks { TestSignals::noise (numChannels, numSamples, seed), {} };
        blocks.expected = blocks.ours;
        // Each call advances both reverbs' state, so repeated runs keep them in step.
        ProcessorCalls::processBlock (processor, blocks.ours);
        reference.process (blocks.expected);
        return blocks;
    }

    bool match() const { return TestSignals::sameBits (ours, expected); }
};
