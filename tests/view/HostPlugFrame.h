#pragma once

#include "HostObject.h"

#include <pluginterfaces/gui/iplugview.h>

#include <optional>

// The host's frame around one plug-in view. On Linux it offers the host's run
// loop, as a Linux host must. A request to resize the view is granted by
// calling the view's onSize with the size asked for, or refused.
class HostPlugFrame final : public HostObject<Steinberg::IPlugFrame>
{
public:
    explicit HostPlugFrame (Steinberg::FUnknown* runLoop) noexcept : hostRunLoop (runLoop) {}

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    // Also hands out the host's run loop, which a Linux plug-in asks its frame for.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;

    void refuseResizes() noexcept { refusing = true; }
    // The last size the plug-in asked for, granted or not.
    std::optional<Steinberg::ViewRect> lastRequest() const noexcept { return requested; }

private:
    const char* ownIid() const override { return Steinberg::IPlugFrame_iid; }

    Steinberg::FUnknown* hostRunLoop;
    bool refusing = false;
    std::optional<Steinberg::ViewRect> requested;
};
