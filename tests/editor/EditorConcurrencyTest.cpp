#include "EditorTestSupport.h"

#include <atomic>
#include <chrono>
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

            ++blocks;
        }
    }

    VozarevReverbAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<std::uint64_t> blocks { 0 };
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

    // With the image cache empty the opening decodes every picture, as the
    // first one in a session does: far longer than a block. One block may
    // have been under way when it began; more must complete before it ends.
    juce::ImageCache::releaseUnusedImages();
    {
        const auto blocksBefore = audio.blocksDone();
        const std::unique_ptr<juce::AudioProcessorEditor> coldOpened (processor.createEditor());
        EXPECT_GE (audio.blocksDone() - blocksBefore, 2u) << "blocks completed while the editor was built";
    }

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
}
