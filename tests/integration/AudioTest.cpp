/*
 * Checks the plug-in's audio against the reference reverb, bit for bit. Each test loads a fresh
 * instance through IntegrationSetup, sometimes restores a settings record or picks a layout before
 * prepare, then renders the test signal in blocks. The output is compared with ReferenceReverb
 * rendered at the same rate and block size, or with the input itself. firstDifference finds the
 * first sample that differs, describeDifference turns that into a failure message, and tailLevel
 * measures what still rings after the signal's sound ends.
 */
#include "IntegrationSetup.h"
#include "ReferenceReverb.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    constexpr auto defaults = ReferenceReverb::defaultSettings;

    // Serialises the settings as six floats through IntegrationSetup::floatBytes, in the order
    // room size, width, damping, wet, dry, switch; the switch is written as 1.0f when on and 0.0f
    // when off.
    juce::MemoryBlock recordFor (const ReferenceReverb::Settings& s)
    {
        return IntegrationSetup::floatBytes ({ s.roomSize, s.width, s.damping, s.wetLevel, s.dryLevel, s.enabled ? 1.0f : 0.0f });
    }

    // The first sample where the two differ (bit for bit), or none.
    std::optional<std::pair<int, int>> firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // A shape mismatch returns the pair (-1, -1) rather than nullopt, so a caller that treats
        // has_value() as "differs" still fails; describeDifference tells this case apart by the
        // negative channel.
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return std::pair { -1, -1 };

        // Compared with memcmp rather than ==, so -0.0 against 0.0 counts as a difference and a
        // NaN against the same NaN does not. The scan runs channel by channel, so the reported
        // sample is the first one in the lowest differing channel.
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (std::memcmp (a.getReadPointer (channel, i), b.getReadPointer (channel, i), sizeof (float)) != 0)
                    return std::pair { channel, i };

        return std::nullopt;
    }

    juce::String describeDifference (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
    {
        const auto at = firstDifference (actual, expected);

        if (! at.has_value())
            return "identical";

        if (at->first < 0)
            return "different shapes";

        // Nine decimal places, so samples that differ only slightly still print as different
        // numbers in the failure message.
        return "channel " + juce::String (at->first) + " sample " + juce::String (at->second) + ": "
             + juce::String (actual.getSample (at->first, at->second), 9) + " instead of "
             + juce::String (expected.getSample (at->first, at->second), 9);
    }

    // Channel 0 of the stereo test signal, copied at full length into a one-channel buffer.
    juce::AudioBuffer<float> monoTestSignal()
    {
        const auto stereo = TestSignal::create (sampleRate);
        juce::AudioBuffer<float> mono (1, stereo.getNumSamples());
        mono.copyFrom (0, 0, stereo, 0, 0, stereo.getNumSamples());
        return mono;
    }

    // Well above rounding noise, well below any audible reverb tail.
    constexpr float audibleTail = 1.0e-4f;

    // Peak magnitude from the sample where the test signal's sound ends to the end of the buffer;
    // for example, a soundEndsSeconds of 2 at 48000 Hz would start at sample 96000.
    float tailLevel (const juce::AudioBuffer<float>& output)
    {
        const auto start = static_cast<int> (TestSignal::soundEndsSeconds * sampleRate);
        return output.getMagnitude (start, output.getNumSamples() - start);
    }
}

// The settings a host restores reach JUCE's reverb unchanged: the plug-in's
// output is exactly that reverb's output, and exactly the input while off.
TEST (Audio, SoundsLikeJucesReverbWithTheRestoredSettings)
{
    struct Case
    {
        const char* name;
        ReferenceReverb::Settings settings;
    };

    // In the "switched off" case wet is 1 and dry is 0, so if the switch were ignored the output
    // would be all reverb; matching the input therefore shows that the switch governs.
    const Case cases[] = {
        { "default settings", defaults },
        { "large dark room", { 0.95f, 0.5f, 0.9f, 0.5f, 0.75f, true } },
        { "small bright room", { 0.1f, 0.5f, 0.0f, 0.5f, 0.75f, true } },
        { "all wet, full width", { 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, true } },
        { "no width", { 0.5f, 0.0f, 0.5f, 0.7f, 0.3f, true } },
        { "switched off", { 0.8f, 0.2f, 0.3f, 1.0f, 0.0f, false } },
    };

    const auto input = TestSignal::create (sampleRate);

    for (const auto& c : cases)
    {
        // A fresh instance per case, so no tail or setting carries over from the previous case.
        const auto host = IntegrationSetup::loadPlugin();
        ASSERT_NE (host, nullptr);
        // Restored before prepare, as a host does when it opens a project.
        host->setComponentState (recordFor (c.settings));
        host->prepare (sampleRate, blockSize);

        const auto output = host->render (input, blockSize);
        const auto expected = ReferenceReverb::render (input, c.settings, sampleRate, blockSize);

        EXPECT_FALSE (firstDifference (output, expected).has_value()) << c.name << ": " << describeDifference (output, expected);
        // The output must differ from the input exactly when the effect is enabled: identical when
        // switched off, changed when on.
        EXPECT_EQ (firstDifference (output, input).has_value(), c.settings.enabled) << c.name;
    }
}

TEST (Audio, OutputDoesNotDependOnBlockSizeOrRate)
{
    // Block sizes run from a single sample to 4096, including 441, which is not a power of two.
    // Rates run from 44.1 to 192 kHz. The reference is rendered with the same rate and block size
    // each time.
    const std::pair<double, int> cases[] = {
        { 48000.0, 1 }, { 48000.0, 32 }, { 48000.0, 64 }, { 48000.0, 441 }, { 48000.0, 4096 },
        { 44100.0, 512 }, { 96000.0, 512 }, { 192000.0, 256 },
    };

    for (const auto& [rate, block] : cases)
    {
        // The signal is made at each rate, so its length in samples scales with that rate.
        const auto input = TestSignal::create (rate);
        const auto host = IntegrationSetup::loadPlugin();
        ASSERT_NE (host, nullptr);
        host->prepare (rate, block);

        const auto output = host->render (input, block);
        const auto expected = ReferenceReverb::render (input, defaults, rate, block);
        EXPECT_FALSE (firstDifference (output, expected).has_value())
            << rate << " Hz, " << block << " samples: " << describeDifference (output, expected);
    }
}

TEST (Audio, HostBypassPassesInputThroughUntouched)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);
    // Host bypass is engaged through JUCE's bypass parameter before prepare; the output must then
    // equal the input bit for bit.
    host->getInstance().getBypassParameter()->setValueNotifyingHost (1.0f);
    host->prepare (sampleRate, blockSize);

    const auto input = TestSignal::create (sampleRate);
    const auto output = host->render (input, blockSize);
    EXPECT_FALSE (firstDifference (output, input).has_value()) << describeDifference (output, input);
}

// Restored before the host prepares the instance, the settings hold from the
// first sample: no glide from the defaults. With no wet signal and a dry
// gain of exactly one the output is the input.
TEST (Audio, RestoreBeforePrepareGovernsTheFirstBlock)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);
    // Wet level 0 leaves only the dry path, and the check below requires the block to come out
    // unchanged.
    host->setComponentState (recordFor ({ 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, true }));
    host->prepare (sampleRate, blockSize);

    // A block that starts loud, so any glide from the default levels shows.
    juce::AudioBuffer<float> block (2, blockSize);

    // Samples alternate between 0.5 and -0.25, with every seventh sample loud, scaled by channel +
    // 1. So sample 0 is 0.5 on channel 0 and 1.0 on channel 1, and any gain ramp at the block's
    // start would change them.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (channel, i, (i % 7 == 0 ? 0.5f : -0.25f) * static_cast<float> (channel + 1));

    // A copy taken before process, which works on the block in place.
    const auto input = block;
    host->process (block);
    EXPECT_FALSE (firstDifference (block, input).has_value()) << describeDifference (block, input);
}

TEST (Audio, MonoLayoutRunsTheReverbOnItsOneChannel)
{
    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);

    // The layout is set before prepare, so the instance is prepared for one channel.
    ASSERT_TRUE (host->setLayout (PluginHost::layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    host->prepare (sampleRate, blockSize);

    const auto input = monoTestSignal();
    const auto output = host->render (input, blockSize);
    ASSERT_EQ (output.getNumChannels(), 1);

    const auto expected = ReferenceReverb::render (input, defaults, sampleRate, blockSize);
    EXPECT_FALSE (firstDifference (output, expected).has_value()) << describeDifference (output, expected);
    // Beyond matching the reference, the mono output must actually ring on past the signal's end.
    EXPECT_GT (tailLevel (output), audibleTail);
}

TEST (Audio, ReverbTailRingsOnAfterTheTestSignalEnds)
{
    const auto input = TestSignal::create (sampleRate);
    // Confirms the input is silent after its sound ends, so any tail measured later comes from the
    // reverb.
    ASSERT_EQ (tailLevel (input), 0.0f);

    const auto host = IntegrationSetup::loadPlugin();
    ASSERT_NE (host, nullptr);
    host->prepare (sampleRate, blockSize);
    EXPECT_GT (tailLevel (host->render (input, blockSize)), audibleTail);
}
