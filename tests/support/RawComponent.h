#pragma once

#include <juce_core/juce_core.h>

#include <optional>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wzero-as-null-pointer-constant", "-Wshadow", "-Wsign-conversion", "-Wpedantic", "-Wextra", "-Woverloaded-virtual", "-Wshadow-field")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include "QueriedInterface.h"

// One instance of a module's audio component, made through the module's
// factory and driven by raw VST3 calls, as a host drives it: nothing but these
// calls reaches the module (JUCE's own hosting makes calls of its own first).
class RawComponent
{
public:
    explicit RawComponent (Steinberg::IPluginFactory& factory)
    {
        Steinberg::PClassInfo info {};
        void* created = nullptr;

        if (findAudioEffectClass (factory, info)
            && factory.createInstance (info.cid, Steinberg::Vst::IComponent::iid, &created) == Steinberg::kResultOk)
            component = static_cast<Steinberg::Vst::IComponent*> (created);

        if (component != nullptr && component->initialize (nullptr) != Steinberg::kResultOk)
        {
            component->release();
            component = nullptr;
        }
    }

    ~RawComponent()
    {
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    bool isValid() const noexcept { return component != nullptr; }

    // IComponent::setState; false when the component refuses the state.
    bool restore (Steinberg::IBStream& stream)
    {
        return component->setState (&stream) == Steinberg::kResultTrue;
    }

    bool restore (const void* data, size_t size)
    {
        // setState only reads the stream, which reads the bytes where they lie.
        Steinberg::MemoryStream stream (const_cast<void*> (data), static_cast<Steinberg::TSize> (size));
        return restore (stream);
    }

    bool restore (const juce::MemoryBlock& state) { return restore (state.getData(), state.getSize()); }

    // IComponent::getState; nothing when the component cannot save.
    std::optional<juce::MemoryBlock> save()
    {
        Steinberg::MemoryStream stream;

        if (component->getState (&stream) != Steinberg::kResultTrue)
            return std::nullopt;

        return juce::MemoryBlock (stream.getData(), static_cast<size_t> (stream.getSize()));
    }

private:
    Steinberg::Vst::IComponent* component = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RawComponent)
};
