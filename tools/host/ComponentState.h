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
// reach it without that detour where JUCE allows.
class ComponentState
{
public:
    // The component's bytes inside JUCE's hosted form; nothing when the data
    // is not in that form or holds no component state.
    static std::optional<juce::MemoryBlock> unwrap (const juce::MemoryBlock& hostedState);

    // The component's bytes as a VST3 preset of the given class (its 32-digit
    // ID): the form in which JUCE's hosting hands a state to the component
    // and its edit controller as it is (VST3Client::setPreset).
    static juce::MemoryBlock toPreset (const juce::String& classId, const juce::MemoryBlock& componentState);

    // The class ID a preset of this plug-in carries.
    static juce::String classIdOf (juce::AudioPluginInstance& instance);

    // Hands a preset to the plug-in through JUCE's hosting.
    static void restorePreset (juce::AudioPluginInstance& instance, const juce::MemoryBlock& preset);

    // The hosted plug-in's component, as a host holds it; null for a plug-in
    // that is not a VST3.
    static Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance);

    // Hands the bytes to IComponent::setState; false when the component refuses them.
    static bool restoreInto (Steinberg::Vst::IComponent& component, const juce::MemoryBlock& componentState);

private:
    static constexpr const char* rootTag = "VST3PluginState";
    static constexpr const char* componentTag = "IComponent";
};
