#pragma once

#include <cstdint>

// The setups the plug-in runs under. A host's setupProcessing outside them is
// refused, and prepareToPlay keeps the previous rate for a rate outside them.
struct ProcessingLimits
{
    // juce::Reverb sizes each delay line as int (rate) * tuning / 44100 samples.
    // Below the lowest rate its shortest line (tuning 225) gets no sample and
    // processing divides by zero; from the limit on, int (rate) * 1640 (its
    // longest tuning) overflows.
    static constexpr double lowestSampleRate = 196.0;
    static constexpr double sampleRateLimit = 1309442.0;

    // JUCE's VST3 client keeps float and double scratch buffers of the maximum
    // block size for every channel: 24 MB in stereo at this size.
    static constexpr std::int32_t largestBlockSize = 1 << 20;

    // False for NaN and the infinities too.
    static constexpr bool isUsableSampleRate (double sampleRate) noexcept
    {
        return sampleRate >= lowestSampleRate && sampleRate < sampleRateLimit;
    }

    static constexpr bool isUsableBlockSize (std::int32_t maximumBlockSize) noexcept
    {
        return maximumBlockSize > 0 && maximumBlockSize <= largestBlockSize;
    }
};
