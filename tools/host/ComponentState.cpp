#include "ComponentState.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wzero-as-null-pointer-constant", "-Wshadow", "-Wsign-conversion", "-Wpedantic", "-Wextra", "-Woverloaded-virtual")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

std::optional<juce::MemoryBlock> ComponentState::unwrap (const juce::MemoryBlock& hostedState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), static_cast<int> (hostedState.getSize()));

    if (xml == nullptr || ! xml->hasTagName (rootTag))
        return std::nullopt;

    const auto* component = xml->getChildByName (componentTag);

    if (component == nullptr)
        return std::nullopt;

    juce::MemoryBlock componentState;

    if (! componentState.fromBase64Encoding (component->getAllSubText()))
        return std::nullopt;

    return componentState;
}

namespace
{
    // A VST3 preset: "VST3", version 1, the class ID in 32 ASCII digits and
    // where the chunk list starts; then the chunks; then the list ("List", a
    // count, and each chunk's ID, offset and size).
    constexpr size_t presetHeaderSize = 48;
    constexpr size_t classIdOffset = 8;
    constexpr size_t classIdSize = 32;
}

juce::MemoryBlock ComponentState::toPreset (const juce::String& classId, const juce::MemoryBlock& componentState)
{
    juce::MemoryBlock preset;
    juce::MemoryOutputStream stream (preset, false);
    stream.preallocate (presetHeaderSize + componentState.getSize() + 32);
    const auto stateSize = static_cast<juce::int64> (componentState.getSize());
    stream.write ("VST3", 4);
    stream.writeInt (1);
    stream.write (classId.paddedRight ('0', classIdSize).substring (0, classIdSize).toRawUTF8(), classIdSize);
    stream.writeInt64 (static_cast<juce::int64> (presetHeaderSize) + stateSize);
    stream << componentState;
    stream.write ("List", 4);
    stream.writeInt (1);
    stream.write ("Comp", 4);
    stream.writeInt64 (static_cast<juce::int64> (presetHeaderSize));
    stream.writeInt64 (stateSize);
    stream.flush();
    return preset;
}

juce::String ComponentState::classIdOf (juce::AudioPluginInstance& instance)
{
    struct PresetReader : public juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
        juce::MemoryBlock preset;
    };

    PresetReader reader;
    instance.getExtensions (reader);

    if (reader.preset.getSize() < presetHeaderSize)
        return {};

    return juce::String (static_cast<const char*> (reader.preset.getData()) + classIdOffset, classIdSize);
}

void ComponentState::restorePreset (juce::AudioPluginInstance& instance, const juce::MemoryBlock& preset)
{
    struct PresetWriter : public juce::ExtensionsVisitor
    {
        explicit PresetWriter (const juce::MemoryBlock& presetToWrite) : preset (presetToWrite) {}
        // The answer is false even when all went well: JUCE's edit controller
        // does not implement setComponentState's result. The component's own
        // answer is asked for beforehand.
        void visitVST3Client (const VST3Client& client) override { client.setPreset (preset); }
        const juce::MemoryBlock& preset;
    };

    PresetWriter writer (preset);
    instance.getExtensions (writer);
}

Steinberg::Vst::IComponent* ComponentState::componentOf (juce::AudioPluginInstance& instance)
{
    struct ComponentFinder : public juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);
    return finder.component;
}

bool ComponentState::restoreInto (Steinberg::Vst::IComponent& component, const juce::MemoryBlock& componentState)
{
    // setState only reads the stream, which wraps the bytes where they lie.
    Steinberg::MemoryStream stream (const_cast<void*> (componentState.getData()), static_cast<Steinberg::TSize> (componentState.getSize()));
    return component.setState (&stream) == Steinberg::kResultTrue;
}
