#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <optional>

// A whole WAV file in memory (for short files): read as WavFileReader reads,
// written as WavFileWriter writes.
class WavFile
{
public:
    struct Audio
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
    };

    static std::optional<Audio> read (const juce::File& file, juce::String& error);
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, juce::String& error);
};
