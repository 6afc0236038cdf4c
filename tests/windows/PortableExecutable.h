#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A read-only view of a 64-bit Windows image file (PE32+): enough to list what
// it imports and exports and to fetch its resources. Malformed input throws
// std::runtime_error; nothing is ever read outside the file.
class PortableExecutable
{
public:
    struct Resource
    {
        std::uint32_t type = 0;      // 0 when the type is named, not numbered
        std::uint32_t id = 0;        // 0 when the resource is named
        std::uint32_t language = 0;
        std::vector<std::uint8_t> data;
    };

    explicit PortableExecutable (std::vector<std::uint8_t> fileBytes);
    static PortableExecutable fromFile (const std::string& path);

    std::uint16_t machine() const { return machineType; }
    std::uint16_t characteristics() const { return fileCharacteristics; }

    std::vector<std::string> importedLibraries() const;
    std::vector<std::string> exportedNames() const;
    std::vector<Resource> resources() const;

private:
    struct Section
    {
        std::uint32_t virtualAddress = 0, virtualSize = 0, rawOffset = 0, rawSize = 0;
    };

    struct DataDirectory
    {
        std::uint32_t address = 0, size = 0;
    };

    std::vector<std::uint8_t> bytes;
    std::uint16_t machineType = 0;
    std::uint16_t fileCharacteristics = 0;
    std::vector<Section> sections;
    std::vector<DataDirectory> directories;

    std::uint16_t read16 (std::size_t offset) const;
    std::uint32_t read32 (std::size_t offset) const;
    std::size_t fileOffset (std::uint32_t rva) const;
    std::string stringAt (std::uint32_t rva) const;
    DataDirectory directory (std::size_t index) const;

    void collectResources (std::size_t resourceBase, std::uint32_t tableOffset, int depth,
                           Resource path, std::vector<Resource>& found) const;
};
