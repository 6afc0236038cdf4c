#pragma once

#include <chrono>
#include <functional>
#include <string>

// Runs a piece of a test in a process of its own, forked from this one
// before it has loaded anything, so that nothing a previous case did (JUCE's
// process-wide state, a crash) reaches the next. Lines the child writes to
// its report reach the parent as they are written, so they survive a crash.
class FreshProcess
{
public:
    class Report
    {
    public:
        explicit Report (int fileDescriptor) noexcept : fd (fileDescriptor) {}
        void line (const std::string& text) const;

    private:
        int fd;
    };

    struct Outcome
    {
        bool finished = false; // ended before the time limit
        bool exited = false;   // by exit, not by a signal
        int exitCode = -1;
        int signal = 0;
        std::string report;

        bool endedCleanly() const noexcept { return finished && exited && exitCode == 0; }
        std::string describe() const;
    };

    // The child's exit code is the body's answer; a child still running after
    // the time limit is killed.
    static Outcome run (const std::function<int (const Report&)>& body, std::chrono::seconds timeLimit);
};
