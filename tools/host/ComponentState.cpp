/*
 * Moves a VST3 plug-in's component state between JUCE's hosting and the bytes a host stores.
 * unwrap takes the component bytes out of JUCE's XML wrapper. makePreset lays out a preset with a
 * header, room for the state and a one-entry chunk list, which the caller fills at stateIn.
 * restorePreset then offers those bytes straight to the component and, only if it accepts them,
 * writes the class ID from classIdOf into the header and passes the whole preset on through JUCE's
 * VST3Client extension.
 */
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

    // Bad base64 gives nothing rather than partial bytes.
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
    // Header: 4 bytes of "VST3" and a 4-byte version put the class ID at 8, and its 32 bytes plus
    // an 8-byte list offset make 48. List: "List", a 4-byte count and one entry of a 4-byte ID and
    // two 8-byte numbers make 28.
    constexpr size_t classIdOffset = 8;
    constexpr size_t classIdSize = 32;
    constexpr size_t chunkListSize = 28;

    size_t stateSizeOf (const juce::MemoryBlock& preset)
    {
        // Counts only the bytes between the header and a list of one entry at the very end; a
        // preset from makePreset (n) gives back n.
        return preset.getSize() - presetHeaderSize - chunkListSize;
    }

    struct PresetVisitor : public juce::ExtensionsVisitor
    {
        // A null preset makes the visitor read the plug-in's preset into written; any other
        // pointer makes it write that preset. The preset is not owned and must outlive the visit.
        explicit PresetVisitor (const juce::MemoryBlock* presetToWrite) : toWrite (presetToWrite) {}

        void visitVST3Client (const VST3Client& client) override
        {
            // setPreset answers false even when all went well: JUCE's edit
            // controller leaves setComponentState's result unimplemented.
            if (toWrite != nullptr)
                client.setPreset (*toWrite);
            else
                written = client.getPreset();
        }

        const juce::MemoryBlock* toWrite;
        juce::MemoryBlock written;
    };
}

juce::MemoryBlock ComponentState::makePreset (size_t stateSize)
{
    // false leaves the bytes unset: the stream writes the header and list, and the state area is
    // the caller's to fill.
    juce::MemoryBlock preset (presetHeaderSize + stateSize + chunkListSize, false);
    juce::MemoryOutputStream stream (preset, true);
    // An appending stream starts at the block's end; moving back to 0 makes the writes land in the
    // allocated bytes instead of growing the block.
    stream.setPosition (0);
    stream.write ("VST3", 4);
    stream.writeInt (1);
    // 32 '0' characters until restorePreset copies the real class ID over them.
    stream.writeRepeatedByte ('0', classIdSize);
    // The list follows the state: with stateSize 100 it starts at 148 and the preset is 176 bytes.
    stream.writeInt64 (static_cast<juce::int64> (presetHeaderSize + stateSize));
    stream.setPosition (static_cast<juce::int64> (presetHeaderSize + stateSize));
    stream.write ("List", 4);
    stream.writeInt (1);
    stream.write ("Comp", 4);
    stream.writeInt64 (static_cast<juce::int64> (presetHeaderSize));
    stream.writeInt64 (static_cast<juce::int64> (stateSize));
    return preset;
}

void* ComponentState::stateIn (juce::MemoryBlock& preset)
{
    return static_cast<char*> (preset.getData()) + presetHeaderSize;
}

juce::String ComponentState::classIdOf (juce::AudioPluginInstance& instance)
{
    PresetVisitor reader (nullptr);
    instance.getExtensions (reader);

    // With no preset, or one shorter than the header, the empty ID returned makes restorePreset
    // refuse.
    if (reader.written.getSize() < presetHeaderSize)
        return {};

    return juce::String (static_cast<const char*> (reader.written.getData()) + classIdOffset, classIdSize);
}

bool ComponentState::restorePreset (juce::AudioPluginInstance& instance, Steinberg::Vst::IComponent& component,
                                    const juce::String& classId, juce::MemoryBlock& preset)
{
    // The 32-character check keeps the copy below to exactly the class ID's bytes, and the
    // component's own setState decides whether JUCE's hosting sees the preset at all.
    if (classId.length() != static_cast<int> (classIdSize) || ! restoreInto (component, stateIn (preset), stateSizeOf (preset)))
        return false;

    preset.copyFrom (classId.toRawUTF8(), classIdOffset, classIdSize);
    PresetVisitor writer (&preset);
    instance.getExtensions (writer);
    return true;
}

Steinberg::Vst::IComponent* ComponentState::componentOf (juce::AudioPluginInstance& instance)
{
    struct ComponentFinder : public juce::ExtensionsVisitor
    {
        // For a plug-in that is not a VST3 this is never called, so component stays null.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);
    return finder.component;
}

bool ComponentState::restoreInto (Steinberg::Vst::IComponent& component, const void* componentState, size_t size)
{
    // setState only reads the stream, which wraps the bytes where they lie.
    Steinberg::MemoryStream stream (const_cast<void*> (componentState), static_cast<Steinberg::TSize> (size));
    // Only kResultTrue counts as accepted; kResultFalse and every other result give false.
    return component.setState (&stream) == Steinberg::kResultTrue;
}
