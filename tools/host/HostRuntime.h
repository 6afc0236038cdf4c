#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's message thread and GUI for a console host, set up the way a hosting
// application needs them. Create one, first thing, on the thread that is to be
// the message thread; it lives as long as the process hosts anything.
class HostRuntime
{
public:
    HostRuntime();
    ~HostRuntime();

    // Delivers pending messages (async updates from the plug-in or from JUCE's
    // hosting) for the given time.
    static void pumpMessages (int milliseconds = 20);

private:
    static bool declareStandaloneApplication();

    // Must be set before the GUI is initialised: declared first.
    const bool standaloneDeclared;
    juce::ScopedJuceInitialiser_GUI gui;

    JUCE_DECLARE_NON_COPYABLE (HostRuntime)
};
