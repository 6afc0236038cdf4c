/*
 * Checks the host program's WAV reader through its render command. Each crafted file is written
 * into one shared scratch folder and rendered with the effect off and no tail. A readable file
 * must produce exactly numFrames stereo frames of the expected samples. A refused file must end
 * with exit code 1, a message naming the input and the cause, and no output file. Many cases have
 * headers that claim sizes or formats the bytes do not back.
 */
#include "CraftedWav.h"
#include "HostProgram.h"
#include "IntegrationSetup.h"
#include "ScratchFolder.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using CraftedWav::chunk;
    using CraftedWav::file;
    using CraftedWav::formatChunk;
    using CraftedWav::frames;

    // Each case's data chunk holds this many whole frames, and every render must output exactly
    // this many, so a part frame at the end must be dropped.
    constexpr int numFrames = 8;

    // A frame of `channels` samples, the first two given, the rest silent.
    juce::MemoryBlock wideFrames (int channels, std::initializer_list<juce::uint8> firstTwo, int count)
    {
        // The frame size is channels times one sample's width, taken as half of the two samples
        // given. For example, 2881 channels of 16-bit give 2881 × 4 / 2 = 5762 bytes, and only the
        // first four are set.
        std::vector<juce::uint8> frame (static_cast<size_t> (channels) * firstTwo.size() / 2, 0);
        std::copy (firstTwo.begin(), firstTwo.end(), frame.begin());
        juce::MemoryBlock block;

        for (int i = 0; i < count; ++i)
            block.append (frame.data(), frame.size());

        return block;
    }

    // Concatenates the blocks in order; used to put a stray part frame after whole frames.
    juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
    {
        juce::MemoryBlock block;

        for (const auto& part : parts)
            block.append (part.getData(), part.getSize());

        return block;
    }

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        // For a render, the warning it gives (empty for none); for a refusal, its cause.
        const char* message;
        // False means the run must exit with 1 and write no output file.
        bool renders;
        // What every frame reads, left and right; a mono file feeds both.
        float left = 0.5f, right = -0.5f;
    };

    std::vector<Case> cases()
    {
        // These blocks are shared by many cases, and each rendering case that keeps the default
        // left and right expects its frames to read as that same pair.
        const auto pcm16 = frames ({ 0x00, 0x40, 0x00, 0xc0 }, numFrames);
        const auto pcm24 = frames ({ 0x00, 0x00, 0x40, 0x00, 0x00, 0xc0 }, numFrames);
        const auto float32 = frames ({ 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0xbf }, numFrames);
        // The defaults give 16-bit stereo PCM at 48000 Hz with a block alignment of 2 × 2 = 4.
        const auto stereo16 = formatChunk ();

        // Refusal messages can be a leading part of the cause, since they are matched with
        // contains. For example, 32768 channels of 2 bytes give a block alignment of 65536, cut to
        // 0 in 16 bits, while 32768 8-bit channels give 32768, which fits. The 200 MHz file is 12
        // + 24 + 8 = 44 bytes. The 2 GB claim sits over 8 frames of 4 bytes, which is 32 bytes.
        return {
            // Read right.
            { "16-bit PCM", file ({ stereo16, chunk ("data", pcm16) }), "", true },
            { "8-bit PCM", file ({ formatChunk (1, 2, 48000, 8), chunk ("data", frames ({ 0xc0, 0x40 }, numFrames)) }), "", true },
            { "24-bit PCM", file ({ formatChunk (1, 2, 44100, 24), chunk ("data", pcm24) }), "", true },
            { "32-bit PCM", file ({ formatChunk (1, 2, 96000, 32), chunk ("data", frames ({ 0, 0, 0, 0x40, 0, 0, 0, 0xc0 }, numFrames)) }), "", true },
            { "32-bit float", file ({ formatChunk (3, 2, 48000, 32), chunk ("data", float32) }), "", true },
            { "extensible 24-bit PCM", file ({ formatChunk (0xfffe, 2, 48000, 24, {}, 24, 1), chunk ("data", pcm24) }), "", true },
            { "extensible float", file ({ formatChunk (0xfffe, 2, 768000, 32, {}, 32, 3), chunk ("data", float32) }), "", true },
            { "12 bits in 16-bit slots", file ({ formatChunk (1, 2, 48000, 12), chunk ("data", pcm16) }), "", true },
            { "20 bits in 24-bit slots", file ({ formatChunk (0xfffe, 2, 8000, 24, {}, 20, 1), chunk ("data", pcm24) }), "", true },
            { "mono feeds both channels", file ({ formatChunk (1, 1, 48000, 16), chunk ("data", frames ({ 0x00, 0x40 }, numFrames)) }), "", true, 0.5f, 0.5f },
            { "other chunks first, odd-sized", file ({ chunk ("LIST", frames ({ 1, 2, 3 }, 1)), stereo16, chunk ("data", pcm16) }), "", true },
            { "a part frame at the end", file ({ stereo16, chunk ("data", joined ({ pcm16, frames ({ 1, 2, 3 }, 1) })) }), "", true },
            { "32768 8-bit channels", file ({ formatChunk (1, 0x8000, 48000, 8), chunk ("data", wideFrames (0x8000, { 0xc0, 0x40 }, numFrames)) }), "", true },
            { "1441 float channels", file ({ formatChunk (3, 1441, 48000, 32), chunk ("data", wideFrames (1441, { 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x00, 0xbf }, numFrames)) }), "", true },
            { "2881 16-bit channels", file ({ formatChunk (1, 2881, 48000, 16), chunk ("data", wideFrames (2881, { 0x00, 0x40, 0x00, 0xc0 }, numFrames)) }), "", true },
            // Sizes beyond the file: what is there is read.
            { "data chunk claims 2 GB", file ({ stereo16, chunk ("data", pcm16, 0x7ffffff0u) }), "its data chunk claims 2147483632 bytes, the file holds 32", true },
            { "written to a pipe", file ({ stereo16, chunk ("data", pcm16, 0xffffffffu) }, 0xffffffffu), "written to a pipe", true },

            // Refused.
            { "not a WAV file", juce::MemoryBlock ("this is not a WAV file", 22), "it does not start with a RIFF or RF64 WAVE header", false },
            { "16-bit float", file ({ formatChunk (3, 2, 48000, 16), chunk ("data", pcm16) }), "16-bit float samples are not supported", false },
            { "64-bit float", file ({ formatChunk (3, 2, 48000, 64), chunk ("data", float32) }), "64-bit float samples are not supported", false },
            { "ADPCM", file ({ formatChunk (2, 2, 48000, 4), chunk ("data", pcm16) }), "its sample format 0002 is neither PCM (1) nor IEEE float (3)", false },
            { "extensible of another kind", file ({ formatChunk (0xfffe, 2, 48000, 16, {}, 16, 2), chunk ("data", pcm16) }), "its sample format 0002 is neither PCM", false },
            { "40-bit slots", file ({ formatChunk (0xfffe, 2, 48000, 40, {}, 40, 1), chunk ("data", pcm16) }), "40-bit PCM samples in 40-bit slots are not supported", false },
            { "no channels", file ({ formatChunk (1, 0, 48000, 16, 0), chunk ("data", pcm16) }), "it has no channels", false },
            { "100 Hz", file ({ formatChunk (1, 2, 100, 16), chunk ("data", pcm16) }), "its sample rate of 100 Hz is outside the 8000 to 768000 Hz", false },
            { "2^31-1 Hz", file ({ formatChunk (1, 2, 0x7fffffff, 16), chunk ("data", pcm16) }), "its sample rate of 2147483647 Hz", false },
            { "44 bytes claiming 200 MHz", file ({ formatChunk (1, 2, 200000000, 16), chunk ("data", {}, 0x7ffffff0u) }), "its sample rate of 200000000 Hz", false },
            { "block alignment off", file ({ formatChunk (1, 2, 48000, 16, 3), chunk ("data", pcm16) }), "its block alignment of 3 bytes does not match 2 channels of 2 bytes", false },
            { "32768 16-bit channels", file ({ formatChunk (1, 0x8000, 48000, 16), chunk ("data", pcm16) }), "its block alignment of 0 bytes does not match 32768 channels", false },
            { "no data chunk", file ({ stereo16, chunk ("LIST", pcm16) }), "it has no data chunk", false },
            { "no format chunk", file ({ chunk ("LIST", pcm16) }), "it has no format chunk", false },
            { "data before format", file ({ chunk ("data", pcm16), stereo16 }), "its data chunk comes before its format chunk", false },
            { "format chunk cut short", file ({ chunk ("fmt ", frames ({ 1, 0, 2, 0 }, 2)), chunk ("data", pcm16) }), "its format chunk is cut short", false },
            { "format chunk beyond the file", file ({ chunk ("fmt ", frames ({ 1, 0, 2, 0 }, 4), 0x1000) }), "its format chunk is cut short", false },
        };
    }

    // With the effect off and no tail, what comes out is what the host read.
    void render (const Case& c, const ScratchFolder& scratch)
    {
        // Spaces and carets become underscores, so each case gets its own plain file name; "2^31-1
        // Hz" becomes "2_31-1_Hz.wav".
        const auto input = scratch.getFile (juce::String (c.name).replaceCharacters (" ^", "__") + ".wav");
        const auto output = scratch.getFile ("out.wav");
        // Deleted first, so a refused case is not passed or failed on the output an earlier case
        // left behind.
        output.deleteFile();
        ASSERT_TRUE (input.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        const auto run = HostProgram::run ({ "render", IntegrationSetup::bundlePath(), input.getFullPathName(),
                                             output.getFullPathName(), "--off", "--tail", "0" });
        const juce::String message (c.message);

        if (! c.renders)
        {
            EXPECT_EQ (run.exitCode, 1) << run.output;
            // The cause must follow the full input path, so the message shows which file was
            // refused.
            EXPECT_TRUE (run.output.contains (input.getFullPathName() + " is not a WAV file the host can render: " + message)) << run.output;
            EXPECT_FALSE (output.exists());
            return;
        }

        ASSERT_EQ (run.exitCode, 0) << run.output;
        // A warning must appear exactly when the case names one. With an empty message,
        // contains("") is always true, so the next check only matters for warnings.
        EXPECT_EQ (run.output.contains ("warning"), message.isNotEmpty()) << run.output;
        EXPECT_TRUE (run.output.contains (message)) << run.output;

        juce::String error;
        const auto rendered = WavFile::read (output, error);
        ASSERT_TRUE (rendered.has_value()) << error;
        // Mono input must also come out as two channels, and a reader that kept a part frame or
        // believed a claimed size would fail the frame count.
        ASSERT_EQ (rendered->samples.getNumSamples(), numFrames);
        ASSERT_EQ (rendered->samples.getNumChannels(), 2);

        for (int frame = 0; frame < numFrames; ++frame)
        {
            // Compared exactly, so any conversion error in the reader shows.
            EXPECT_EQ (rendered->samples.getSample (0, frame), c.left) << frame;
            EXPECT_EQ (rendered->samples.getSample (1, frame), c.right) << frame;
        }
    }
}

// Each file through `render`: read right (the output holds exactly the samples
// the file holds), or refused with a message that names the file and the
// cause, leaving no output behind.
TEST (WavHeaders, ReadRightOrRefusedWithTheCause)
{
    // One folder serves all cases, and it is removed with every input and output when the test
    // ends.
    ScratchFolder scratch;

    for (const auto& c : cases())
    {
        // Labels failures with the case name, which render's own assertions do not print.
        SCOPED_TRACE (c.name);
        render (c, scratch);
    }
}
