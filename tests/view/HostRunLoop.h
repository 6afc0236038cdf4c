#pragma once

#include "HostObject.h"

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#if defined(__linux__)
 using HostRunLoopInterface = Steinberg::Linux::IRunLoop;
#else
 using HostRunLoopInterface = Steinberg::FUnknown;
#endif

// The host's UI thread's loop. On Linux it is the run loop offered to
// plug-ins through their plug frame: their file descriptors and timers are
// served by the thread that pumps it, as a Linux host's UI thread serves them.
// On Windows it dispatches the thread's window messages and offers nothing.
class HostRunLoop final : public HostObject<HostRunLoopInterface>
{
public:
   #if defined(__linux__)
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;
   #endif

    // Serves what is ready until `done` answers true or the time is up;
    // answers what `done` last answered.
    bool pumpUntil (const std::function<bool()>& done, std::chrono::milliseconds limit);
    void pumpFor (std::chrono::milliseconds duration);

private:
    const char* ownIid() const override;

    // Serves what is ready, waiting for something at most `wait`.
    void serveOnce (std::chrono::milliseconds wait);

   #if defined(__linux__)
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    std::vector<std::pair<Steinberg::Linux::IEventHandler*, Steinberg::Linux::FileDescriptor>> handlers;
    std::vector<Timer> timers;
   #endif
};
