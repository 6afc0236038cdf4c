#pragma once

#include "ComponentState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

// One instance of a VST3 audio effect, loaded from its bundle through JUCE's
// VST3 hosting as any host would load it. All calls belong on the message
// thread; processing happens on the caller's thread, which acts as the
// host's audio thread.
class PluginHost
{
public:
    // Loads the first audio effect of the bundle; on failure returns null and
    // says why in `error`.
    static std::unique_ptr<PluginHost> load (const juce::String& bundlePath, juce::String& error);

    ~PluginHost();

    juce::AudioPluginInstance& getInstance() noexcept { return *instance; }
    const juce::PluginDescription& getDescription() const noexcept { return description; }

    // The component's state exactly as a VST3 host stores it (what
    // IComponent::getState writes), not JUCE's hosting wrapper around it.
    std::optional<juce::MemoryBlock> getComponentState();
    // Hands raw component state to the plug-in through IComponent::setState,
    // as a host restoring a project does; false when the plug-in refused it.
    bool setComponentState (const juce::MemoryBlock& componentState);
    // The same for a state already in a preset (ComponentState::makePreset),
    // which saves a copy of a large state.
    bool restorePreset (juce::MemoryBlock& preset);
    // The component's answer alone, without what JUCE's hosting does around it.
    bool restoreComponentState (const juce::MemoryBlock& componentState);

    // One main input bus and one main output bus with these sets.
    static juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

    // Only while not prepared, as VST3 requires.
    bool setLayout (const juce::AudioProcessor::BusesLayout& layout);
    int getNumChannels() const;

    void prepare (double sampleRate, int maximumBlockSize);
    void release();
    bool isPrepared() const noexcept { return prepared; }

    // Processes one block in place.
    void process (juce::AudioBuffer<float>& block);

    // Fills the block's channels from its first sample with up to `maxFrames`
    // frames of input; returns how many (fewer only at the end), or -1 when
    // the input fails.
    using InputSource = std::function<int (juce::AudioBuffer<float>& block, int maxFrames)>;
    // Reads `input` (which must outlive the source) from its start.
    static InputSource sourceFor (const juce::AudioBuffer<float>& input);
    // Takes each processed block; false stops the render.
    using OutputSink = std::function<bool (const juce::AudioBuffer<float>& block, int numFrames)>;

    // Streams the input through the plug-in block by block (prepared first),
    // then `extraSamples` of silence, so memory does not grow with the
    // length. Input channels are mapped onto the plug-in's: a mono input
    // feeds every channel, extra input channels are dropped. False when the
    // input or the output failed.
    bool render (int numInputChannels, const InputSource& input, int blockSize, juce::int64 extraSamples, const OutputSink& output);

    // The same for input and output in memory.
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int blockSize, int extraSamples = 0);

private:
    PluginHost (std::unique_ptr<juce::AudioPluginInstance>, const juce::PluginDescription&);

    static juce::String modulePathFor (const juce::String& bundlePath);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    Steinberg::Vst::IComponent* component = nullptr;
    juce::String classId;
    juce::PluginDescription description;
    juce::MidiBuffer noMidi;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (PluginHost)
};
