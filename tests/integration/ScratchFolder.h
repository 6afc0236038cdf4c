#pragma once

#include <juce_core/juce_core.h>

// A new empty folder for one test's files, removed with everything in it.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    juce::File getFile (const juce::String& name) const { return folder.getChildFile (name); }
    juce::String pathOf (const juce::String& name) const { return getFile (name).getFullPathName(); }
    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};
