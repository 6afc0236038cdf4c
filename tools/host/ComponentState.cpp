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

juce::MemoryBlock ComponentState::wrap (const juce::MemoryBlock& componentState)
{
    juce::XmlElement xml (rootTag);
    xml.createNewChildElement (componentTag)->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostedState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostedState);
    return hostedState;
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
