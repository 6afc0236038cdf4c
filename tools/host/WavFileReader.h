#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Reads a WAV file block by block, so memory does not grow with its length.
// The header is checked whole before any audio is read, and nothing in it is
// trusted beyond what the file holds. Takes RIFF and RF64, PCM of 8, 16, 24
// and 32 bits (narrower samples left-justified in those slots, as the format
// stores them), and 32-bit float, plain or WAVE_FORMAT_EXTENSIBLE, at the
// rates the host renders at.
class WavFileReader
{
public:
    // The rates the host renders at, from a file or as --rate gives them.
    static constexpr double lowestSampleRate = 8000.0;
    static constexpr double highestSampleRate = 768000.0;
    // Those rates for messages: "<lowest> to <highest> Hz".
    static juce::String describeSampleRates();

    // Null, with the file and the cause in `error`, for anything else.
    static std::unique_ptr<WavFileReader> open (const juce::File& file, juce::String& error);

    int getNumChannels() const noexcept { return numChannels; }
    double getSampleRate() const noexcept { return sampleRate; }
    juce::int64 getLengthInFrames() const noexcept { return numFrames; }

    // What was read differently from what the header claims, or empty.
    const juce::String& getWarning() const noexcept { return warning; }

    // Reads the next frames into `destination` from its first sample, one
    // channel of the file into each of its channels (those beyond the
    // file's are left alone). Returns how many were read: fewer than
    // asked only at the end, or -1 when the file cannot be read.
    int read (juce::AudioBuffer<float>& destination, int maxFrames);

private:
    explicit WavFileReader (std::unique_ptr<juce::FileInputStream>);

    juce::String readHeader();
    juce::String readFormat (juce::int64 chunkSize);
    void decode (const juce::uint8* frames, int count, juce::AudioBuffer<float>& destination, int offset) const;

    std::unique_ptr<juce::FileInputStream> input;

    int numChannels = 0;
    double sampleRate = 0.0;
    int bytesPerSample = 0;
    bool isFloat = false;
    int bytesPerFrame = 0;
    juce::int64 numFrames = 0;
    juce::int64 framesRead = 0;
    juce::String warning;

    std::vector<juce::uint8> frameBuffer;

    JUCE_DECLARE_NON_COPYABLE (WavFileReader)
};
