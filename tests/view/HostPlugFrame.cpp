/*
 * Records each resize request, then either refuses it or grants it by passing the same size to the
 * view's onSize. On Linux, queries for the run-loop interface are answered by the run loop given
 * at construction.
 */
#include "HostPlugFrame.h"

using namespace Steinberg;

tresult PLUGIN_API HostPlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // Stored before the refusal check, so lastRequest also shows refused sizes.
    requested = *newSize;

    if (refusing)
        return kResultFalse;

    ViewRect granted = *newSize;
    return view->onSize (&granted) == kResultTrue ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API HostPlugFrame::queryInterface (const TUID interfaceId, void** object)
{
   #if defined(__linux__)
    if (hostRunLoop != nullptr && FUnknownPrivate::iidEqual (interfaceId, Linux::IRunLoop_iid))
        return hostRunLoop->queryInterface (interfaceId, object);
   #endif

    return HostObject::queryInterface (interfaceId, object);
}
