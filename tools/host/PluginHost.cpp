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

    HostRuntime::pumpMessages();
    return std::unique_ptr<PluginHost> (new PluginHost (std::move (instance), *types.getFirst()));
}

PluginHost::PluginHost (std::unique_ptr<juce::AudioPluginInstance> newInstance, const juce::PluginDescription& newDescription)
    : instance (std::move (newInstance)),
      component (ComponentState::componentOf (*instance)),
      description (newDescription)
{
}

PluginHost::~PluginHost()
{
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
    if (path.isDirectory() && module.existsAsFile())
        return module.getFullPathName();
   #endif

    return path.getFullPathName();
}

std::optional<juce::MemoryBlock> PluginHost::getComponentState()
{
    juce::MemoryBlock hostedState;
    instance->getStateInformation (hostedState);
    return ComponentState::unwrap (hostedState);
}

bool PluginHost::setComponentState (const juce::MemoryBlock& componentState)
{
    // JUCE's hosting does not pass the component's answer on: ask the component
    // itself first, then let JUCE's hosting restore it as a host does, so that
    // the edit controller and the host's view of the parameters follow.
    if (! restoreComponentState (componentState))
        return false;

    const auto hostedState = ComponentState::wrap (componentState);
    instance->setStateInformation (hostedState.getData(), static_cast<int> (hostedState.getSize()));
    HostRuntime::pumpMessages (0);
    return true;
}

bool PluginHost::restoreComponentState (const juce::MemoryBlock& componentState)
{
    return component != nullptr && ComponentState::restoreInto (*component, componentState);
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
    return juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
}

void PluginHost::prepare (double sampleRate, int maximumBlockSize)
{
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
    noMidi.clear();
    instance->processBlock (block, noMidi);
}

juce::AudioBuffer<float> PluginHost::render (const juce::AudioBuffer<float>& input, int blockSize, int extraSamples)
{
    const auto numChannels = getNumChannels();
    const auto totalSamples = input.getNumSamples() + juce::jmax (0, extraSamples);
    juce::AudioBuffer<float> output (numChannels, totalSamples);
    output.clear();

    if (input.getNumChannels() > 0)
        for (int channel = 0; channel < numChannels; ++channel)
            output.copyFrom (channel, 0, input, juce::jmin (channel, input.getNumChannels() - 1), 0, input.getNumSamples());

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), numChannels, start,
                                        juce::jmin (blockSize, totalSamples - start));
        process (block);
    }

    return output;
}
