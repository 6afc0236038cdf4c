#pragma once

#include <juce_core/juce_core.h>

// Runs the host stand-in program, as a person or a script would.
class HostProgram
{
public:
    struct Run
    {
        int exitCode = -1;
        // Standard output and standard error together.
        juce::String output;
    };

    // `shellPrelude` (POSIX only) runs in the shell that starts the program,
    // e.g. to set a limit it inherits.
    static Run run (const juce::StringArray& arguments, const juce::String& shellPrelude = {});
};
