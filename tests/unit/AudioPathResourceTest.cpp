/*
 * Checks that the processor's audio path makes no heap calls and takes no locks, using
 * process-wide counters that countDuring turns on around a single call. The first test proves the
 * counter notices each kind of allocation and lock a block might make, so a zero count later
 * carries weight. The second test covers stereo and mono, switched on and off, with controls or
 * the switch changed between blocks. In each run it counts sixteen processBlock calls after one
 * uncounted warm-up block. The third test restores a saved state, turns one more control, and
 * counts the next block.
 */
#include "AudioThreadResourceCounter.h"
#include "ProcessorCalls.h"
#include "TestSignals.h"
#include "VozarevReverbAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace
{
using AudioThreadResourceCounter::countDuring;

// Keeps the compiler from eliding an allocation whose result goes unused.
void* volatile escaped = nullptr;

// The counter itself must see what the audio path could do.
TEST (AudioPathResources, CounterSeesAllocationsAndLocks)
{
    // One probe of the counter: an action, whether it must show at least one heap call, and
    // whether it must show at least one lock; only whether each count is above zero is checked.
    struct Case
    {
        const char* name;
        std::function<void()> action;
        bool allocates;
        bool locks;
    };

    const Case cases[] = {
        { "malloc and free", [] { escaped = std::malloc (16); std::free (escaped); }, true, false },
        { "new and delete", [] { auto* p = new int (3); escaped = p; delete p; }, true, false },
        { "growing a string", [] { std::string text (100, 'x'); text += text; escaped = text.data(); }, true, false },
        { "juce::HeapBlock", [] { juce::HeapBlock<float> block (64); escaped = block.get(); }, true, false },
        { "juce::CriticalSection", [] { juce::CriticalSection section; const juce::ScopedLock lock (section); }, false, true },
        { "std::mutex", [] { std::mutex mutex; const std::lock_guard<std::mutex> lock (mutex); }, false, true },
        { "arithmetic only", [] { volatile float x = 1.0f; x = x * 2.0f; }, false, false },
    };

    for (const auto& c : cases)
    {
        // countDuring zeroes both counts, runs the action and returns what was counted, so each
        // case sees only its own calls.
        const auto counts = countDuring (c.action);
        EXPECT_EQ (counts.heapCalls > 0, c.allocates) << c.name;
        EXPECT_EQ (counts.locks > 0, c.locks) << c.name;
    }
}

// One run of the audio path: the layout used for both the input and output bus, the switch's
// starting state, and what is done to the processor before each counted block, given that block's
// index.
struct PathCase
{
    const char* name;
    juce::AudioChannelSet layout;
    bool on;
    std::function<void (VozarevReverbAudioProcessor&, int block)> betweenBlocks;
};

void noChange (VozarevReverbAudioProcessor&, int) {}

TEST (AudioPathResources, ProcessBlockNeitherAllocatesNorLocks)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    // Steps roomSize and width through ten values by block % 10, so block 3 gives roomSize 0.3 and
    // width 0.7. wetLevel gets NaN, so each block also handles a value outside the knobs' travel.
    const auto turnKnobs = [] (VozarevReverbAudioProcessor& p, int block)
    {
        p.roomSize.exchange (0.1f * static_cast<float> (block % 10));
        p.width.exchange (1.0f - 0.1f * static_cast<float> (block % 10));
        p.wetLevel.exchange (std::numeric_limits<float>::quiet_NaN());
    };
    // Flips the switch before every block, so each counted block follows a change of state.
    const auto pressFootswitch = [] (VozarevReverbAudioProcessor& p, int) { p.enabled.exchange (! p.enabled.load()); };

    const PathCase cases[] = {
        { "stereo, on, steady", stereo, true, noChange },
        { "stereo, off, steady", stereo, false, noChange },
        { "stereo, on, knobs turning", stereo, true, turnKnobs },
        { "stereo, off, knobs turning", stereo, false, turnKnobs },
        { "stereo, footswitch pressed", stereo, true, pressFootswitch },
        { "mono, on, knobs turning", mono, true, turnKnobs },
        { "mono, off, knobs turning", mono, false, turnKnobs },
    };

    constexpr int blockSize = 512;
    constexpr int blocks = 16;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        auto processor = std::make_unique<VozarevReverbAudioProcessor>();
        // ASSERT ends this run if the layout is refused, since the buffer below is sized from the
        // same layout.
        ASSERT_TRUE (processor->setBusesLayout (ProcessorCalls::mainBuses (c.layout, c.layout)));
        processor->prepareToPlay (48000.0, blockSize);
        processor->enabled.exchange (c.on);

        juce::AudioBuffer<float> buffer (c.layout.size(), blockSize);
        juce::MidiBuffer midi;
        TestSignals::fillWithNoise (buffer, 1);
        // An uncounted first block, so one-time work on the first block stays out of the counts
        // that follow.
        processor->processBlock (buffer, midi);

        for (auto block = 0; block < blocks; ++block)
        {
            c.betweenBlocks (*processor, block);
            TestSignals::fillWithNoise (buffer, block);

            // Only processBlock runs inside the counted window; the between-blocks change and the
            // refill run before it and are not counted.
            const auto counts = countDuring ([&] { processor->processBlock (buffer, midi); });

            EXPECT_EQ (counts.heapCalls, 0) << "block " << block;
            EXPECT_EQ (counts.locks, 0) << "block " << block;
        }
    }
}

TEST (AudioPathResources, BlockAfterAStateRestoreNeitherAllocatesNorLocks)
{
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    TestSignals::fillWithNoise (buffer, 1);
    // A warm-up block, as in the test above, keeps first-block work out of the count below.
    processor.processBlock (buffer, midi);

    // Both switch states are restored, since the switched-off path must also stay free of heap
    // calls and locks.
    for (const auto on : { false, true })
    {
        VozarevReverbAudioProcessor source;
        source.roomSize.exchange (0.9f);
        source.enabled.exchange (on);
        // The record comes from a separate processor, so the restore changes roomSize on a
        // processor that has already run a block.
        ProcessorCalls::restoreState (processor, ProcessorCalls::saveState (source));
        processor.damping.exchange (0.05f); // turned after the restore: a hand-over is due

        TestSignals::fillWithNoise (buffer, 2);
        // Only this one block after the restore and the damping turn is counted.
        const auto counts = countDuring ([&] { processor.processBlock (buffer, midi); });

        EXPECT_EQ (counts.heapCalls, 0) << (on ? "on" : "off");
        EXPECT_EQ (counts.locks, 0) << (on ? "on" : "off");
    }
}
} // namespace
