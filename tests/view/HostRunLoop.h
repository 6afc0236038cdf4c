#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

// The host's run loop on Linux, offered to plug-ins through their plug frame:
// the plug-in's file descriptors and timers are served by the thread that
// pumps it, as a Linux host's UI thread serves them.
class HostRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    // Lives as long as the host; plug-ins' references change nothing.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Serves ready descriptors and due timers until `done` answers true or the
    // time is up; answers what `done` last answered.
    bool pumpUntil (const std::function<bool()>& done, std::chrono::milliseconds limit);
    void pumpFor (std::chrono::milliseconds duration);

    std::size_t registeredDescriptors() const noexcept { return handlers.size(); }

private:
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    void serveOnce (std::chrono::milliseconds wait);

    std::vector<std::pair<Steinberg::Linux::IEventHandler*, Steinberg::Linux::FileDescriptor>> handlers;
    std::vector<Timer> timers;
};
