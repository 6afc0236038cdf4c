/*
 * Builds the text that info prints: identity, each bus, which of a fixed set of trial layouts the
 * plug-in accepts, its parameters, latency, tail, MIDI support and its decoded state. describe
 * joins the section helpers in that order; trialLayouts supplies the layouts that describeLayouts
 * asks about. Layouts are only queried through checkBusesLayoutSupported, and the state is read
 * back through PluginHost and decoded with StateRecord.
 */
#include "HostReport.h"

#include "PluginHost.h"
#include "StateRecord.h"

std::vector<HostReport::NamedLayout> HostReport::trialLayouts()
{
    using Set = juce::AudioChannelSet;
    // Each trial has exactly one input bus and one output bus.
    return {
        { "stereo -> stereo", PluginHost::layoutOf (Set::stereo(), Set::stereo()) },
        { "mono -> mono", PluginHost::layoutOf (Set::mono(), Set::mono()) },
        { "mono -> stereo", PluginHost::layoutOf (Set::mono(), Set::stereo()) },
        { "stereo -> mono", PluginHost::layoutOf (Set::stereo(), Set::mono()) },
        { "disabled -> stereo", PluginHost::layoutOf (Set::disabled(), Set::stereo()) },
        { "stereo -> disabled", PluginHost::layoutOf (Set::stereo(), Set::disabled()) },
        { "disabled -> disabled", PluginHost::layoutOf (Set::disabled(), Set::disabled()) },
        { "LCR -> LCR", PluginHost::layoutOf (Set::createLCR(), Set::createLCR()) },
        { "quadraphonic -> quadraphonic", PluginHost::layoutOf (Set::quadraphonic(), Set::quadraphonic()) },
        { "5.1 -> 5.1", PluginHost::layoutOf (Set::create5point1(), Set::create5point1()) },
        { "7.1 -> 7.1", PluginHost::layoutOf (Set::create7point1(), Set::create7point1()) },
    };
}

juce::String HostReport::describe (PluginHost& host)
{
    auto& instance = host.getInstance();
    return describeIdentity (host) + describeBuses (instance) + describeLayouts (instance)
         + describeParameters (instance)
         + "Latency: " + juce::String (instance.getLatencySamples()) + " samples\n"
         + "Tail: " + juce::String (instance.getTailLengthSeconds()) + " s\n"
         + "MIDI: " + (instance.acceptsMidi() ? "in" : "no input") + ", " + (instance.producesMidi() ? "out" : "no output") + "\n"
         + describeState (host);
}

juce::String HostReport::describeChannelSet (const juce::AudioChannelSet& set)
{
    // A disabled set has no channel types to list, so it is named outright.
    if (set.isDisabled())
        return "disabled";

    juce::StringArray speakers;

    for (auto type : set.getChannelTypes())
        speakers.add (juce::AudioChannelSet::getAbbreviatedChannelTypeName (type));

    // A stereo set reads, for example, "Stereo (L R)".
    return set.getDescription() + " (" + speakers.joinIntoString (" ") + ")";
}

juce::String HostReport::describeIdentity (const PluginHost& host)
{
    const auto& description = host.getDescription();
    return "Name: " + description.name + "\n"
         + "Vendor: " + description.manufacturerName + "\n"
         + "Category: " + description.category + "\n"
         + "Version: " + description.version + "\n"
         + "Format: " + description.pluginFormatName + (description.isInstrument ? ", instrument" : ", effect") + "\n";
}

juce::String HostReport::describeBuses (juce::AudioPluginInstance& instance)
{
    juce::String text;

    // Input buses are listed first, then output buses.
    for (const auto isInput : { true, false })
    {
        for (int index = 0; index < instance.getBusCount (isInput); ++index)
        {
            const auto* bus = instance.getBus (isInput, index);
            text << (isInput ? "Input bus " : "Output bus ") << index << ": \"" << bus->getName() << "\", "
                 << describeChannelSet (bus->getCurrentLayout()) << ", "
                 << (bus->isEnabled() ? "active" : "inactive")
                 << (bus->isEnabledByDefault() ? " (active by default)" : "") << "\n";
        }
    }

    return text;
}

juce::String HostReport::describeLayouts (juce::AudioPluginInstance& instance)
{
    juce::String text ("Layouts:\n");

    for (const auto& trial : trialLayouts())
        text << "  " << trial.name << ": " << (instance.checkBusesLayoutSupported (trial.layout) ? "accepted" : "refused") << "\n";

    return text;
}

juce::String HostReport::describeParameters (juce::AudioPluginInstance& instance)
{
    const auto& parameters = instance.getParameters();
    juce::String text ("Parameters: " + juce::String (parameters.size()) + "\n");

    for (auto* parameter : parameters)
    {
        // Only hosted parameters carry an ID. Any other parameter shows an empty id, which prints
        // as 0x0.
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String();

        // Names are cut to 64 characters. The decimal ID is repeated in hex, so id 1234 shows as
        // 0x4d2.
        text << "  \"" << parameter->getName (64) << "\" id " << id
             << " (0x" << juce::String::toHexString (id.getLargeIntValue()) << ")"
             << ", default " << parameter->getDefaultValue()
             << ", " << parameter->getNumSteps() << " steps"
             << (parameter->isAutomatable() ? ", automatable" : "")
             << (parameter == instance.getBypassParameter() ? ", bypass" : "") << "\n";
    }

    return text;
}

juce::String HostReport::describeState (PluginHost& host)
{
    const auto state = host.getComponentState();

    if (! state.has_value())
        return "State: unreadable\n";

    return "State: " + juce::String (static_cast<juce::int64> (state->getSize())) + " bytes: "
         + StateRecord::readFrom (*state).describe() + "\n";
}
