#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Runs a piece of a test in a process of its own, so that nothing a previous
// case did (JUCE's process-wide state, a crash) reaches the next. On Linux the
// child is forked from this process before it has loaded anything; Windows
// has no fork, so there this program is started again with the case's name
// (caseToRun) and its main runs that case. Lines the child writes to its
// report reach the parent as they are written, so they survive a crash.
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
        bool exited = false;   // by exit, not by a signal (on Windows a crash is an exit code)
        int exitCode = -1;
        int signal = 0;
        std::string report;

        bool endedCleanly() const noexcept { return finished && exited && exitCode == 0; }
        std::string describe() const;
    };

    // The child's exit code is the body's answer; a child still running after
    // the time limit is killed.
    static Outcome run (const std::string& caseName, const std::function<int (const Report&)>& body,
                        std::chrono::seconds timeLimit);

    // In a child started for a case (Windows only): the case's name. Its report
    // is reportToParent.
    static std::optional<std::string> caseToRun (int argc, char** argv);
    static Report reportToParent() noexcept;
};
