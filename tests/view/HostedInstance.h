#pragma once

#include "HostPlugFrame.h"
#include "HostScreen.h"
#include "RawPluginModule.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <optional>

// One instance of the module's audio effect as a host holds it: component and
// edit controller created from the factory, initialised and connected, and
// its editor view attached to a parent window of the host's.
class HostedInstance
{
public:
    explicit HostedInstance (const RawPluginModule& module);
    ~HostedInstance();
    HostedInstance (const HostedInstance&) = delete;
    HostedInstance& operator= (const HostedInstance&) = delete;

    bool isReady() const noexcept { return controller != nullptr; }

    // Creates the "editor" view, gives it `frame` and attaches it to a new
    // parent window on `screen`.
    bool openView (HostScreen& screen, HostPlugFrame& frame);
    // Removes and releases the view, and closes its parent window.
    void closeView();

    Steinberg::IPlugView* view() const noexcept { return plugView; }
    Steinberg::IPlugViewContentScaleSupport* scaling() const noexcept { return scaleSupport; }
    HostScreen::WindowHandle parentWindow() const noexcept { return parent; }

    // What the view's getSize answers.
    std::optional<HostScreen::Size> reportedSize() const;

    static HostScreen::Size sizeOf (const Steinberg::ViewRect& rect);

private:
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::IPlugView* plugView = nullptr;
    Steinberg::IPlugViewContentScaleSupport* scaleSupport = nullptr;
    HostScreen* parentScreen = nullptr;
    HostScreen::WindowHandle parent = 0;
};
