/*
 * Reads or writes a whole WAV file in one go by driving the streaming reader and writer over a
 * single in-memory buffer.
 */
#include "WavFile.h"

#include "WavFileReader.h"
#include "WavFileWriter.h"

std::optional<WavFile::Audio> WavFile::read (const juce::File& file, juce::String& error)
{
    const auto reader = WavFileReader::open (file, error);

    if (reader == nullptr)
        return std::nullopt;

    // AudioBuffer counts samples in int, so longer files cannot be held.
    if (reader->getLengthInFrames() > std::numeric_limits<int>::max())
    {
        error = file.getFullPathName() + " is too long to hold in memory";
        return std::nullopt;
    }

    Audio audio;
    audio.sampleRate = reader->getSampleRate();
    const auto numFrames = static_cast<int> (reader->getLengthInFrames());
    audio.samples.setSize (reader->getNumChannels(), numFrames);

    // The reader gives -1 on a failed read, which also fails this check.
    if (reader->read (audio.samples, numFrames) != numFrames)
    {
        error = "cannot read the samples of " + file.getFullPathName();
        return std::nullopt;
    }

    return audio;
}

bool WavFile::write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, juce::String& error)
{
    const auto writer = WavFileWriter::create (file, {}, sampleRate, samples.getNumChannels(), error);

    if (writer == nullptr)
        return false;

    // finish runs only when every sample was written.
    return writer->write (samples, samples.getNumSamples(), error) && writer->finish (error);
}
