/*
 * Reads the samples of a RIFF or RF64 WAVE file as floats. open checks the file, then readHeader
 * walks the chunks, with readFormat filling in the channel count, rate, sample width and encoding;
 * the header walk stops at the start of the data chunk's body and leaves the stream there. After
 * that, each read continues from where the previous one stopped, counting frames in framesRead up
 * to numFrames. Each read pulls raw interleaved frames through frameBuffer in passes of at most
 * readBufferBytes and spreads them into the destination's channels.
 */
#include "WavFileReader.h"

#include <cstring>

namespace
{
    // WAVE format tags for integer PCM, IEEE float and the extensible format, whose real tag sits
    // in its sub-format GUID.
    constexpr juce::uint16 pcmTag = 1;
    constexpr juce::uint16 floatTag = 3;
    constexpr juce::uint16 extensibleTag = 0xfffe;
    // A data size of all ones: in RF64 it defers to the ds64 chunk; in RIFF it means the size was
    // never filled in.
    constexpr juce::uint32 sizeUnknown = 0xffffffff;
    // Raw bytes read at a time: frames of any width fit, however many channels.
    constexpr size_t readBufferBytes = 1 << 18;

    // Packs four characters little-endian so the result equals what readInt returns for those four
    // bytes in the file.
    constexpr int chunkId (const char (&name)[5])
    {
        return static_cast<int> (static_cast<juce::uint32> (static_cast<juce::uint8> (name[0]))
                                 | static_cast<juce::uint32> (static_cast<juce::uint8> (name[1])) << 8
                                 | static_cast<juce::uint32> (static_cast<juce::uint8> (name[2])) << 16
                                 | static_cast<juce::uint32> (static_cast<juce::uint8> (name[3])) << 24);
    }

    // The GUID of an extensible format after its first two bytes, which hold the format tag.
    constexpr juce::uint8 extensibleGuidTail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                     0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };

    float decodeSample (const juce::uint8* sample, int bytesPerSample, bool isFloat)
    {
        switch (bytesPerSample)
        {
            // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0.0, and 255 gives
            // 127/128.
            case 1:  return static_cast<float> (sample[0] - 128) / 128.0f;
            case 2:  return static_cast<float> (static_cast<juce::int16> (juce::ByteOrder::littleEndianShort (sample))) / 32768.0f;
            case 3:  return static_cast<float> (juce::ByteOrder::littleEndian24Bit (sample)) / 8388608.0f;
            default: break;
        }

        // Only 4-byte samples get here, since readFormat allows 1 to 4 bytes per sample.
        const auto bits = juce::ByteOrder::littleEndianInt (sample);

        if (isFloat)
        {
            float value;
            std::memcpy (&value, &bits, sizeof (value));
            return value;
        }

        return static_cast<float> (static_cast<double> (static_cast<juce::int32> (bits)) / 2147483648.0);
    }
}

std::unique_ptr<WavFileReader> WavFileReader::open (const juce::File& file, juce::String& error)
{
    const auto refuse = [&] (const juce::String& cause)
    {
        error = "cannot read " + file.getFullPathName() + ": " + cause;
        // Returns a null pointer typed as nullptr_t, which converts to the function's result.
        return nullptr;
    };

    if (file.isDirectory())
        return refuse ("it is a directory");

    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (stream->failedToOpen())
        return refuse (stream->getStatus().getErrorMessage());

    // The reader takes ownership of the stream and reads from it for its whole life.
    std::unique_ptr<WavFileReader> reader (new WavFileReader (std::move (stream)));
    const auto problem = reader->readHeader();

    if (problem.isNotEmpty())
    {
        error = file.getFullPathName() + " is not a WAV file the host can render: " + problem;
        return nullptr;
    }

    return reader;
}

WavFileReader::WavFileReader (std::unique_ptr<juce::FileInputStream> stream) : input (std::move (stream)) {}

juce::String WavFileReader::describeSampleRates()
{
    // Formatted with no decimals.
    return juce::String (lowestSampleRate, 0) + " to " + juce::String (highestSampleRate, 0) + " Hz";
}

juce::String WavFileReader::readHeader()
{
    const auto fileSize = input->getTotalLength();
    const auto riff = input->readInt();
    input->readInt(); // the RIFF size, which the chunks themselves make up for

    // Needs 12 bytes for the RIFF id, size and WAVE id; the WAVE id is read only when the first
    // two checks pass.
    if (fileSize < 12 || (riff != chunkId ("RIFF") && riff != chunkId ("RF64")) || input->readInt() != chunkId ("WAVE"))
        return "it does not start with a RIFF or RF64 WAVE header";

    const auto isRF64 = riff == chunkId ("RF64");
    juce::int64 rf64DataSize = -1;
    auto hasFormat = false;

    for (;;)
    {
        const auto chunkStart = input->getPosition();

        // Running out of chunks before a data chunk is an error; which one depends on whether a
        // format was seen.
        if (fileSize - chunkStart < 8)
            return hasFormat ? "it has no data chunk" : "it has no format chunk";

        const auto id = input->readInt();
        const auto size = static_cast<juce::uint32> (input->readInt());
        const auto bodyStart = chunkStart + 8;
        // Compared in 64 bits so a size near 4 GiB cannot wrap.
        const auto fitsInFile = static_cast<juce::int64> (size) <= fileSize - bodyStart;

        if (id == chunkId ("data"))
        {
            if (! hasFormat)
                return "its data chunk comes before its format chunk";

            auto claimed = static_cast<juce::int64> (size);

            if (isRF64 && size == sizeUnknown && rf64DataSize >= 0)
                claimed = rf64DataSize;

            const auto available = fileSize - bodyStart;
            const auto usable = juce::jmin (claimed, available);
            // Whole frames only: claimed 1000 bytes, 600 in the file and 4 bytes per frame give
            // 150 frames. A format chunk came first, so bytesPerFrame is at least 1 here.
            numFrames = usable / bytesPerFrame;

            if (claimed > available)
                warning = (size == sizeUnknown && ! isRF64 ? "its data size is not set (as when written to a pipe)"
                                                           : "its data chunk claims " + juce::String (claimed) + " bytes, the file holds "
                                                                 + juce::String (available))
                        + "; reading the " + juce::String (numFrames) + " frames there";

            // Returns with the stream at the start of the data body, where read expects it.
            return {};
        }

        if (id == chunkId ("fmt "))
        {
            if (hasFormat)
                return "it has two format chunks";

            if (! fitsInFile)
                return "its format chunk is cut short";

            // readFormat may stop anywhere in the chunk; the seek at the end of the loop moves
            // past its whole body.
            const auto problem = readFormat (size);

            if (problem.isNotEmpty())
                return problem;

            hasFormat = true;
        }
        else if (id == chunkId ("ds64") && isRF64)
        {
            if (size < 24 || ! fitsInFile)
                return "its ds64 chunk is cut short";

            // The first 64-bit field is skipped; the second is the data size, kept for a data
            // chunk whose size is all ones.
            input->readInt64(); // the RF64 size
            rf64DataSize = input->readInt64();
        }

        // Chunk bodies are padded to even length: a 17-byte chunk at 12 is followed by one at 12 +
        // 8 + 17 + 1 = 38. Unknown chunks are skipped this way.
        input->setPosition (bodyStart + size + (size & 1));
    }
}

juce::String WavFileReader::readFormat (juce::int64 chunkSize)
{
    constexpr juce::int64 plainSize = 16, extensibleSize = 40;

    if (chunkSize < plainSize)
        return "its format chunk is cut short";

    auto tag = static_cast<juce::uint16> (input->readShort());
    const auto channels = static_cast<juce::uint16> (input->readShort());
    const auto rate = static_cast<juce::uint32> (input->readInt());
    input->readInt(); // bytes per second, which follows from the rest
    const auto blockAlign = static_cast<juce::uint16> (input->readShort());
    const auto bits = static_cast<juce::uint16> (input->readShort());
    // Rounds the bits up to whole bytes: 12 bits take a 16-bit slot, 24 bits a 24-bit one.
    auto containerBits = static_cast<int> ((bits + 7) / 8 * 8);
    auto validBits = static_cast<int> (bits);

    if (tag == extensibleTag)
    {
        if (chunkSize < extensibleSize)
            return "its extensible format chunk is cut short";

        input->readShort(); // the extension's size
        const auto declaredValidBits = static_cast<juce::uint16> (input->readShort());
        input->readInt(); // the speaker positions
        juce::uint8 guid[16] = {};
        input->read (guid, sizeof (guid));

        if (std::memcmp (guid + 2, extensibleGuidTail, sizeof (extensibleGuidTail)) != 0)
            return "its extensible sub-format is neither PCM nor IEEE float";

        // The sub-format's first two bytes hold the real tag, read little-endian; in an extensible
        // chunk the bits field gives the slot, and a zero valid-bits field means the whole slot.
        tag = juce::ByteOrder::littleEndianShort (guid);
        containerBits = bits;
        validBits = declaredValidBits == 0 ? bits : declaredValidBits;
    }

    if (tag != pcmTag && tag != floatTag)
        return "its sample format " + juce::String::toHexString (static_cast<int> (tag)).paddedLeft ('0', 4)
             + " is neither PCM (1) nor IEEE float (3)";

    if (channels == 0)
        return "it has no channels";

    if (rate < lowestSampleRate || rate > highestSampleRate)
        return "its sample rate of " + juce::String (rate) + " Hz is outside the " + describeSampleRates() + " the host renders at";

    isFloat = tag == floatTag;

    if (isFloat && (containerBits != 32 || validBits != 32))
        return juce::String (bits) + "-bit float samples are not supported (only 32-bit float)";

    if (containerBits < 8 || containerBits > 32 || validBits < 1 || validBits > containerBits)
        return juce::String (validBits) + "-bit PCM samples in " + juce::String (containerBits)
             + "-bit slots are not supported (only 8, 16, 24 and 32-bit slots)";

    numChannels = channels;
    sampleRate = rate;
    bytesPerSample = containerBits / 8;
    // Two channels of 24-bit slots make 3 bytes per sample and 6 per frame, which the block
    // alignment must match.
    bytesPerFrame = numChannels * bytesPerSample;

    if (blockAlign != bytesPerFrame)
        return "its block alignment of " + juce::String (blockAlign) + " bytes does not match "
             + juce::String (numChannels) + " channels of " + juce::String (bytesPerSample) + " bytes";

    return {};
}

int WavFileReader::read (juce::AudioBuffer<float>& destination, int maxFrames)
{
    // Never more than the frames left, and none for a negative request.
    const auto toRead = static_cast<int> (juce::jmin (static_cast<juce::int64> (juce::jmax (0, maxFrames)), numFrames - framesRead));
    // At least one frame per pass, even when a single frame is larger than the buffer; 2 channels
    // of 3 bytes give 43690 frames per pass.
    const auto framesAtATime = juce::jmax (1, static_cast<int> (readBufferBytes) / bytesPerFrame);
    frameBuffer.resize (static_cast<size_t> (juce::jmin (toRead, framesAtATime) * bytesPerFrame));

    for (int done = 0; done < toRead;)
    {
        const auto count = juce::jmin (toRead - done, framesAtATime);
        const auto bytes = count * bytesPerFrame;

        // A short read gives -1 without advancing framesRead.
        if (input->read (frameBuffer.data(), bytes) != bytes)
            return -1;

        // Each pass lands after the frames already done, so the destination needs room for toRead
        // samples from its start.
        decode (frameBuffer.data(), count, destination, done);
        done += count;
    }

    framesRead += toRead;
    return toRead;
}

void WavFileReader::decode (const juce::uint8* frames, int count, juce::AudioBuffer<float>& destination, int offset) const
{
    // Extra file channels are skipped and extra destination channels are left as they were.
    const auto channels = juce::jmin (numChannels, destination.getNumChannels());

    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samples = destination.getWritePointer (channel, offset);
        // Interleaved frames: a channel's sample sits at its index times the sample width within
        // each frame, and frames are bytesPerFrame apart.
        const auto* source = frames + channel * bytesPerSample;

        for (int frame = 0; frame < count; ++frame)
            samples[frame] = decodeSample (source + frame * bytesPerFrame, bytesPerSample, isFloat);
    }
}
