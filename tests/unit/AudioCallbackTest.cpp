/*
 * Tests the processor's audio callback against a bare reference reverb, bit for bit: processing in
 * place, pass-through when switched off, MIDI left alone, channel counts other than two, the
 * caller's floating-point mode, refused sample rates and releaseResources. Most cases prepare a
 * processor at 48 kHz with 256-sample blocks and feed it seeded noise, so the expected output is
 * rebuilt by running the same seed through a ReferenceReverb set to the defaults. Cases that span
 * several blocks depend on the processor and the reference carrying reverb state from block to
 * block in the same way.
 */
#include "ProcessorCalls.h"
#include "ReferenceReverb.h"
#include "SideBySide.h"
#include "TestSignals.h"
#include "VozarevReverbAudioProcessor.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <limits>
#include <utility>
#include <vector>

namespace
{
using ProcessorCalls::processBlock;
using TestSignals::sameBits;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

juce::AudioBuffer<float> noiseBlock (int numChannels, juce::int64 seed)
{
    return TestSignals::noise (numChannels, blockSize, seed);
}

// A prepared processor beside a reference started the same way.
struct ProcessorBesideReference
{
    ProcessorBesideReference() { processor.prepareToPlay (sampleRate, blockSize); }

    SideBySide run (juce::int64 seed) { return SideBySide::run (processor, reference, 2, blockSize, seed); }

    VozarevReverbAudioProcessor processor;
    // The defaults are expected to be what an untouched processor hands its reverb, so the two
    // match with no setup.
    ReferenceReverb reference { ReferenceReverb::defaults(), sampleRate };
};

TEST (AudioCallback, RunsTheReverbOverBothChannelsInPlace)
{
    ProcessorBesideReference pair;

    // Several consecutive blocks check that the state carried between callbacks matches too, not
    // only the first block.
    for (auto seed = 1; seed <= 4; ++seed)
    {
        const auto blocks = pair.run (seed);

        EXPECT_TRUE (blocks.match()) << "block " << seed;
        // Guards against both sides leaving the block untouched, which would also match.
        EXPECT_FALSE (sameBits (blocks.ours, noiseBlock (2, seed), 0)) << "block " << seed;
    }
}

TEST (AudioCallback, SwitchedOffPassesEverySampleThroughBitForBit)
{
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    processor.enabled.exchange (false);

    auto buffer = noiseBlock (2, 3);
    // Each odd value shows a different kind of tampering: a flushed denormal, a zero whose sign
    // changed, a NaN or infinity replaced, or any gain applied to the large value.
    buffer.setSample (0, 0, std::numeric_limits<float>::denorm_min());
    buffer.setSample (0, 1, -0.0f);
    buffer.setSample (1, 2, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 3, std::numeric_limits<float>::infinity());
    buffer.setSample (1, 4, 1.0e6f);
    const auto input = buffer;

    processBlock (processor, buffer);

    EXPECT_TRUE (sameBits (buffer, input));
}

TEST (AudioCallback, SwitchedOffNeitherClearsNorAdvancesTheReverb)
{
    ProcessorBesideReference pair;
    pair.run (1);

    // The off block goes to the processor alone; run(3) can match only if that block neither reset
    // nor fed the processor's reverb, since the reference never saw it.
    pair.processor.enabled.exchange (false);
    auto whileOff = noiseBlock (2, 2);
    processBlock (pair.processor, whileOff);
    pair.processor.enabled.exchange (true);

    EXPECT_TRUE (pair.run (3).match());
}

TEST (AudioCallback, LeavesTheMidiBufferAlone)
{
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 17);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), blockSize - 1);
    const auto before = midi;

    for (const auto on : { true, false })
    {
        processor.enabled.exchange (on);
        auto buffer = noiseBlock (2, 5);
        processor.processBlock (buffer, midi);

        // MidiBuffer keeps its events in data, so comparing it covers times, bytes and order.
        EXPECT_EQ (midi.data, before.data) << (on ? "on" : "off");
    }
}

// A host-side setting with more output than input channels. The plug-in
// itself refuses it; a subclass lets the clearing of extra outputs show.
class MonoInStereoOutProcessor : public VozarevReverbAudioProcessor
{
public:
    // Accepts mono in with stereo out only, so the extra output channel can be tested.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return layouts.getMainInputChannelSet() == juce::AudioChannelSet::mono()
            && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
    }
};

TEST (AudioCallback, ClearsOutputsBeyondTheInputsUnlessFlaggedClear)
{
    struct Case
    {
        const char* name;
        bool flaggedClear;
        bool on;
    };

    const Case cases[] = {
        { "off, not flagged", false, false },
        { "off, flagged clear", true, false },
        { "on, not flagged", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        MonoInStereoOutProcessor processor;
        ASSERT_TRUE (processor.setBusesLayout (
            ProcessorCalls::mainBuses (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
        ASSERT_EQ (processor.getTotalNumInputChannels(), 1);
        ASSERT_EQ (processor.getTotalNumOutputChannels(), 2);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.enabled.exchange (c.on);

        // The buffer refers to memory the test owns, so that contents can be
        // planted behind a buffer that carries the clear flag.
        auto storage = noiseBlock (2, 9);
        // This constructor wraps the given pointers without copying; clearing it zeroes storage
        // and sets the clear flag, and refilling storage afterwards leaves the flag set over
        // noise.
        juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), 2, blockSize);
        if (c.flaggedClear)
        {
            buffer.clear();
            TestSignals::fillWithNoise (storage, 9);
            ASSERT_TRUE (buffer.hasBeenCleared());
        }
        const auto input = noiseBlock (2, 9);

        processBlock (processor, buffer);

        if (c.flaggedClear)
        {
            EXPECT_TRUE (buffer.hasBeenCleared());
            // Storage was refilled with the same seed as input, so equality means the processor
            // wrote nothing to a buffer flagged clear.
            EXPECT_TRUE (sameBits (storage, input));
        }
        else if (! c.on)
        {
            // Off: the input channel passes through and the channel with no input is zeroed.
            EXPECT_TRUE (sameBits (storage, input, 0));
            EXPECT_EQ (storage.getMagnitude (1, 0, blockSize), 0.0f);
        }
        else
        {
            // The reverb must have heard silence on the extra channel.
            auto expected = input;
            expected.clear (1, 0, blockSize);
            ReferenceReverb (ReferenceReverb::defaults(), sampleRate).process (expected);
            EXPECT_TRUE (sameBits (storage, expected));
        }
    }
}

TEST (AudioCallback, OneChannelBufferGetsTheReverbInMono)
{
    struct Case
    {
        const char* name;
        juce::AudioChannelSet layout;
        bool on;
    };

    const Case cases[] = {
        { "mono layout, on", juce::AudioChannelSet::mono(), true },
        { "mono layout, off", juce::AudioChannelSet::mono(), false },
        { "stereo layout given one channel, on", juce::AudioChannelSet::stereo(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        VozarevReverbAudioProcessor processor;
        ASSERT_TRUE (processor.setBusesLayout (ProcessorCalls::mainBuses (c.layout, c.layout)));
        processor.prepareToPlay (sampleRate, blockSize);
        processor.enabled.exchange (c.on);
        ReferenceReverb reference (ReferenceReverb::defaults(), sampleRate);

        for (auto seed = 1; seed <= 3; ++seed)
        {
            // Exactly one channel pointer: reaching for a second one would crash.
            auto storage = noiseBlock (1, seed);
            juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), 1, blockSize);
            auto expected = noiseBlock (1, seed);
            // With one channel the reference runs processMono; the stereo-layout case shows that
            // the buffer's channel count, not the layout, decides.
            if (c.on)
                reference.process (expected);

            processBlock (processor, buffer);

            EXPECT_TRUE (sameBits (storage, expected, 0)) << "block " << seed;
        }
    }
}

// Fields of the SSE control register read by _mm_getcsr: the exception flags, flush-to-zero and
// denormals-are-zero.
constexpr unsigned int exceptionFlags = 0x3f;
constexpr unsigned int flushToZero = 0x8000;
constexpr unsigned int denormalsAreZero = 0x40;

// Restores the test thread's floating-point mode whatever a case leaves.
struct ScopedFloatingPointMode
{
    // Saves the caller's register first, so the destructor puts it back however the scope ends.
    explicit ScopedFloatingPointMode (unsigned int mode) : saved (_mm_getcsr()) { _mm_setcsr (mode); }
    ~ScopedFloatingPointMode() { _mm_setcsr (saved); }
    const unsigned int saved;
};

TEST (AudioCallback, RestoresTheCallersFloatingPointMode)
{
    // Every mode has its exception flags clear, so the value read back can be compared whole once
    // they are masked.
    const std::pair<const char*, unsigned int> modes[] = {
        { "default", 0x1f80 },
        { "flush-to-zero", 0x1f80 | flushToZero },
        { "denormals-are-zero", 0x1f80 | denormalsAreZero },
        { "both", 0x1f80 | flushToZero | denormalsAreZero },
        { "round toward zero", 0x7f80 },
        { "round up, flush-to-zero", 0x5f80 | flushToZero },
    };

    for (const auto& [name, mode] : modes)
    {
        for (const auto on : { true, false })
        {
            SCOPED_TRACE (testing::Message() << name << (on ? ", on" : ", off"));

            VozarevReverbAudioProcessor processor;
            processor.prepareToPlay (sampleRate, blockSize);
            processor.enabled.exchange (on);
            processor.roomSize.exchange (0.7f); // the hand-over runs too

            auto buffer = noiseBlock (2, 4);
            unsigned int after = 0;
            {
                const ScopedFloatingPointMode callersMode (mode);
                processBlock (processor, buffer);
                // Read inside the scope, before the guard restores the test's own mode.
                after = _mm_getcsr();
            }

            // Exception flags are masked because arithmetic may set them; every other bit must be
            // back as the caller set it.
            EXPECT_EQ (after & ~exceptionFlags, mode);
        }
    }
}

TEST (AudioCallback, ReverbRunsWithDenormalsFlushed)
{
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    // With denormals honoured, the direct signal (gain 1.5) of a denormal
    // input would come out as a denormal; flushed, everything is silence.
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0e-40f, blockSize);

    // The "default" mode, with neither flush bit set, so any flushing must come from the
    // processor.
    const ScopedFloatingPointMode callersMode (0x1f80);
    processBlock (processor, buffer);

    // This overload measures every channel.
    EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
}

TEST (AudioCallback, PrepareKeepsThePreviousRateWhenTheReverbCannotWorkAtTheNewOne)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        double rate;
        bool accepted;
    };

    // Each rate with whether the processor is expected to take it; both edges of the accepted
    // range are probed one step either side.
    const Case cases[] = {
        { 0.0, false },
        { -1.0, false },
        { -48000.0, false },
        { std::numeric_limits<double>::quiet_NaN(), false },
        { inf, false },
        { -inf, false },
        { 100.0, false },
        { 195.9, false },
        { 196.0, true },
        { 22050.0, true },
        { 1309441.0, true },
        { 1309442.0, false },
        { 1.0e12, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rate);

        VozarevReverbAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        auto first = noiseBlock (2, 1);
        // A first block at 48 kHz gives the reverb state that a refused prepare must keep.
        processBlock (processor, first);

        processor.prepareToPlay (c.rate, blockSize);
        auto second = noiseBlock (2, 2);
        processBlock (processor, second);

        // Accepted: a reverb that starts afresh at the new rate. Refused: one
        // that carries on at the old rate as if nothing had been called.
        auto expected = noiseBlock (2, 2);
        if (c.accepted)
        {
            ReferenceReverb (ReferenceReverb::defaults(), c.rate).process (expected);
        }
        else
        {
            // The refused case replays the same first block (seed 1) before the second,
            // reproducing the state the processor should still hold.
            ReferenceReverb reference (ReferenceReverb::defaults(), sampleRate);
            auto discarded = noiseBlock (2, 1);
            reference.process (discarded);
            reference.process (expected);
        }

        EXPECT_TRUE (TestSignals::allFinite (second));
        EXPECT_TRUE (sameBits (second, expected));
    }
}

TEST (AudioCallback, ReleaseResourcesKeepsTheReverbGoing)
{
    ProcessorBesideReference pair;
    pair.run (1);

    // If releaseResources cleared or re-created the reverb, the next block would differ from the
    // reference, which was never reset.
    pair.processor.releaseResources();

    EXPECT_TRUE (pair.run (2).match());
}
} // namespace
