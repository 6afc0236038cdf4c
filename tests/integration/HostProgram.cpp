#include "HostProgram.h"

#include "IntegrationSetup.h"

HostProgram::Run HostProgram::run (const juce::StringArray& arguments)
{
    constexpr int timeoutMilliseconds = 60000;

    juce::StringArray commandLine { IntegrationSetup::hostProgramPath() };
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
