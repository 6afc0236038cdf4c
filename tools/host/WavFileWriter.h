#pragma once

#include "OutputFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace juce
{
    class AudioFormatWriter;
}

// Writes 32-bit float WAV block by block with JUCE's writer, which makes the
// file RF64 once its data passes 4 GiB. The file at the path is replaced only
// by finish(); until then, and if anything fails, it stays as it was.
class WavFileWriter
{
public:
    // Null, with the file and the cause in `error`, when the path is refused
    // (see OutputFile) or JUCE's writer takes neither the rate nor the channels.
    static std::unique_ptr<WavFileWriter> create (const juce::File& path, const juce::Array<juce::File>& inputs,
                                                  double sampleRate, int numChannels, juce::String& error);

    ~WavFileWriter();

    // False, with the file and the cause in `error`, when the samples cannot be written.
    bool write (const juce::AudioBuffer<float>& samples, int numFrames, juce::String& error);
    bool finish (juce::String& error);

    juce::int64 getFramesWritten() const noexcept { return framesWritten; }

private:
    WavFileWriter (std::unique_ptr<OutputFile>, std::unique_ptr<juce::AudioFormatWriter>);

    std::unique_ptr<OutputFile> output;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::int64 framesWritten = 0;

    JUCE_DECLARE_NON_COPYABLE (WavFileWriter)
};
