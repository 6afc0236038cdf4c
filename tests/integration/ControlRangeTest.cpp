#include "IntegrationSetup.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // Past the reverb's longest delay line twice over, so a wrong room size
    // or damping is heard, not only wrong gains.
    constexpr int numSamples = 4096;
    constexpr size_t recordSize = 24;

    // The controls in record order, and a fresh instance's values of them.
    const char* const controlNames[] = { "room size", "width", "damping", "wet", "dry" };
    constexpr std::array<std::uint32_t, 5> defaultControls { 0x3f000000, 0x3f000000, 0x3f000000, 0x3f000000, 0x3f400000 };
    constexpr std::uint32_t on = 0x3f800000;

    // Built from bit patterns, so that no NaN passes through a float on its way.
    juce::MemoryBlock recordWith (size_t control, std::uint32_t bits)
    {
        auto words = defaultControls;
        words[control] = bits;

        juce::MemoryBlock record;
        {
            juce::MemoryOutputStream stream (record, false);

            for (const auto word : words)
                stream.writeInt (static_cast<int> (word));

            stream.writeInt (static_cast<int> (on));
        }
        return record;
    }

    struct Outcome
    {
        juce::AudioBuffer<float> audio;
        juce::MemoryBlock savedRecord;
    };

    // The record restored, the test noise run through the instance from a
    // fresh start (preparing it empties the reverb), then its state saved.
    Outcome renderWith (PluginHost& host, const juce::MemoryBlock& record)
    {
        host.setComponentState (record);
        host.prepare (sampleRate, blockSize);

        Outcome outcome;
        outcome.audio = host.render (TestSignals::noise (2, numSamples, 5), blockSize);

        const auto saved = host.getComponentState();
        if (saved.has_value() && saved->getSize() >= recordSize)
            outcome.savedRecord = juce::MemoryBlock (saved->getData(), recordSize);

        return outcome;
    }
}

// A restored control outside its knob's travel (0 to 1), NaN included, sounds
// exactly like the end of the travel its knob shows, and is saved again bit
// for bit as it was restored.
TEST (ControlRange, OutOfRangeControlsSoundLikeTheirKnobsAndSaveAsRestored)
{
    constexpr std::uint32_t zero = 0x00000000, one = 0x3f800000;

    const std::pair<std::uint32_t, std::uint32_t> values[] = {
        { 0x3fc00000, one },  // 1.5
        { 0x40400000, one },  // 3
        { 0x7f800000, one },  // +inf
        { 0xbf800000, zero }, // -1
        { 0xff800000, zero }, // -inf
        { 0x7fc00000, zero }, // quiet NaN
        { 0xffc12345, zero }, // negative quiet NaN with a payload
        { 0x7f800001, zero }, // signalling NaN
    };

    for (size_t control = 0; control < defaultControls.size(); ++control)
    {
        SCOPED_TRACE (controlNames[control]);

        // One instance per control; each rendering prepares it afresh.
        const auto host = IntegrationSetup::loadPlugin();
        ASSERT_NE (host, nullptr);

        std::map<std::uint32_t, juce::AudioBuffer<float>> knobEnds;
        for (const auto end : { zero, one })
        {
            knobEnds[end] = renderWith (*host, recordWith (control, end)).audio;
            ASSERT_EQ (knobEnds[end].getNumSamples(), numSamples);
            ASSERT_TRUE (TestSignals::allFinite (knobEnds[end]));
        }

        for (const auto& [bits, knobShows] : values)
        {
            SCOPED_TRACE (testing::Message() << "0x" << std::hex << bits);

            const auto record = recordWith (control, bits);
            const auto outcome = renderWith (*host, record);

            EXPECT_TRUE (TestSignals::sameBits (outcome.audio, knobEnds[knobShows]));
            EXPECT_EQ (outcome.savedRecord, record);
        }
    }
}
