#include "HostProgram.h"

#include "IntegrationSetup.h"

HostProgram::Run HostProgram::run (const juce::StringArray& arguments, [[maybe_unused]] const juce::String& shellPrelude)
{
    constexpr int timeoutMilliseconds = 60000;

   #if JUCE_WINDOWS
    juce::StringArray commandLine { IntegrationSetup::hostProgramPath() };
   #else
    // JUCE reports a child killed by a signal as having exited with 0, so a
    // crash would pass for success: a shell in between exits with 128 plus the
    // signal's number instead.
    juce::StringArray commandLine { "/bin/sh", "-c", shellPrelude + " \"$0\" \"$@\"; exit $?", IntegrationSetup::hostProgramPath() };
   #endif
    commandLine.addArray (arguments);

    juce::ChildProcess process;
    Run result;

    if (! process.start (commandLine, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        result.output = "cannot start " + commandLine.joinIntoString (" ");
        return result;
    }

    result.output = process.readAllProcessOutput();

    if (process.waitForProcessToFinish (timeoutMilliseconds))
        result.exitCode = static_cast<int> (process.getExitCode());
    else
        process.kill();

    return result;
}
