#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One block of a Windows version resource (VS_VERSIONINFO, StringFileInfo,
// StringTable, String, VarFileInfo, Var): its key, its value and the blocks it
// holds. Keys and texts are UTF-16 in the resource; the keys and texts we check
// are ASCII, so they are kept as narrowed std::strings. Malformed input throws
// std::runtime_error.
class VersionInfoBlock
{
public:
    static VersionInfoBlock parse (const std::vector<std::uint8_t>& resource);

    std::string key;
    bool isText = false;
    std::vector<std::uint8_t> value;       // the raw value bytes
    std::string text;                      // a text value up to its terminator
    bool textTerminated = false;           // the text value ends in one NUL
    std::vector<VersionInfoBlock> children;

    const VersionInfoBlock* child (const std::string& childKey) const;
    std::uint32_t valueWord (std::size_t index) const;      // 32-bit value at index
    std::uint16_t valueHalfWord (std::size_t index) const;  // 16-bit value at index

private:
    static VersionInfoBlock parseAt (const std::vector<std::uint8_t>& resource, std::size_t start, std::size_t end);
};
