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

    // A VST3 preset with room for `stateSize` bytes of component state (at
    // stateIn): the form in which JUCE's hosting hands a state to the
    // component and its edit controller as it is (VST3Client::setPreset). The
    // class ID is filled in by restorePreset.
    static juce::MemoryBlock makePreset (size_t stateSize);
    static void* stateIn (juce::MemoryBlock& preset);

    // The class ID in the plug-in's own presets (32 hex digits).
    static juce::String classIdOf (juce::AudioPluginInstance& instance);

    // Hands a preset to the plug-in: its component's answer first (JUCE's
    // hosting does not pass it on), then, if it took the state, through JUCE's
    // hosting, so that the edit controller and the host's view of the
    // parameters follow.
    static bool restorePreset (juce::AudioPluginInstance& instance, Steinberg::Vst::IComponent& component,
                               const juce::String& classId, juce::MemoryBlock& preset);

    // The hosted plug-in's component, as a host holds it; null for a plug-in
    // that is not a VST3.
    static Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance);

    // Hands the bytes to IComponent::setState; false when the component refuses them.
    static bool restoreInto (Steinberg::Vst::IComponent& component, const void* componentState, size_t size);

private:
    static constexpr const char* rootTag = "VST3PluginState";
    static constexpr const char* componentTag = "IComponent";
};
