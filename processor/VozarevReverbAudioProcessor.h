#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

// The plug-in instance: five reverb controls and an on/off switch that the
// editor writes and the audio thread reads, the reverb itself, and the
// 24-byte saved state.
class VozarevReverbAudioProcessor : public juce::AudioProcessor
{
public:
    VozarevReverbAudioProcessor();
    ~VozarevReverbAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

private:
    juce::CriticalSection stateLock;

public:
    std::atomic<bool> enabled { true };

private:
    friend struct VozarevReverbAudioProcessorProbe;

    juce::Reverb reverb;
    juce::Reverb::Parameters reverbParameters;

public:
    // ReverbControls: one atomic per field of juce::Reverb::Parameters, in its order.
    // They hold what was written or restored, bit for bit; the reverb gets the
    // first five limited to their knobs' travel, 0 to 1 (NaN as 0).
    std::atomic<float> roomSize { 0.5f };
    std::atomic<float> damping { 0.5f };
    std::atomic<float> wetLevel { 0.5f };
    std::atomic<float> dryLevel { 0.75f };
    std::atomic<float> width { 0.5f };
    std::atomic<float> freezeMode { 0.25f };

    static constexpr int stateSizeInBytes = 24;

    // Counts completed restores, so an editor can tell that its opening
    // values are stale and must not be written back over a restore.
    std::atomic<std::uint32_t> restoreCount { 0 };

private:
    void updateReverbParameters() noexcept;
    void loadControlsIntoReverbParameters() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VozarevReverbAudioProcessor)
};
