/*
 * Converts JUCE paths to std::filesystem paths and turns a path's status into a reason to refuse
 * it, or into an empty string when the path is acceptable.
 */
#include "PathCheck.h"

#include <system_error>

std::filesystem::path PathCheck::nativePath (const juce::File& file)
{
    // toStdString gives UTF-8, and u8path keeps non-ASCII names intact on Windows.
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}

std::filesystem::file_status PathCheck::statusOf (const juce::File& file)
{
    std::error_code error;
    // The error is dropped: a path that cannot be examined gets file_type::none (or not_found) and
    // is then reported by problemWith.
    return std::filesystem::status (nativePath (file), error);
}

juce::String PathCheck::problemWith (const std::filesystem::file_status& status, bool mayBeMissing)
{
    const auto type = status.type();

    if (type == std::filesystem::file_type::regular)
        return {};

    if (type == std::filesystem::file_type::not_found)
        return mayBeMissing ? juce::String() : juce::String ("no such file");

    if (type == std::filesystem::file_type::directory)
        return "it is a directory";

    return "it is not a regular file";
}
