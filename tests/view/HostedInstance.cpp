/*
 * Creates and tears down one hosted instance of the module's effect through the raw VST3
 * interfaces. The constructor finds the audio effect class in the factory, creates and initialises
 * the component, then creates and initialises the edit controller the component names, and
 * connects the two through their connection points. The destructor closes any open view first,
 * then undoes the rest in reverse order. openView and closeView pair up around the plug view, its
 * content scale support and a parent window made on the host screen, which closeView later closes.
 */
#include "HostedInstance.h"
#include "QueriedInterface.h"

#include <pluginterfaces/vst/ivstmessage.h>

using namespace Steinberg;

namespace
{
// Connects or disconnects the two sides' connection points, each to the other.
void link (Vst::IComponent* component, Vst::IEditController* controller, bool connect)
{
    // Either point may be missing. Each one that was found is released at the end, whether or not
    // the pair was linked.
    auto* componentPoint = queried<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    auto* controllerPoint = queried<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        // Each side is linked to the other, so the link is made twice and also undone twice.
        if (connect)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
        else
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
    }

    if (componentPoint != nullptr)
        componentPoint->release();

    if (controllerPoint != nullptr)
        controllerPoint->release();
}
} // namespace

HostedInstance::HostedInstance (const RawPluginModule& module)
{
    auto* factory = module.getFactory();

    if (factory == nullptr)
        return;

    PClassInfo audioClass {};

    // If no audio effect class is found, component stays null and the check below returns.
    if (findAudioEffectClass (*factory, audioClass))
        component = module.createInstanceAs<Vst::IComponent> (audioClass.cid, Vst::IComponent_iid);

    TUID controllerId {};

    // Because of short-circuiting, getControllerClassId is only asked of a component whose
    // initialize succeeded. A component whose initialize failed is still held, and the destructor
    // terminates and releases it.
    if (component == nullptr || component->initialize (nullptr) != kResultOk
        || component->getControllerClassId (controllerId) != kResultOk)
        return;

    auto* created = module.createInstanceAs<Vst::IEditController> (controllerId, Vst::IEditController_iid);

    if (created == nullptr)
        return;

    // A controller that fails to initialise is released here and never stored, so isReady stays
    // false and the destructor skips it.
    if (created->initialize (nullptr) != kResultOk)
    {
        created->release();
        return;
    }

    controller = created;
    link (component, controller, true);
}

HostedInstance::~HostedInstance()
{
    // The view is closed while the controller that created it is still alive.
    closeView();

    if (controller != nullptr)
    {
        // The connection points are unlinked before terminate, which reverses the constructor's
        // order.
        link (component, controller, false);
        controller->terminate();
        controller->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

bool HostedInstance::openView (HostScreen& screen, HostPlugFrame& frame)
{
    // Only one view at a time: a second call while one is open returns false and leaves that view
    // alone.
    if (controller == nullptr || plugView != nullptr)
        return false;

    plugView = controller->createView (Vst::ViewType::kEditor);

    if (plugView == nullptr)
        return false;

    scaleSupport = queried<IPlugViewContentScaleSupport> (plugView, IPlugViewContentScaleSupport_iid);
    // parentScreen is stored as soon as a view exists, so closeView can close the parent window
    // even when attaching fails below.
    parentScreen = &screen;
    parent = screen.makeParentWindow();
    plugView->setFrame (&frame);

    // On failure the view, frame and parent window are all left in place. closeView, which the
    // destructor also calls, removes them.
    return plugView->isPlatformTypeSupported (HostScreen::platformType()) == kResultTrue
        && plugView->attached (reinterpret_cast<void*> (parent), HostScreen::platformType()) == kResultTrue;
}

void HostedInstance::closeView()
{
    if (plugView == nullptr)
        return;

    plugView->removed();
    plugView->setFrame (nullptr);

    if (scaleSupport != nullptr)
        scaleSupport->release();

    plugView->release();
    plugView = nullptr;
    scaleSupport = nullptr;

    // parent goes back to 0 so parentWindow no longer names the closed window.
    parentScreen->closeWindow (parent);
    parent = 0;
}

std::optional<HostScreen::Size> HostedInstance::reportedSize() const
{
    ViewRect size {};

    // Both an absent view and a getSize answer other than kResultTrue give nullopt.
    if (plugView == nullptr || plugView->getSize (&size) != kResultTrue)
        return std::nullopt;

    return sizeOf (size);
}

HostScreen::Size HostedInstance::sizeOf (const ViewRect& rect)
{
    // Example: a rect from left 10, top 20 to right 510, bottom 920 gives 500 by 900.
    return { rect.getWidth(), rect.getHeight() };
}
