#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The host stand-in's command line, checked in full before anything is
// loaded: a bad argument gives an error and the usage text, never a guess.
class HostCommandLine
{
public:
    static std::optional<HostCommandLine> parse (const juce::StringArray& arguments, juce::String& error);
    static juce::String usage();

    juce::String command;
    juce::String bundle;
    // The command's file arguments after the bundle, in order.
    juce::StringArray files;

    // Settings applied to the plug-in's state before the command runs.
    juce::String stateFile;
    // Far beyond any state a plug-in saves, and little enough to hold.
    static constexpr juce::int64 largestStateFile = juce::int64 { 256 } << 20;
    std::optional<float> roomSize, width, damping, wetLevel, dryLevel;
    bool switchOff = false;

    // render
    int blockSize = 512;
    std::optional<double> sampleRate;
    double tailSeconds = 2.0;
    bool mono = false;

    // editor
    std::optional<juce::Point<int>> editorSize;
    // Clicks and drags in the order given; a click starts and ends in one place.
    struct PointerAction
    {
        juce::Point<int> from, to;
    };
    std::vector<PointerAction> pointerActions;
    juce::String snapshotFile;
    juce::String savedStateFile;

    bool setsControls() const;

private:
    juce::String applyOption (const juce::String& name, const juce::String& value);
    juce::String checkFileCount() const;
};
