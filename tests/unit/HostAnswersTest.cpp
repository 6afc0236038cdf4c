/*
 * Checks the fixed answers the processor gives a host: which bus layouts it accepts, the buses it
 * declares, its name, tail, MIDI, latency, parameter and precision replies, and its single
 * program. Each layout case is built as a BusesLayout and passed straight to
 * isBusesLayoutSupported on one processor, so no layout is ever applied. The program test calls
 * every program method with ordinary, negative and extreme indices to show that none of them
 * changes anything.
 */
#include "VozarevReverbAudioProcessor.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

namespace
{
// Builds a channel set from the listed types, in order, for layouts that have no named factory,
// such as a left channel alone.
juce::AudioChannelSet channels (std::initializer_list<juce::AudioChannelSet::ChannelType> types)
{
    juce::AudioChannelSet set;
    for (const auto type : types)
        set.addChannel (type);
    return set;
}

// inputs and outputs hold one channel set per bus, in bus order; an empty array means the layout
// has no bus on that side.
struct LayoutCase
{
    const char* name;
    juce::Array<juce::AudioChannelSet> inputs;
    juce::Array<juce::AudioChannelSet> outputs;
    bool accepted;
};

TEST (HostAnswers, AcceptsOnlyStereoToStereoAndMonoToMono)
{
    using Set = juce::AudioChannelSet;
    const auto stereo = Set::stereo();
    const auto mono = Set::mono();
    const auto disabled = Set::disabled();
    const auto leftAlone = channels ({ Set::left });
    const auto surroundPair = channels ({ Set::leftSurround, Set::rightSurround });

    // Only the first input bus and the first output bus decide the answer. The last two cases show
    // that extra buses are ignored either way. A first bus that is missing, disabled, or of
    // another kind than its counterpart is refused.
    const LayoutCase cases[] = {
        { "stereo in, stereo out", { stereo }, { stereo }, true },
        { "mono in, mono out", { mono }, { mono }, true },
        { "mono in, stereo out", { mono }, { stereo }, false },
        { "stereo in, mono out", { stereo }, { mono }, false },
        { "stereo out, no input bus", {}, { stereo }, false },
        { "mono out, no input bus", {}, { mono }, false },
        { "stereo out, disabled input", { disabled }, { stereo }, false },
        { "mono out, disabled input", { disabled }, { mono }, false },
        { "stereo in, disabled output", { stereo }, { disabled }, false },
        { "stereo in, no output bus", { stereo }, {}, false },
        { "both disabled", { disabled }, { disabled }, false },
        { "no buses at all", {}, {}, false },
        { "left channel alone", { leftAlone }, { leftAlone }, false },
        { "one discrete channel", { Set::discreteChannels (1) }, { Set::discreteChannels (1) }, false },
        { "two discrete channels", { Set::discreteChannels (2) }, { Set::discreteChannels (2) }, false },
        { "surround pair", { surroundPair }, { surroundPair }, false },
        { "three channels", { Set::createLCR() }, { Set::createLCR() }, false },
        { "5.1", { Set::create5point1() }, { Set::create5point1() }, false },
        { "only the first bus counts", { stereo, mono }, { stereo, Set::create5point1() }, true },
        { "a stereo second bus does not rescue the first", { mono, stereo }, { stereo, stereo }, false },
    };

    // One const processor answers every case, since isBusesLayoutSupported is called on a const
    // object and keeps no memory of earlier cases.
    const VozarevReverbAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;

        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.name;
    }
}

TEST (HostAnswers, DeclaresOneStereoInputAndOutputBus)
{
    VozarevReverbAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);

    // Index 0 is safe on both sides because the ASSERTs above stop the test unless each side has
    // exactly one bus.
    for (const auto isInput : { true, false })
    {
        const auto* bus = processor.getBus (isInput, 0);
        EXPECT_EQ (bus->getName(), isInput ? "Input" : "Output");
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabledByDefault());
    }
}

TEST (HostAnswers, ConstantAnswers)
{
    VozarevReverbAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Vozarev Reverb");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // No parameters are registered with the host, so the controls used in the other tests are not
    // host parameters.
    EXPECT_TRUE (processor.getParameters().isEmpty());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
}

TEST (HostAnswers, OneUnnamedProgramThatNothingChanges)
{
    VozarevReverbAudioProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 1);

    // Indices outside the single program, including negative ones and both int extremes, must
    // neither select nor name anything.
    for (const auto index : { 0, 1, 3, -1, INT_MAX, INT_MIN })
    {
        SCOPED_TRACE (index);

        processor.setCurrentProgram (index);
        // Renaming is ignored: afterwards both the given index and program 0 still have empty
        // names.
        processor.changeProgramName (index, "Big Hall");

        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_TRUE (processor.getProgramName (index).isEmpty());
        EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    }
}
} // namespace
