#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // JUCE installs its X error handlers only for what it takes to be an
    // application; without them Xlib's default handler ends the process on
    // the first harmless error under a bare X server.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
