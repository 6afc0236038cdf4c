#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstring>

// A host-side object the plug-in is handed, offering `Interface` and FUnknown.
// It lives as long as the host and outlives every call, so plug-ins'
// references change nothing.
template <typename Interface>
class HostObject : public Interface
{
public:
    virtual ~HostObject() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queriedIid, void** object) override
    {
        if (std::memcmp (queriedIid, Steinberg::FUnknown_iid, sizeof (Steinberg::TUID)) == 0
            || std::memcmp (queriedIid, ownIid(), sizeof (Steinberg::TUID)) == 0)
        {
            *object = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

protected:
    // The iid of `Interface`.
    virtual const char* ownIid() const = 0;
};
