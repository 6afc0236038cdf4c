#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

// What the host asks of a path it reads or replaces, asked of the system once.
class PathCheck
{
public:
    static std::filesystem::path nativePath (const juce::File& file);

    // Follows links; a path the system cannot look at has no type.
    static std::filesystem::file_status statusOf (const juce::File& file);

    // Empty when the path is a regular file (or, if `mayBeMissing`, nothing
    // yet); otherwise why it is not.
    static juce::String problemWith (const std::filesystem::file_status& status, bool mayBeMissing);
};
