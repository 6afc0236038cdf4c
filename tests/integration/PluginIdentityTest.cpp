/*
 * Loads one plug-in instance per test and checks what a host reads from it: the description
 * fields, the lone bypass parameter, latency and tail across sample rates, and the bus layout.
 * Every test asserts that the load succeeded before it touches the instance.
 */
#include "IntegrationSetup.h"

#include <gtest/gtest.h>

namespace
{
    struct IdentityCase
    {
        const char* field;
        juce::String (*read) (const juce::PluginDescription&);
        const char* expected;
    };

    // Each row pairs a label with a reader of one description field and the expected text. The
    // label is printed with any mismatch, so a failure names its field.
    const IdentityCase identityCases[] = {
        { "name", [] (const juce::PluginDescription& d) { return d.name; }, "Vozarev Reverb" },
        { "vendor", [] (const juce::PluginDescription& d) { return d.manufacturerName; }, "Zedezo Audio" },
        { "category", [] (const juce::PluginDescription& d) { return d.category; }, "Fx|Reverb" },
        { "version", [] (const juce::PluginDescription& d) { return d.version; }, "1.0.1" },
        { "format", [] (const juce::PluginDescription& d) { return d.pluginFormatName; }, "VST3" },
        { "kind", [] (const juce::PluginDescription& d) { return juce::String (d.isInstrument ? "instrument" : "effect"); }, "effect" },
    };
}

TEST (PluginIdentity, HostSeesTheProductsIdentity)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);

    for (const auto& identity : identityCases)
        EXPECT_EQ (identity.read (host->getDescription()), juce::String (identity.expected)) << identity.field;

    EXPECT_EQ (host->getInstance().getName(), "Vozarev Reverb");
    EXPECT_FALSE (host->getInstance().acceptsMidi());
    EXPECT_FALSE (host->getInstance().producesMidi());
}

TEST (PluginIdentity, OnlyParameterIsJucesBypassSwitch)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);
    auto& instance = host->getInstance();

    const auto& parameters = instance.getParameters();
    ASSERT_EQ (parameters.size(), 1);

    auto* bypass = parameters.getFirst();
    // The only parameter must be the very object the instance reports as its bypass parameter, not
    // merely one with the same name.
    EXPECT_EQ (bypass, instance.getBypassParameter());
    EXPECT_EQ (bypass->getName (64), "Bypass");
    EXPECT_EQ (bypass->getDefaultValue(), 0.0f);
    EXPECT_EQ (bypass->getValue(), 0.0f);
    EXPECT_TRUE (bypass->isAutomatable());

    // The ID is read through the hosted-parameter interface, and a null cast ends the test before
    // that interface is used.
    const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (bypass);
    ASSERT_NE (hosted, nullptr);
    EXPECT_EQ (hosted->getParameterID(), juce::String (0x62797073)); // "byps"
}

TEST (PluginIdentity, NoLatencyAndNoTailAtAnyRate)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);

    // Each rate gets its own prepare and release, so every check sees a freshly prepared instance.
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        host->prepare (sampleRate, 512);
        EXPECT_EQ (host->getInstance().getLatencySamples(), 0) << sampleRate;
        EXPECT_EQ (host->getInstance().getTailLengthSeconds(), 0.0) << sampleRate;
        host->release();
    }
}

TEST (PluginIdentity, BusesAreStereoInputAndOutputActiveByDefault)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);
    auto& instance = host->getInstance();

    ASSERT_EQ (instance.getBusCount (true), 1);
    ASSERT_EQ (instance.getBusCount (false), 1);

    // The same checks run for the one input bus and the one output bus, with the bus name as the
    // failure label.
    for (const auto& [isInput, name] : { std::pair { true, "Input" }, std::pair { false, "Output" } })
    {
        const auto* bus = instance.getBus (isInput, 0);
        EXPECT_EQ (bus->getName(), name);
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo()) << name;
        EXPECT_TRUE (bus->isEnabled()) << name;
        EXPECT_TRUE (bus->isEnabledByDefault()) << name;
    }
}
