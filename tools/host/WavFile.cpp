#include "WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

std::optional<WavFile::Audio> WavFile::read (const juce::File& file, juce::String& error)
{
    auto stream = file.createInputStream();

    if (stream == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return std::nullopt;
    }

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));

    constexpr juce::int64 maximumSamples = std::numeric_limits<int>::max();

    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0
        || reader->lengthInSamples > maximumSamples)
    {
        error = "not a usable WAV file: " + file.getFullPathName();
        return std::nullopt;
    }

    Audio audio;
    audio.sampleRate = reader->sampleRate;
    const auto numSamples = static_cast<int> (reader->lengthInSamples);
    audio.samples.setSize (static_cast<int> (reader->numChannels), numSamples);

    if (! reader->read (&audio.samples, 0, numSamples, 0, true, true))
    {
        error = "cannot read the samples of " + file.getFullPathName();
        return std::nullopt;
    }

    return audio;
}

bool WavFile::write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, juce::String& error)
{
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    constexpr int floatBits = 32;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate,
                                                                             static_cast<unsigned int> (samples.getNumChannels()),
                                                                             floatBits, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write a WAV file with " + juce::String (samples.getNumChannels()) + " channels at "
              + juce::String (sampleRate) + " Hz";
        return false;
    }

    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
    {
        error = "cannot write the samples to " + file.getFullPathName();
        return false;
    }

    return true;
}
