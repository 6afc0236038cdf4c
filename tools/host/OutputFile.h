#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A file the host writes, as careful command-line tools write one: the new
// bytes go to a temporary file beside the target, which replaces the target
// only once it is whole. A symbolic link is followed, so its target gets the
// new bytes and the link stays. Until commit() succeeds the target is as it
// was; an OutputFile dropped before then leaves nothing behind.
class OutputFile
{
public:
    // Refuses (null, with the reason in `error`) a path that is a directory
    // or anything but a regular file, a path that is one of `inputs` (through
    // links too), and a folder that cannot take the temporary file.
    static std::unique_ptr<OutputFile> create (const juce::File& path, const juce::Array<juce::File>& inputs, juce::String& error);

    // Writes `bytes` to `path` in one go, with the same care.
    static bool replaceWithData (const juce::File& path, const void* bytes, size_t numBytes, juce::String& error);

    ~OutputFile();

    juce::OutputStream& getStream() noexcept { return *stream; }
    // Why writing failed, once it has.
    juce::String getWriteError() const;

    // Closes the temporary file and moves it over the target.
    bool commit (juce::String& error);

private:
    OutputFile (const juce::File& path, const juce::File& target);

    // Where a chain of links ends; the path itself when it is no link.
    static juce::File followLinks (const juce::File& path, juce::String& error);

    juce::File path;
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::FileOutputStream> stream;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
