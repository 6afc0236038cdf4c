#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <optional>

// The host's frame around one plug-in view. On Linux it offers the host's run
// loop, as a Linux host must. A request to resize the view is granted by
// calling the view's onSize with the size asked for, or refused.
class HostPlugFrame final : public Steinberg::IPlugFrame
{
public:
    explicit HostPlugFrame (Steinberg::FUnknown* runLoop) noexcept : hostRunLoop (runLoop) {}

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    // Lives as long as the host; plug-ins' references change nothing.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    void refuseResizes() noexcept { refusing = true; }
    // The last size the plug-in asked for, granted or not.
    std::optional<Steinberg::ViewRect> lastRequest() const noexcept { return requested; }

private:
    Steinberg::FUnknown* hostRunLoop;
    bool refusing = false;
    std::optional<Steinberg::ViewRect> requested;
};
