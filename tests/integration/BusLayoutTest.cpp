/*
 * Checks which bus layouts the plug-in accepts, by calling checkBusesLayoutSupported on a loaded
 * instance, and that a mono layout can actually be selected. The first test walks HostReport's
 * trial layouts and looks each one up by name in a table of expected answers, so a trial added
 * without a table entry fails the test.
 */
#include "HostReport.h"
#include "IntegrationSetup.h"

#include <gtest/gtest.h>

#include <map>

// Layouts a host may propose, and whether the plug-in takes them. A host that
// disables a bus is answered with success by the VST3 protocol (JUCE's client
// keeps the plug-in's own buses active), so those proposals are taken.
TEST (BusLayout, PluginTakesMonoAndStereoPairsOnly)
{
    // Keyed by the names HostReport gives its trial layouts, and the table must cover each of
    // them.
    const std::map<juce::String, bool> expected {
        { "stereo -> stereo", true },
        { "mono -> mono", true },
        { "mono -> stereo", false },
        { "stereo -> mono", false },
        { "disabled -> stereo", true },
        { "stereo -> disabled", true },
        { "disabled -> disabled", true },
        { "LCR -> LCR", false },
        { "quadraphonic -> quadraphonic", false },
        { "5.1 -> 5.1", false },
        { "7.1 -> 7.1", false },
    };

    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);

    for (const auto& trial : HostReport::trialLayouts())
    {
        // The count must be exactly one, so a trial name missing from the table stops the test
        // here instead of throwing from at().
        ASSERT_EQ (expected.count (trial.name), 1u) << trial.name;
        EXPECT_EQ (host->getInstance().checkBusesLayoutSupported (trial.layout), expected.at (trial.name)) << trial.name;
    }
}

TEST (BusLayout, OddSingleAndPairedChannelsAreRefused)
{
    using Set = juce::AudioChannelSet;
    // Each set is the same on input and output and has one or two channels, yet none is the mono
    // or stereo set, so a check on channel count alone would accept them.
    const std::pair<const char*, Set> cases[] = {
        { "left alone", Set::channelSetWithChannels ({ Set::left }) },
        { "right alone", Set::channelSetWithChannels ({ Set::right }) },
        { "surround pair", Set::channelSetWithChannels ({ Set::leftSurround, Set::rightSurround }) },
        { "centre and LFE", Set::channelSetWithChannels ({ Set::centre, Set::LFE }) },
    };

    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);

    for (const auto& [name, set] : cases)
        EXPECT_FALSE (host->getInstance().checkBusesLayoutSupported (PluginHost::layoutOf (set, set))) << name;
}

TEST (BusLayout, MonoLayoutCanBeSelected)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);

    // After setLayout succeeds, both main buses must report a single channel.
    ASSERT_TRUE (host->setLayout (PluginHost::layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    EXPECT_EQ (host->getInstance().getMainBusNumInputChannels(), 1);
    EXPECT_EQ (host->getInstance().getMainBusNumOutputChannels(), 1);
}
