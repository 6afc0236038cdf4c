#include "EditorTestSupport.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// Processes blocks as a host's audio thread does, holding the processor's
// callback lock around each call, until told to stop.
class AudioThread
{
public:
    explicit AudioThread (VozarevReverbAudioProcessor& processorToRun) : processor (processorToRun)
    {
        processor.prepareToPlay (48000.0, blockSize);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    std::uint64_t blocksDone() const { return blocks.load(); }
    bool outputStayedFinite() const { return finite.load(); }

private:
    static constexpr int blockSize = 256;

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (! stop)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);

            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite = false;

            ++blocks;
        }
    }

    VozarevReverbAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<std::uint64_t> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread thread;
};

// Waits on the message thread until the audio thread has completed more blocks.
bool audioMovesOn (const AudioThread& audio)
{
    const auto before = audio.blocksDone();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);

    while (audio.blocksDone() < before + 2)
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;

        deliverPendingMessages();
        std::this_thread::yield();
    }

    return true;
}
} // namespace

TEST (EditorWhileAudioRuns, OpeningAndClosingNeverStopsTheAudio)
{
    VozarevReverbAudioProcessor processor;
    AudioThread audio (processor);

    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (audioMovesOn (audio)) << "round " << round;

        AppGUIProbe gui (VozarevReverbAudioProcessorEditorProbe::appGUI (*dynamic_cast<VozarevReverbAudioProcessorEditor*> (editor.get())));
        gui.slider (Knob::roomSize).setValue ((round % 10) / 10.0, juce::sendNotificationSync);
        gui.gui.buttonClicked (&gui.onOffButton());

        // Every second round closes before the opening values are delivered.
        if (round % 2 == 0)
            deliverPendingMessages();

        editor.reset();
        EXPECT_TRUE (audioMovesOn (audio)) << "round " << round;
    }

    EXPECT_TRUE (audio.outputStayedFinite());
}
