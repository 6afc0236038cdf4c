#include "ComponentState.h"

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
