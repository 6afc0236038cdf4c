#pragma once

#include <pluginterfaces/base/funknown.h>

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
