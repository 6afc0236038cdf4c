/*
 * Helpers for bit-exact tests: floats to and from their bit patterns, reverb parameter sets built
 * and flattened, seeded noise, and buffers compared or checked sample by sample.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace TestSignals
{
    inline std::uint32_t bitsOf (float value)
    {
        std::uint32_t bits;
        // memcpy copies the representation without type punning, so -0.0 and 0.0 differ and each
        // NaN keeps its own pattern.
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    }

    inline float floatFromBits (std::uint32_t bits)
    {
        float value;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }

    // A parameter set from its six fields, in their declaration order.
    inline juce::Reverb::Parameters reverbParameters (float roomSize, float damping, float wetLevel,
                                                      float dryLevel, float width, float freezeMode)
    {
        juce::Reverb::Parameters p;
        p.roomSize = roomSize;
        p.damping = damping;
        p.wetLevel = wetLevel;
        p.dryLevel = dryLevel;
        p.width = width;
        p.freezeMode = freezeMode;
        return p;
    }

    // The six fields of a parameter set, in their declaration order, as bit patterns.
    inline std::array<std::uint32_t, 6> parameterBits (const juce::Reverb::Parameters& p)
    {
        return { bitsOf (p.roomSize), bitsOf (p.damping), bitsOf (p.wetLevel),
                 bitsOf (p.dryLevel), bitsOf (p.width), bitsOf (p.freezeMode) };
    }

    // Reproducible music-like noise at about -12 dBFS, different in each channel.
    inline void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::int64 seed)
    {
        // A fixed seed gives the same sequence on every run, so the same seed makes the same
        // block.
        juce::Random random (seed);

        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto sample = 0; sample < buffer.getNumSamples(); ++sample)
                buffer.setSample (channel, sample, 0.5f * (random.nextFloat() - 0.5f));
    }

    inline juce::AudioBuffer<float> noise (int numChannels, int numSamples, juce::int64 seed)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        fillWithNoise (buffer, seed);
        return buffer;
    }

    // Compares one channel, which must exist in both buffers; channel counts are not checked here.
    inline bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
    {
        // Comparing bytes rather than floats makes a NaN equal to the same NaN and -0.0 unequal to
        // 0.0.
        return a.getNumSamples() == b.getNumSamples()
            && std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                            sizeof (float) * static_cast<size_t> (a.getNumSamples())) == 0;
    }

    // Every channel, bit for bit.
    inline bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels())
            return false;

        for (auto channel = 0; channel < a.getNumChannels(); ++channel)
            if (! sameBits (a, b, channel))
                return false;

        return true;
    }

    inline bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        // False on the first NaN or infinity in any channel; an empty buffer counts as finite.
        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto sample = 0; sample < buffer.getNumSamples(); ++sample)
                if (! std::isfinite (buffer.getSample (channel, sample)))
                    return false;

        return true;
    }
}
