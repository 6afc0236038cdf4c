/*
 * Wraps one VST3 plug-in instance for a console host. load finds the module, creates an instance
 * of the first type found, and keeps the instance's component and class ID for the state calls
 * made through ComponentState. prepare and release bracket processing through the prepared flag.
 * render pulls input blocks, spreads them over the plug-in's channels, pads them with a silent
 * tail, processes them and hands each result to an output sink. Messages are pumped after
 * creation, after each restore and after destruction, so asynchronous updates get delivered.
 */
#include "PluginHost.h"

#include "HostRuntime.h"

std::unique_ptr<PluginHost> PluginHost::load (const juce::String& bundlePath, juce::String& error)
{
    const auto modulePath = modulePathFor (bundlePath);

    if (! juce::File (modulePath).exists())
    {
        error = "no such plug-in bundle: " + bundlePath;
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Only the first type found in the module is used.
    format.findAllTypesForFile (types, modulePath);

    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundlePath;
        return nullptr;
    }

    // The rate and block size are placeholders until prepare() is called.
    auto instance = format.createInstanceFromDescription (*types.getFirst(), 44100.0, 512, error);

    if (instance == nullptr)
    {
        error = "cannot create the plug-in from " + bundlePath + (error.isEmpty() ? juce::String() : ": " + error);
        return nullptr;
    }

    // Delivers the messages the new instance posted before the host starts using it.
    HostRuntime::pumpMessages();
    return std::unique_ptr<PluginHost> (new PluginHost (std::move (instance), *types.getFirst()));
}

PluginHost::PluginHost (std::unique_ptr<juce::AudioPluginInstance> newInstance, const juce::PluginDescription& newDescription)
    : instance (std::move (newInstance)),
      component (ComponentState::componentOf (*instance)),
      classId (ComponentState::classIdOf (*instance)),
      description (newDescription)
{
}

PluginHost::~PluginHost()
{
    // Resources are released before the instance is destroyed; pumping afterwards delivers what
    // its teardown posted.
    release();
    instance.reset();
    HostRuntime::pumpMessages (0);
}

juce::String PluginHost::modulePathFor (const juce::String& bundlePath)
{
    const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (bundlePath);

   #if JUCE_WINDOWS
    // JUCE's VST3 hosting on Windows wants the module file inside the bundle;
    // a folder without one is passed on as it is, to be reported as holding no plug-in.
    const auto module = path.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (path.getFileName());
    // A folder without the expected module falls through to the plain path, which later reports no
    // plug-in found.
    if (path.isDirectory() && module.existsAsFile())
        return module.getFullPathName();
   #endif

    return path.getFullPathName();
}

std::optional<juce::MemoryBlock> PluginHost::getComponentState()
{
    juce::MemoryBlock hostedState;
    instance->getStateInformation (hostedState);
    // An empty result means the hosted state could not be unwrapped.
    return ComponentState::unwrap (hostedState);
}

bool PluginHost::setComponentState (const juce::MemoryBlock& componentState)
{
    // The bare component state is copied into preset form, then restored the same way as a preset
    // file.
    auto preset = ComponentState::makePreset (componentState.getSize());
    componentState.copyTo (ComponentState::stateIn (preset), 0, componentState.getSize());
    return restorePreset (preset);
}

bool PluginHost::restorePreset (juce::MemoryBlock& preset)
{
    // Without a component, nothing can be restored.
    if (component == nullptr || ! ComponentState::restorePreset (*instance, *component, classId, preset))
        return false;

    HostRuntime::pumpMessages (0);
    return true;
}

bool PluginHost::restoreComponentState (const juce::MemoryBlock& componentState)
{
    return component != nullptr && ComponentState::restoreInto (*component, componentState.getData(), componentState.getSize());
}

juce::AudioProcessor::BusesLayout PluginHost::layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

bool PluginHost::setLayout (const juce::AudioProcessor::BusesLayout& layout)
{
    jassert (! prepared);
    return instance->setBusesLayout (layout);
}

int PluginHost::getNumChannels() const
{
    // The channel count is the larger of the inputs and outputs: mono in and stereo out gives 2.
    return juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
}

void PluginHost::prepare (double sampleRate, int maximumBlockSize)
{
    // Releasing first means a second prepare still calls releaseResources in between.
    release();
    instance->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    instance->prepareToPlay (sampleRate, maximumBlockSize);
    prepared = true;
}

void PluginHost::release()
{
    if (prepared)
        instance->releaseResources();

    prepared = false;
}

void PluginHost::process (juce::AudioBuffer<float>& block)
{
    jassert (prepared);
    // The MIDI buffer is cleared before each block, because the plug-in may leave events in it.
    noMidi.clear();
    instance->processBlock (block, noMidi);
}

bool PluginHost::render (int numInputChannels, const InputSource& input, int blockSize, juce::int64 extraSamples, const OutputSink& output)
{
    const auto numChannels = getNumChannels();
    // Input channels are clamped to between 1 and the plug-in's count, so a 6-channel file read
    // into a stereo plug-in uses a 2-channel buffer. With no input channels the buffer has one
    // channel but is never read.
    juce::AudioBuffer<float> inputBlock (juce::jlimit (1, juce::jmax (1, numChannels), numInputChannels), blockSize);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    auto inputEnded = numInputChannels < 1;
    auto silenceLeft = juce::jmax (juce::int64 { 0 }, extraSamples);

    for (;;)
    {
        auto count = 0;
        block.clear();

        if (! inputEnded)
        {
            count = input (inputBlock, blockSize);

            if (count < 0)
                return false;

            // Any short read ends the input, so a source must fill each block until its last.
            inputEnded = count < blockSize;

            for (int channel = 0; channel < numChannels; ++channel)
                block.copyFrom (channel, 0, inputBlock, juce::jmin (channel, inputBlock.getNumChannels() - 1), 0, count);
        }

        // Silence fills the rest of each block until the tail is used up. With blockSize 512, 200
        // frames read and 1000 tail samples, 312 are added here, then 512 and 176 in the next
        // blocks, and then count is 0.
        const auto silence = static_cast<int> (juce::jmin (static_cast<juce::int64> (blockSize - count), silenceLeft));
        silenceLeft -= silence;
        count += silence;

        // A source that ends exactly on a block boundary leads to one more read, which returns 0
        // and ends the render here when no tail is left.
        if (count == 0)
            return true;

        // Wraps block's channel pointers without copying, so the plug-in sees exactly count
        // frames.
        juce::AudioBuffer<float> processed (block.getArrayOfWritePointers(), numChannels, count);
        process (processed);

        if (! output (processed, count))
            return false;
    }
}

PluginHost::InputSource PluginHost::sourceFor (const juce::AudioBuffer<float>& input)
{
    // Each source keeps its own read position. input is held by reference and must outlive the
    // source.
    return [&input, position = 0] (juce::AudioBuffer<float>& block, int maxFrames) mutable
    {
        const auto count = juce::jmin (maxFrames, input.getNumSamples() - position);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, position, count);

        position += count;
        return count;
    };
}

juce::AudioBuffer<float> PluginHost::render (const juce::AudioBuffer<float>& input, int blockSize, int extraSamples)
{
    // The output is sized for the input plus the tail, which is exactly what render can deliver.
    juce::AudioBuffer<float> output (getNumChannels(), input.getNumSamples() + juce::jmax (0, extraSamples));
    auto writePosition = 0;

    // The sink always accepts, and a buffer source never fails, so render's result is not checked.
    render (input.getNumChannels(), sourceFor (input), blockSize, extraSamples,
            [&] (const juce::AudioBuffer<float>& block, int numFrames)
            {
                for (int channel = 0; channel < output.getNumChannels(); ++channel)
                    output.copyFrom (channel, writePosition, block, channel, 0, numFrames);

                writePosition += numFrames;
                return true;
            });

    return output;
}
