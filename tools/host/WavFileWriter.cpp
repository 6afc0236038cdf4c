#include "WavFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    // JUCE's writer deletes the stream it writes to; the output file keeps its
    // own, to check once the writer has finished with it.
    class BorrowedStream : public juce::OutputStream
    {
    public:
        explicit BorrowedStream (juce::OutputStream& streamToUse) : stream (streamToUse) {}

        void flush() override { stream.flush(); }
        bool setPosition (juce::int64 position) override { return stream.setPosition (position); }
        juce::int64 getPosition() override { return stream.getPosition(); }
        bool write (const void* data, size_t numBytes) override { return stream.write (data, numBytes); }

    private:
        juce::OutputStream& stream;
    };
}

std::unique_ptr<WavFileWriter> WavFileWriter::create (const juce::File& path, const juce::Array<juce::File>& inputs,
                                                      double sampleRate, int numChannels, juce::String& error)
{
    auto output = OutputFile::create (path, inputs, error);

    if (output == nullptr)
        return nullptr;

    constexpr int floatBits = 32;
    auto stream = std::make_unique<BorrowedStream> (output->getStream());
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate,
                                                                             static_cast<unsigned int> (numChannels),
                                                                             floatBits, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write " + path.getFullPathName() + ": no WAV file with " + juce::String (numChannels)
              + " channels at " + juce::String (sampleRate) + " Hz";
        return nullptr;
    }

    stream.release(); // the writer owns it now

    return std::unique_ptr<WavFileWriter> (new WavFileWriter (std::move (output), std::move (writer)));
}

WavFileWriter::WavFileWriter (std::unique_ptr<OutputFile> outputFile, std::unique_ptr<juce::AudioFormatWriter> audioWriter)
    : output (std::move (outputFile)), writer (std::move (audioWriter))
{
}

// Out of line, where the writer's type is whole; the members' order closes
// the writer before the output file goes.
WavFileWriter::~WavFileWriter() = default;

bool WavFileWriter::write (const juce::AudioBuffer<float>& samples, int numFrames, juce::String& error)
{
    if (! writer->writeFromAudioSampleBuffer (samples, 0, numFrames))
    {
        error = output->getWriteError();
        return false;
    }

    framesWritten += numFrames;
    return true;
}

bool WavFileWriter::finish (juce::String& error)
{
    // The writer completes the header as it goes.
    writer.reset();
    return output->commit (error);
}
