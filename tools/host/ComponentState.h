#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace Steinberg::Vst
{
    class IComponent;
}

// JUCE's hosting hands a VST3 plug-in's state around in a form of its own
// ("VC2!", a size, then XML whose IComponent element holds the component's
// state in JUCE's base64). Hosts store the component's state itself; these
// convert between the two.
class ComponentState
{
public:
    // The component's bytes inside JUCE's hosted form; nothing when the data
    // is not in that form or holds no component state.
    static std::optional<juce::MemoryBlock> unwrap (const juce::MemoryBlock& hostedState);

    // JUCE's hosted form holding the given component bytes (and no edit
    // controller state, which JUCE's hosting then leaves alone).
    static juce::MemoryBlock wrap (const juce::MemoryBlock& componentState);

    // The hosted plug-in's component, as a host holds it; null for a plug-in
    // that is not a VST3.
    static Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance);

    // Hands the bytes to IComponent::setState; false when the component refuses them.
    static bool restoreInto (Steinberg::Vst::IComponent& component, const juce::MemoryBlock& componentState);

private:
    static constexpr const char* rootTag = "VST3PluginState";
    static constexpr const char* componentTag = "IComponent";
};
