/*
 * Runs the command-line host program as a separate process through HostProgram::run, and checks
 * its exit code, its printed output and the files it writes into a scratch folder. The commands
 * exercised are info, render, save-state and editor. A state file saved by one run is fed to a
 * later render, and a table of bad arguments fixes exit code 2 for usage errors and 1 for files
 * that cannot be read or written.
 */
#include "HostCommandLine.h"
#include "HostProgram.h"
#include "IntegrationSetup.h"
#include "ScratchFolder.h"
#include "ScreenAccess.h"
#include "StateRecord.h"
#include "TestSignal.h"
#include "WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Gives each test its own ScratchFolder, and pathOf names files inside it.
    class CommandLine : public testing::Test
    {
    protected:
        ScratchFolder scratch;

        juce::String pathOf (const char* name) const { return scratch.pathOf (name); }
    };
}

TEST_F (CommandLine, InfoPrintsWhatAHostSees)
{
    // info with only the bundle path; each expected line must appear somewhere in the output, in
    // any order.
    const auto run = HostProgram::run ({ "info", IntegrationSetup::bundlePath() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Name, vendor, category and version, the bypass parameter's id in decimal and hex, two layout
    // answers, and latency and tail as printed.
    for (const auto* line : { "Name: Vozarev Reverb", "Vendor: Zedezo Audio", "Category: Fx|Reverb", "Version: 1.0.1",
                              "\"Bypass\" id 1652125811 (0x62797073)", "stereo -> stereo: accepted", "mono -> stereo: refused",
                              "Latency: 0 samples", "Tail: 0 s" })
        EXPECT_TRUE (run.output.contains (line)) << line << "\n" << run.output;
}

TEST_F (CommandLine, RenderWritesTheReverberatedTestSignal)
{
    // No input file is given, so render uses the built-in test signal at 48 kHz.
    const auto run = HostProgram::run ({ "render", IntegrationSetup::bundlePath(), pathOf ("wet.wav") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::String error;
    const auto wet = WavFile::read (pathOf ("wet.wav"), error);
    ASSERT_TRUE (wet.has_value()) << error;
    EXPECT_EQ (wet->sampleRate, 48000.0);
    ASSERT_EQ (wet->samples.getNumChannels(), 2);
    ASSERT_EQ (wet->samples.getNumSamples(), static_cast<int> (TestSignal::lengthSeconds * 48000.0));

    // Loud before the sound ends (above 0.1) and above 1e-3 after it, which only a reverb tail can
    // supply.
    const auto tailStart = static_cast<int> (TestSignal::soundEndsSeconds * 48000.0);
    EXPECT_GT (wet->samples.getMagnitude (0, tailStart), 0.1f);
    EXPECT_GT (wet->samples.getMagnitude (tailStart, wet->samples.getNumSamples() - tailStart), 1.0e-3f);

    // Written as 32-bit float, so quiet tail samples keep their precision.
    juce::WavAudioFormat format;
    // Reopened with JUCE's WAV reader, because the buffer WavFile::read returns does not show how
    // the samples were stored. The stream is released to the reader, and the true argument has
    // JUCE delete it if opening fails.
    const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (juce::File (pathOf ("wet.wav")).createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->bitsPerSample, 32u);
}

// A state saved with the effect switched off, handed back on the next run:
// the test signal comes out exactly as it went in.
TEST_F (CommandLine, SavedStateGovernsTheNextRender)
{
    // --room sets the saved room size to 0.25 and --off saves the effect switched off; both are
    // read back from the file below.
    const auto save = HostProgram::run ({ "save-state", IntegrationSetup::bundlePath(), pathOf ("off.state"), "--room", "0.25", "--off" });
    ASSERT_EQ (save.exitCode, 0) << save.output;

    juce::MemoryBlock state;
    ASSERT_TRUE (juce::File (pathOf ("off.state")).loadFileAsData (state));
    ASSERT_GT (state.getSize(), 15u);
    // The file must end in the 15 bytes of the private data name that closes JUCE's private block.
    EXPECT_EQ (std::string (static_cast<const char*> (state.getData()) + state.getSize() - 15, 15), "JUCEPrivateData");
    const auto record = StateRecord::readFrom (state);
    EXPECT_EQ (record.roomSize, 0.25f);
    EXPECT_FALSE (record.enabled);

    // A block size of 100 divides neither 512 nor the signal into powers of two, so block
    // boundaries fall unevenly, and the output must still equal the input bit for bit.
    const auto run = HostProgram::run ({ "render", IntegrationSetup::bundlePath(), pathOf ("dry.wav"), "--state", pathOf ("off.state"),
                                "--block", "100" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::String error;
    const auto dry = WavFile::read (pathOf ("dry.wav"), error);
    ASSERT_TRUE (dry.has_value()) << error;

    const auto input = TestSignal::create (48000.0);
    ASSERT_EQ (dry->samples.getNumSamples(), input.getNumSamples());

    // Each channel is compared as one run of bytes, so even a change to a sign bit or a NaN
    // payload fails.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (dry->samples.getReadPointer (channel), input.getReadPointer (channel),
                                sizeof (float) * static_cast<size_t> (input.getNumSamples())), 0) << channel;
}

TEST_F (CommandLine, RenderOfAnInputFileAddsTheTail)
{
    // A single unit impulse at the start of 4800 samples, written at 44.1 kHz.
    juce::AudioBuffer<float> click (1, 4800);
    click.clear();
    click.setSample (0, 0, 1.0f);
    juce::String error;
    ASSERT_TRUE (WavFile::write (pathOf ("click.wav"), click, 44100.0, error)) << error;

    // --tail 0.5 adds half a second after the input: 0.5 × 44100 = 22050 samples past its 4800.
    const auto run = HostProgram::run ({ "render", IntegrationSetup::bundlePath(), pathOf ("click.wav"), pathOf ("out.wav"), "--tail", "0.5" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto out = WavFile::read (pathOf ("out.wav"), error);
    ASSERT_TRUE (out.has_value()) << error;
    // The output keeps the input file's rate rather than the 48 kHz used for the built-in signal.
    EXPECT_EQ (out->sampleRate, 44100.0);
    EXPECT_EQ (out->samples.getNumChannels(), 2);
    EXPECT_EQ (out->samples.getNumSamples(), 4800 + 22050);
    EXPECT_GT (out->samples.getMagnitude (4800, 22050), 1.0e-4f);
}

TEST_F (CommandLine, BadArgumentsAndUnreadableFilesFailCleanly)
{
    const auto bundle = IntegrationSetup::bundlePath();
    // Plain text under a .wav name, for the header check in the cases below.
    ASSERT_TRUE (juce::File (pathOf ("not-audio.wav")).replaceWithText ("this is not a WAV file"));
    // One byte over the limit, sparse where the system allows.
    {
        juce::FileOutputStream huge (juce::File (pathOf ("huge.state")));
        // Seeking to largestStateFile and writing one byte gives a file of largestStateFile + 1
        // bytes without writing the bytes before it.
        ASSERT_TRUE (huge.openedOk() && huge.setPosition (HostCommandLine::largestStateFile) && huge.writeByte (0));
    }

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        juce::String message;
    };

    // Exit code 2 is for errors found from the arguments alone, and 1 for a bundle or file that
    // cannot be read or an output that cannot be written. Each case needs only its message to
    // appear somewhere in the output. The /dev/zero case runs only where that device exists, and
    // the no-folder paths fail because their parent folder does not exist.
    const Case cases[] = {
        { {}, 2, "no command given" },
        { { "play", bundle }, 2, "unknown command" },
        { { "info" }, 2, "needs the plug-in's bundle" },
        { { "render", bundle }, 2, "render takes" },
        { { "render", bundle, "a.wav", "b.wav", "c.wav" }, 2, "render takes" },
        { { "render", bundle, pathOf ("o.wav"), "--block", "0" }, 2, "--block" },
        { { "render", bundle, pathOf ("o.wav"), "--block" }, 2, "needs a value" },
        { { "render", bundle, pathOf ("o.wav"), "--rate", "fast" }, 2, "--rate" },
        { { "render", bundle, pathOf ("o.wav"), "--room", "nan" }, 2, "--room" },
        { { "info", bundle, "--mono" }, 2, "unknown option --mono" },
        { { "info", bundle, "extra" }, 2, "info takes only the bundle" },
        { { "render", bundle, pathOf ("in.wav"), pathOf ("o.wav"), "--rate", "44100" }, 2, "--rate is for the built-in test signal" },
        { { "editor", bundle, "--size", "0x500" }, 2, "--size" },
        { { "editor", bundle, "--click", "10;20" }, 2, "--click" },
        { { "editor", bundle, "--drag", "1,2" }, 2, "--drag" },
        { { "info", "/no/such/plugin.vst3" }, 1, "no such plug-in bundle" },
        { { "info", scratch.getFolder().getFullPathName() }, 1, "no VST3 plug-in found" },
        { { "info", bundle, "--state", pathOf ("missing.state") }, 1, "cannot read the state file " + pathOf ("missing.state") + ": no such file" },
        { { "info", bundle, "--state", scratch.getFolder().getFullPathName() }, 1, "cannot read the state file " + scratch.getFolder().getFullPathName() + ": it is a directory" },
        { { "info", bundle, "--state", pathOf ("huge.state") }, 1, "cannot read the state file " + pathOf ("huge.state") + ": it holds 268435457 bytes, more than the 268435456" },
       #if ! JUCE_WINDOWS
        { { "info", bundle, "--state", "/dev/zero" }, 1, "cannot read the state file /dev/zero: it is not a regular file" },
       #endif
        { { "render", bundle, pathOf ("missing.wav"), pathOf ("o.wav") }, 1, "cannot read" },
        { { "render", bundle, pathOf ("not-audio.wav"), pathOf ("o.wav") }, 1, "not a WAV file the host can render: it does not start with a RIFF or RF64 WAVE header" },
        { { "render", bundle, pathOf ("no-folder/o.wav") }, 1, "cannot write" },
        { { "save-state", bundle, pathOf ("no-folder/s.state") }, 1, "cannot write" },
    };

    for (const auto& c : cases)
    {
        const auto run = HostProgram::run (c.arguments);
        // The arguments joined with spaces label a failure, so it shows which command line broke.
        const auto label = c.arguments.joinIntoString (" ");
        EXPECT_EQ (run.exitCode, c.exitCode) << label << "\n" << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << label << "\n" << run.output;
    }
}

// The size printed is the PNG's; an editor taller than the screen is cut, and
// the program says so.
TEST_F (CommandLine, SnapshotReportsWhatThePictureHolds)
{
    // Skipped when no display can be opened, since the editor command needs a screen to capture.
    if (! ScreenAccess().isOpen())
        GTEST_SKIP() << "no display: " << ScreenAccess().getProblem();

    // 8192 x 8192 is requested so the editor exceeds any screen here and the capture is cut.
    const auto run = HostProgram::run ({ "editor", IntegrationSetup::bundlePath(), "--size", "8192x8192", "--snapshot", pathOf ("editor.png") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto picture = juce::ImageFileFormat::loadFrom (juce::File (pathOf ("editor.png")));
    ASSERT_TRUE (picture.isValid());
    EXPECT_TRUE (run.output.contains ("(" + juce::String (picture.getWidth()) + " x " + juce::String (picture.getHeight()) + ")")) << run.output;

    // The editor asked for more than any screen here shows.
    const auto editorSize = run.output.fromFirstOccurrenceOf ("Editor: ", false, false).upToFirstOccurrenceOf ("\n", false, false);
    const auto cut = editorSize != juce::String (picture.getWidth()) + " x " + juce::String (picture.getHeight());
    EXPECT_TRUE (cut) << run.output;
    // The warning must appear exactly when the picture was cut, and must name both sizes.
    EXPECT_EQ (run.output.contains ("warning: the screen shows only " + juce::String (picture.getWidth()) + " x "
                                    + juce::String (picture.getHeight()) + " of the editor's " + editorSize), cut) << run.output;
}
