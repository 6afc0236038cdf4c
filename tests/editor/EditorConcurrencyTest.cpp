#include "EditorTestSupport.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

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

// Whether the audio thread completes more blocks before `deadline` passes,
// calling `step` between looks.
template <typename Step>
bool waitForBlocks (const AudioThread& audio, std::chrono::seconds deadline, Step&& step)
{
    // One block may have been between its lock and its count when the wait began.
    const auto before = audio.blocksDone();
    const auto giveUp = std::chrono::steady_clock::now() + deadline;

    while (audio.blocksDone() < before + 2)
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;

        step();
    }

    return true;
}

// Waits on the message thread, delivering its messages, until the audio
// thread has completed more blocks.
bool audioMovesOn (const AudioThread& audio)
{
    return waitForBlocks (audio, std::chrono::seconds (20), []
    {
        deliverPendingMessages();
        std::this_thread::yield();
    });
}

// Stands in as JUCE's default look-and-feel, which the editor's sliders ask
// for their text boxes while they are built inside createEditor. Armed, the
// first such call waits there until the audio thread has completed blocks:
// audio that createEditor stops can never show them, however busy the
// machine, and the wait only ends by its deadline, long enough to rule out a
// thread merely kept waiting for a core.
class AudioWitness : public juce::LookAndFeel_V4
{
public:
    explicit AudioWitness (const AudioThread& audioToWatch) : audio (audioToWatch)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (this);
    }

    ~AudioWitness() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void arm() { armed = true; witnessed.reset(); }

    // Whether audio blocks completed inside the armed createEditor; nothing
    // when nothing asked for a text box there.
    std::optional<bool> audioRanInside() const { return witnessed; }

    juce::Label* createSliderTextBox (juce::Slider& slider) override
    {
        // Inside createEditor no messages are delivered: the wait only sleeps.
        if (std::exchange (armed, false))
            witnessed = waitForBlocks (audio, std::chrono::seconds (10),
                                       [] { std::this_thread::sleep_for (std::chrono::microseconds (100)); });

        return juce::LookAndFeel_V4::createSliderTextBox (slider);
    }

private:
    const AudioThread& audio;
    bool armed = false;
    std::optional<bool> witnessed;
};
} // namespace

TEST (EditorWhileAudioRuns, OpeningAndClosingNeverStopsTheAudio)
{
    VozarevReverbAudioProcessor processor;
    AudioThread audio (processor);
    AudioWitness witness (audio);

    // The first opening decodes every picture (the image cache is empty), as
    // the first one in a session does; the later ones take them from the cache.
    juce::ImageCache::releaseUnusedImages();

    for (int round = 0; round < 20; ++round)
    {
        witness.arm();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (witness.audioRanInside().has_value()) << "nothing asked JUCE's default look-and-feel for a text box";
        ASSERT_TRUE (*witness.audioRanInside()) << "round " << round << ": no audio blocks completed while the editor was built";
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
