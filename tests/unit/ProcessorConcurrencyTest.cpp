#include "ProcessorCalls.h"
#include "TestSignals.h"
#include "VozarevReverbAudioProcessorProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Probe = VozarevReverbAudioProcessorProbe;
using ProcessorCalls::processBlockLikeTheClient;
using ProcessorCalls::restoreState;
using ProcessorCalls::saveState;

// Knob turns and footswitch presses, state saves and restores, and audio
// blocks, all at once on their own threads, as a host and a user make them.
TEST (ProcessorConcurrency, EditsSavesRestoresAndAudioTogether)
{
    constexpr int blocks = 20000;
    constexpr int knobTurns = 20000;
    constexpr int saveRestoreRounds = 4000;
    constexpr int blockSize = 64;

    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    std::thread editor ([&]
    {
        juce::Random random (1);
        for (auto turn = 0; turn < knobTurns; ++turn)
        {
            processor.roomSize.exchange (random.nextFloat());
            processor.damping.exchange (random.nextFloat());
            processor.wetLevel.exchange (random.nextFloat());
            processor.dryLevel.exchange (random.nextFloat());
            processor.width.exchange (random.nextFloat());
            if (turn % 7 == 0)
                processor.enabled.exchange (! processor.enabled.load());
        }
    });

    std::thread host ([&]
    {
        VozarevReverbAudioProcessor other;
        other.roomSize.exchange (0.95f);
        other.enabled.exchange (false);
        const auto foreign = saveState (other);

        for (auto round = 0; round < saveRestoreRounds; ++round)
        {
            const auto saved = saveState (processor);
            restoreState (processor, round % 3 == 0 ? foreign : saved);
            if (round % 11 == 0)
                processor.setStateInformation (saved.getData(), 10);
        }
    });

    auto allFinite = true;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto block = 0; block < blocks; ++block)
    {
        TestSignals::fillWithNoise (buffer, block);
        processBlockLikeTheClient (processor, buffer);
        allFinite = allFinite && TestSignals::allFinite (buffer);
    }
    editor.join();
    host.join();

    EXPECT_TRUE (allFinite);
    EXPECT_EQ (processor.freezeMode.load(), 0.25f);

    const auto finalState = saveState (processor);
    ASSERT_EQ (finalState.getSize(), 24u);
    VozarevReverbAudioProcessor copy;
    restoreState (copy, finalState);
    EXPECT_EQ (saveState (copy), finalState);
}

// A save and a restore each hold the state lock from start to end, so one
// never sees half of the other: while the lock is taken, neither gets anywhere.
TEST (ProcessorConcurrency, SaveAndRestoreWaitForTheStateLock)
{
    VozarevReverbAudioProcessor source;
    source.roomSize.exchange (0.9f);
    const auto record = saveState (source);

    for (const auto isRestore : { false, true })
    {
        SCOPED_TRACE (isRestore ? "restore" : "save");

        VozarevReverbAudioProcessor processor;
        std::atomic<bool> returned { false };
        std::thread caller;
        {
            const juce::ScopedLock heldElsewhere (Probe::stateLock (processor));

            caller = std::thread ([&]
            {
                if (isRestore)
                    restoreState (processor, record);
                else
                    saveState (processor);
                returned.store (true);
            });

            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            EXPECT_FALSE (returned.load());
            EXPECT_EQ (processor.roomSize.load(), 0.5f);
        }
        caller.join();

        EXPECT_EQ (processor.roomSize.load(), isRestore ? 0.9f : 0.5f);
    }
}

// A restore that arrives during a block stores the controls at once, but hands
// them to the reverb only after the block; the next block then finds nothing new.
TEST (ProcessorConcurrency, RestoreHandsOverOnlyBetweenBlocks)
{
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    VozarevReverbAudioProcessor source;
    source.roomSize.exchange (0.9f);
    source.damping.exchange (0.1f);
    const auto state = saveState (source);

    std::atomic<bool> restoreReturned { false };
    std::thread restorer;
    {
        // Stands for a block in progress: the client holds this lock around processBlock.
        const juce::ScopedLock blockInProgress (processor.getCallbackLock());

        restorer = std::thread ([&]
        {
            restoreState (processor, state);
            restoreReturned.store (true);
        });

        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (processor.roomSize.load() != 0.9f && std::chrono::steady_clock::now() < giveUpAt)
            std::this_thread::yield();
        ASSERT_EQ (processor.roomSize.load(), 0.9f) << "the restore never stored its controls";

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (restoreReturned.load());
        EXPECT_EQ (Probe::heldByReverb (processor).roomSize, 0.5f);
        EXPECT_EQ (Probe::lastHandedOver (processor).roomSize, 0.5f);
    }
    restorer.join();

    EXPECT_EQ (Probe::heldByReverb (processor).roomSize, 0.9f);
    EXPECT_EQ (Probe::heldByReverb (processor).damping, 0.1f);

    Probe::plantMarker (processor);
    auto buffer = TestSignals::noise (2, 64, 1);
    processBlockLikeTheClient (processor, buffer);

    EXPECT_TRUE (Probe::reverbHoldsMarker (processor));
}
} // namespace
