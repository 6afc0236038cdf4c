#pragma once

// Small host-side steps with a module's raw VST3 interfaces, as a host takes them.
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cstring>

// The object's `Interface`, asked for by its iid as a host asks; null when the
// object is null or does not offer it. The caller owns the reference returned.
template <typename Interface>
Interface* queried (Steinberg::FUnknown* object, const Steinberg::TUID iid)
{
    void* result = nullptr;

    if (object == nullptr || object->queryInterface (iid, &result) != Steinberg::kResultOk)
        return nullptr;

    return static_cast<Interface*> (result);
}

// The factory's first class in the audio effect category, as a host finds the
// component to create; false, and `found` cleared, when it lists none.
inline bool findAudioEffectClass (Steinberg::IPluginFactory& factory, Steinberg::PClassInfo& found)
{
    for (Steinberg::int32 index = 0; index < factory.countClasses(); ++index)
        if (factory.getClassInfo (index, &found) == Steinberg::kResultOk && std::strcmp (found.category, kVstAudioEffectClass) == 0)
            return true;

    found = {};
    return false;
}
