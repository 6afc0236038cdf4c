/*
 * Passes the arguments after the program name, decoded as UTF-8, to the host's commands and
 * returns their result as the exit code.
 */
#include "HostCommands.h"
#include "HostRuntime.h"

#include <iostream>

int main (int argc, char* argv[])
{
    // Built before the commands and destroyed after them, so it spans the whole run.
    const HostRuntime runtime;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    HostCommands commands (std::cout, std::cerr);
    return commands.runProgram (arguments);
}
