#pragma once

#include "HostCommandLine.h"

#include <juce_graphics/juce_graphics.h>

#include <iosfwd>
#include <memory>
#include <optional>

class PluginHost;

// Runs one command of the host stand-in. Results go to `out`, problems to
// `err`; the answer is the process's exit code.
class HostCommands
{
public:
    enum ExitCode
    {
        success = 0,
        failure = 1,
        badUsage = 2,
    };

    HostCommands (std::ostream& out, std::ostream& err);

    // The whole program: parses the arguments (without the program name) and
    // runs the command.
    int runProgram (const juce::StringArray& arguments);

    int run (const HostCommandLine& commandLine);

private:
    int info (const HostCommandLine&);
    int render (const HostCommandLine&);
    int saveState (const HostCommandLine&);
    int editor (const HostCommandLine&);

    // Loads the bundle and applies the command line's settings to its state.
    std::unique_ptr<PluginHost> loadPlugin (const HostCommandLine&);
    bool applySettings (PluginHost&, const HostCommandLine&);
    bool writeState (PluginHost&, const juce::File&);
    static bool writePng (const juce::Image&, const juce::File&, juce::String& error);
    // A --state file (a regular file of at most a few hundred MB) as a preset
    // to restore (see ComponentState).
    static std::optional<juce::MemoryBlock> readStateFile (const juce::File&, juce::String& error);

    int fail (const juce::String& message);

    std::ostream& out;
    std::ostream& err;
};
