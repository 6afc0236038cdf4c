/*
 * Drives the host thread's event loop in bounded slices until a condition holds or the time runs
 * out. PumpUntil checks done, then calls serveOnce for at most 20 ms or the time left. On Linux,
 * serveOnce polls every registered descriptor, calls onFDIsSet for the ready ones, then fires each
 * overdue timer; the register and unregister methods edit the lists it reads. On Windows it
 * dispatches the queued messages, then waits for new input.
 */
#include "HostRunLoop.h"

#include <algorithm>

#if defined(__linux__)
 #include <poll.h>
#else
 #include <windows.h>
#endif

using namespace Steinberg;

bool HostRunLoop::pumpUntil (const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    for (;;)
    {
        if (done())
            return true;

        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());

        if (left.count() <= 0)
            return done();

        // Slices of at most 20 ms keep done checked often, even when nothing arrives.
        serveOnce (std::min (left, std::chrono::milliseconds (20)));
    }
}

void HostRunLoop::pumpFor (std::chrono::milliseconds duration)
{
    pumpUntil ([] { return false; }, duration);
}

#if defined(__linux__)

tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // Duplicates are kept, and unregistering removes every entry for that handler.
    handlers.emplace_back (handler, fd);
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& h) { return h.first == handler; }),
                    handlers.end());
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // An interval of 0 becomes 1 ms; the first call is due one interval from now.
    const std::chrono::milliseconds interval (std::max<Linux::TimerInterval> (milliseconds, 1));
    timers.push_back ({ handler, interval, std::chrono::steady_clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const auto& t) { return t.handler == handler; }),
                  timers.end());
    return kResultTrue;
}

const char* HostRunLoop::ownIid() const
{
    return Linux::IRunLoop_iid;
}

void HostRunLoop::serveOnce (std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();

    // The wait is cut to the nearest timer's due time, clamped at 0 when a timer is overdue, so
    // that poll returns in time to fire it.
    for (const auto& timer : timers)
        wait = std::min (wait, std::max (std::chrono::milliseconds (0),
                                         std::chrono::duration_cast<std::chrono::milliseconds> (timer.due - now)));

    std::vector<pollfd> watched;

    for (const auto& h : handlers)
        watched.push_back ({ h.second, POLLIN, 0 });

    // With no handlers, poll watches nothing and only sleeps.
    const auto ready = poll (watched.data(), watched.size(), static_cast<int> (wait.count()));

    if (ready > 0)
    {
        // A handler may register or drop handlers while it runs: serve a copy.
        const auto serving = handlers;

        // Serving[i] pairs with watched[i] by index. An entry removed by an earlier callback in
        // this round is skipped.
        for (std::size_t i = 0; i < watched.size(); ++i)
            if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                if (std::find (handlers.begin(), handlers.end(), serving[i]) != handlers.end())
                    serving[i].first->onFDIsSet (serving[i].second);
    }

    const auto afterPoll = std::chrono::steady_clock::now();
    // Each timer is looked up again by its handler, and its next due time is set from afterPoll
    // before onTimer runs; e.g. a 10 ms timer found 35 ms late fires once and is next due 10 ms
    // after afterPoll.
    const auto dueTimers = timers;

    for (const auto& timer : dueTimers)
    {
        if (timer.due > afterPoll)
            continue;

        const auto still = std::find_if (timers.begin(), timers.end(), [&] (const auto& t) { return t.handler == timer.handler; });

        if (still == timers.end())
            continue;

        still->due = afterPoll + still->interval;
        timer.handler->onTimer();
    }
}

#else

const char* HostRunLoop::ownIid() const
{
    // Windows offers no run-loop interface, so the loop identifies as plain FUnknown.
    return FUnknown_iid;
}

void HostRunLoop::serveOnce (std::chrono::milliseconds wait)
{
    MSG message;

    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }

    // Sleeps until new input reaches the queue or the wait passes; anything that arrives is
    // dispatched on the next call.
    MsgWaitForMultipleObjects (0, nullptr, FALSE, static_cast<DWORD> (wait.count()), QS_ALLINPUT);
}

#endif
