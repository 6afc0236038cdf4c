#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class PluginHost;

// What a host sees of a loaded plug-in, as text: identity, buses, the layouts
// it takes, parameters, latency, tail and its current settings.
class HostReport
{
public:
    struct NamedLayout
    {
        const char* name;
        juce::AudioProcessor::BusesLayout layout;
    };

    // The layouts `info` tries: the usual mono and stereo pairs, mixed pairs,
    // disabled buses and surround sets.
    static std::vector<NamedLayout> trialLayouts();

    // Must be called before the plug-in is prepared (layouts are tried).
    static juce::String describe (PluginHost& host);

    static juce::String describeChannelSet (const juce::AudioChannelSet& set);

private:
    static juce::String describeIdentity (const PluginHost&);
    static juce::String describeBuses (juce::AudioPluginInstance&);
    static juce::String describeLayouts (juce::AudioPluginInstance&);
    static juce::String describeParameters (juce::AudioPluginInstance&);
    static juce::String describeState (PluginHost&);
};
