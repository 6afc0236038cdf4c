/*
 * Checks when a processed block hands the processor's controls to the reverb. blockHandsOver
 * plants a marker in the reverb through the probe, runs one block, and reports whether the marker
 * was replaced. A hand-over is seen this way without reading any audio. Each case in the table
 * settles a state with one block, then makes a change. A hand-over is expected exactly when the
 * values, limited to 0..1, differ from the set handed over last. What was handed over is compared
 * bit for bit with handedOverBits. Blocks of 64, 1 and 0 samples must give the same answer.
 */
#include "ProcessorCalls.h"
#include "TestSignals.h"
#include "VozarevReverbAudioProcessorProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

namespace
{
using Probe = VozarevReverbAudioProcessorProbe;
using ProcessorCalls::controlBits;
using ProcessorCalls::handedOverBits;
using TestSignals::parameterBits;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// A fixed seed of 7, so every block gets the same stereo noise.
void processOneBlock (VozarevReverbAudioProcessor& processor, int numSamples)
{
    auto buffer = TestSignals::noise (2, numSamples, 7);
    ProcessorCalls::processBlock (processor, buffer);
}

// True when the block replaced the planted marker, which is how a hand-over shows.
bool blockHandsOver (VozarevReverbAudioProcessor& processor, int numSamples)
{
    Probe::plantMarker (processor);
    processOneBlock (processor, numSamples);
    return ! Probe::reverbHoldsMarker (processor);
}

TEST (ProcessorControls, StartAtTheirDefaultsWithTheReverbHoldingThem)
{
    VozarevReverbAudioProcessor processor;

    EXPECT_EQ (processor.roomSize.load(), 0.5f);
    EXPECT_EQ (processor.damping.load(), 0.5f);
    EXPECT_EQ (processor.wetLevel.load(), 0.5f);
    EXPECT_EQ (processor.dryLevel.load(), 0.75f);
    EXPECT_EQ (processor.width.load(), 0.5f);
    EXPECT_EQ (processor.freezeMode.load(), 0.25f);
    EXPECT_TRUE (processor.enabled.load());

    // A new processor already counts as having handed over its defaults: the last hand-over and
    // the reverb's copy both match the controls bit for bit.
    EXPECT_EQ (parameterBits (Probe::lastHandedOver (processor)), controlBits (processor));
    EXPECT_EQ (parameterBits (Probe::heldByReverb (processor)), controlBits (processor));
}

TEST (ProcessorControls, FirstBlockHandsNothingNew)
{
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    // Preparing leaves the controls as they were, so the first block finds that the set was
    // already handed over at construction.
    EXPECT_FALSE (blockHandsOver (processor, 64));
}

TEST (ProcessorControls, ConstructAndDestroyWithoutEverPreparing)
{
    // Three processors are built and destroyed without ever being prepared or run; each still
    // reports the default freezeMode.
    for (auto i = 0; i < 3; ++i)
    {
        VozarevReverbAudioProcessor processor;
        EXPECT_EQ (processor.freezeMode.load(), 0.25f);
    }
}

// before sets a state that one block then settles; change runs after it; handsOver says whether
// the block that follows must hand over.
struct HandOverCase
{
    const char* name;
    std::function<void (VozarevReverbAudioProcessor&)> before; // settled by one block
    std::function<void (VozarevReverbAudioProcessor&)> change;
    bool handsOver;
};

void nothing (VozarevReverbAudioProcessor&) {}

// Comparison is made on values limited to 0..1, not on raw bits. For example, dryLevel 7 followed
// by +inf limits to 1 both times, so the second block hands nothing over, and 0.0 and -0.0 count
// as equal. freezeMode is not limited, and a NaN there never compares equal to itself, so it is
// handed over on every block.
const HandOverCase handOverCases[] = {
    { "nothing changed", nothing, nothing, false },
    { "roomSize changed", nothing, [] (auto& p) { p.roomSize.exchange (0.9f); }, true },
    { "damping changed", nothing, [] (auto& p) { p.damping.exchange (0.1f); }, true },
    { "wetLevel changed", nothing, [] (auto& p) { p.wetLevel.exchange (1.0f); }, true },
    { "dryLevel changed", nothing, [] (auto& p) { p.dryLevel.exchange (0.0f); }, true },
    { "width changed", nothing, [] (auto& p) { p.width.exchange (1.0f); }, true },
    { "last field changed alone", nothing, [] (auto& p) { p.freezeMode.exchange (0.3f); }, true },
    { "control rewritten with its own value", nothing, [] (auto& p) { p.wetLevel.exchange (0.5f); }, false },
    { "value above 1, handed over as 1", nothing, [] (auto& p) { p.dryLevel.exchange (7.0f); }, true },
    { "value below 0, handed over as 0", nothing, [] (auto& p) { p.damping.exchange (-1.0f); }, true },
    { "+inf, handed over as 1", nothing, [] (auto& p) { p.wetLevel.exchange (inf); }, true },
    { "NaN, handed over as 0", nothing, [] (auto& p) { p.roomSize.exchange (nan); }, true },
    { "above 1 to further above is no change", [] (auto& p) { p.dryLevel.exchange (7.0f); }, [] (auto& p) { p.dryLevel.exchange (inf); }, false },
    { "above 1 to 1 is no change", [] (auto& p) { p.width.exchange (1.5f); }, [] (auto& p) { p.width.exchange (1.0f); }, false },
    { "-inf to 0 is no change", [] (auto& p) { p.roomSize.exchange (-inf); }, [] (auto& p) { p.roomSize.exchange (0.0f); }, false },
    { "0 to NaN is no change", [] (auto& p) { p.wetLevel.exchange (0.0f); }, [] (auto& p) { p.wetLevel.exchange (nan); }, false },
    { "changed and changed back", nothing, [] (auto& p) { p.roomSize.exchange (0.9f); p.roomSize.exchange (0.5f); }, false },
    { "NaN is handed over once, not on every block", [] (auto& p) { p.roomSize.exchange (nan); }, nothing, false },
    { "NaN in the last compared knob", [] (auto& p) { p.width.exchange (nan); }, nothing, false },
    { "NaN freezeMode, not limited, copies on every block", [] (auto& p) { p.freezeMode.exchange (nan); }, nothing, true },
    { "0.0 to -0.0 is no change", [] (auto& p) { p.width.exchange (0.0f); }, [] (auto& p) { p.width.exchange (-0.0f); }, false },
    { "-0.0 to 0.0 is no change", [] (auto& p) { p.damping.exchange (-0.0f); }, [] (auto& p) { p.damping.exchange (0.0f); }, false },
};

TEST (ProcessorControls, BlockHandsOverExactlyWhenAControlDiffers)
{
    for (const auto& c : handOverCases)
    {
        // Even a block of zero samples must decide the hand-over the same way.
        for (const auto numSamples : { 64, 1, 0 })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", block of " << numSamples);

            VozarevReverbAudioProcessor processor;
            processor.prepareToPlay (48000.0, 64);
            c.before (processor);
            // The settling block is always 64 samples long, so only the block after the change
            // varies in length.
            processOneBlock (processor, 64);
            const auto settled = parameterBits (Probe::lastHandedOver (processor));
            // After settling, the last hand-over equals the controls as limited, whatever raw
            // values before wrote.
            EXPECT_EQ (settled, handedOverBits (processor));

            c.change (processor);
            const auto handedOver = blockHandsOver (processor, numSamples);

            EXPECT_EQ (handedOver, c.handsOver);

            if (c.handsOver)
            {
                EXPECT_EQ (parameterBits (Probe::lastHandedOver (processor)), handedOverBits (processor));
                EXPECT_EQ (parameterBits (Probe::heldByReverb (processor)), handedOverBits (processor));
            }
            else
            {
                // With no hand-over, the record of the last one keeps the settled bits, even when
                // a raw control now differs from them.
                EXPECT_EQ (parameterBits (Probe::lastHandedOver (processor)), settled);
            }
        }
    }
}

TEST (ProcessorControls, HandOverRunsWhileSwitchedOff)
{
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    // The switch is off, yet the block must still hand over the changed roomSize.
    processor.enabled.exchange (false);
    processor.roomSize.exchange (0.8f);

    EXPECT_TRUE (blockHandsOver (processor, 64));
    EXPECT_EQ (Probe::lastHandedOver (processor).roomSize, 0.8f);
}
} // namespace
