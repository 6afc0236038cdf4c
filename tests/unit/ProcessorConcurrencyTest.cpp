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
using ProcessorCalls::controlBits;
using ProcessorCalls::processBlockLikeTheClient;
using ProcessorCalls::restoreState;
using ProcessorCalls::saveState;
using TestSignals::parameterBits;

// Knob turns and footswitch presses, state saves and restores, and audio
// blocks, all at once on their own threads, as a host and a user make them.
// Every value written lies within 0 to 1, where the reverb takes it unchanged.
TEST (ProcessorConcurrency, EditsSavesRestoresAndAudioTogether)
{
    constexpr int blocks = 20000;
    constexpr int blockSize = 64;
    constexpr int threads = 3;

    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    // Thread start-up takes longer than a few thousand knob turns: each
    // thread waits for the others, so all of them run at once.
    std::atomic<int> ready { 0 };
    const auto startTogether = [&ready]
    {
        ready.fetch_add (1);
        while (ready.load() < threads)
            std::this_thread::yield();
    };
    std::atomic<bool> audioDone { false };

    std::thread editor ([&]
    {
        juce::Random random (1);
        startTogether();
        for (auto turn = 0; ! audioDone.load(); ++turn)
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

        startTogether();
        for (auto round = 0; ! audioDone.load(); ++round)
        {
            const auto saved = saveState (processor);
            restoreState (processor, round % 3 == 0 ? foreign : saved);
            if (round % 11 == 0)
                processor.setStateInformation (saved.getData(), 10);
        }
    });

    startTogether();
    auto tornHandOvers = 0;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto block = 0; block < blocks; ++block)
    {
        TestSignals::fillWithNoise (buffer, block);

        // As the client runs a block, and still inside its lock: the reverb
        // holds exactly the set handed over last, not a mix from a hand-over
        // made during the block.
        const juce::ScopedLock callbackLock (processor.getCallbackLock());
        ProcessorCalls::processBlock (processor, buffer);
        if (parameterBits (Probe::heldByReverb (processor)) != parameterBits (Probe::lastHandedOver (processor)))
            ++tornHandOvers;
    }
    audioDone.store (true);
    editor.join();
    host.join();

    // No change is lost or handed over torn: whatever came last, one more
    // block leaves the reverb holding exactly the controls.
    processBlockLikeTheClient (processor, buffer);
    EXPECT_EQ (parameterBits (Probe::heldByReverb (processor)), controlBits (processor));
    EXPECT_EQ (tornHandOvers, 0);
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
