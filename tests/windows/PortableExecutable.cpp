/*
 * Parses a 64-bit Windows image held in memory. The constructor checks the signatures and the
 * optional header's magic, and records the machine, the characteristics, the data directories and
 * the section table. The queries for imports, exports and the resource tree then map relative
 * virtual addresses through the sections to file offsets. Every read goes through read16's bounds
 * check, so any truncated or inconsistent input throws runtime_error instead of reading outside
 * the buffer. The queries are const and re-read the bytes on each call.
 */
#include "PortableExecutable.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace
{
constexpr std::uint16_t optionalHeaderMagicPE32Plus = 0x20b;
constexpr std::size_t exportDirectoryIndex = 0;
constexpr std::size_t importDirectoryIndex = 1;
constexpr std::size_t resourceDirectoryIndex = 2;
constexpr std::uint32_t highBit = 0x80000000u;
// The collectResources recursion is bounded by this depth, even when a table points back to
// itself.
constexpr int resourceTreeDepth = 3; // type, name, language

// Every parse error ends here, so callers need to catch only std::runtime_error.
[[noreturn]] void malformed (const char* what)
{
    throw std::runtime_error (std::string ("malformed image: ") + what);
}
} // namespace

PortableExecutable::PortableExecutable (std::vector<std::uint8_t> fileBytes)
    : bytes (std::move (fileBytes))
{
    if (read16 (0) != 0x5a4d)
        malformed ("no MZ signature");

    // The offset read here is not range-checked on its own. An offset past the end fails inside
    // read32 instead.
    const std::size_t peHeader = read32 (0x3c);
    if (read32 (peHeader) != 0x00004550)
        malformed ("no PE signature");

    const std::size_t coffHeader = peHeader + 4;
    machineType = read16 (coffHeader);
    const std::size_t sectionCount = read16 (coffHeader + 2);
    const std::size_t optionalHeaderSize = read16 (coffHeader + 16);
    fileCharacteristics = read16 (coffHeader + 18);

    const std::size_t optionalHeader = coffHeader + 20;
    if (read16 (optionalHeader) != optionalHeaderMagicPE32Plus)
        malformed ("not a 64-bit image");

    // Data directories are 8 bytes each, starting 112 bytes into the optional header. Example: 16
    // directories need 112 + 128 = 240 bytes, or the image is rejected.
    const std::size_t directoryCount = read32 (optionalHeader + 108);
    if (112 + directoryCount * 8 > optionalHeaderSize)
        malformed ("data directories overrun the optional header");
    for (std::size_t i = 0; i < directoryCount; ++i)
        directories.push_back ({ read32 (optionalHeader + 112 + i * 8), read32 (optionalHeader + 116 + i * 8) });

    // The section table starts right after the optional header, at the size the COFF header
    // states, and has 40 bytes per entry.
    const std::size_t sectionTable = optionalHeader + optionalHeaderSize;
    for (std::size_t i = 0; i < sectionCount; ++i)
    {
        const std::size_t entry = sectionTable + i * 40;
        sections.push_back ({ read32 (entry + 12), read32 (entry + 8), read32 (entry + 20), read32 (entry + 16) });
    }
}

PortableExecutable PortableExecutable::fromFile (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    if (! file)
        throw std::runtime_error ("cannot open " + path);
    return PortableExecutable (std::vector<std::uint8_t> (std::istreambuf_iterator<char> (file), {}));
}

std::uint16_t PortableExecutable::read16 (std::size_t offset) const
{
    // The second test catches wrap-around when offset is near the top of size_t.
    if (offset + 2 > bytes.size() || offset + 2 < offset)
        malformed ("read past the end");
    return static_cast<std::uint16_t> (bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t PortableExecutable::read32 (std::size_t offset) const
{
    // Both halves are checked by read16, so a word that crosses the end also throws.
    return static_cast<std::uint32_t> (read16 (offset)) | (static_cast<std::uint32_t> (read16 (offset + 2)) << 16);
}

std::size_t PortableExecutable::fileOffset (std::uint32_t rva) const
{
    for (const auto& section : sections)
        if (rva >= section.virtualAddress && rva - section.virtualAddress < section.rawSize)
            return std::size_t { section.rawOffset } + (rva - section.virtualAddress);
    malformed ("address outside every section");
}

std::string PortableExecutable::stringAt (std::uint32_t rva) const
{
    std::string text;
    // fileOffset only checks the start address. The loop checks each byte, so a string with no
    // terminator throws at the end of the buffer.
    for (auto offset = fileOffset (rva);; ++offset)
    {
        if (offset >= bytes.size())
            malformed ("unterminated string");
        if (bytes[offset] == 0)
            return text;
        text.push_back (static_cast<char> (bytes[offset]));
    }
}

PortableExecutable::DataDirectory PortableExecutable::directory (std::size_t index) const
{
    // An index past the recorded count reads as address 0, which the queries treat as "no such
    // directory".
    return index < directories.size() ? directories[index] : DataDirectory {};
}

std::vector<std::string> PortableExecutable::importedLibraries() const
{
    std::vector<std::string> names;
    const auto imports = directory (importDirectoryIndex);
    if (imports.address == 0)
        return names;

    // Import descriptors of 20 bytes each, ended by an all-zero one.
    for (std::uint32_t entry = imports.address;; entry += 20)
    {
        const auto nameAddress = read32 (fileOffset (entry) + 12);
        if (nameAddress == 0)
            return names;
        names.push_back (stringAt (nameAddress));
    }
}

std::vector<std::string> PortableExecutable::exportedNames() const
{
    std::vector<std::string> names;
    const auto exports = directory (exportDirectoryIndex);
    if (exports.address == 0)
        return names;

    // The count of names is at +24 and the RVA of the name pointer table at +32. Each 4-byte
    // pointer holds the RVA of one name.
    const auto table = fileOffset (exports.address);
    const auto nameCount = read32 (table + 24);
    const auto namePointers = read32 (table + 32);
    for (std::uint32_t i = 0; i < nameCount; ++i)
        names.push_back (stringAt (read32 (fileOffset (namePointers + i * 4))));
    return names;
}

std::vector<PortableExecutable::Resource> PortableExecutable::resources() const
{
    std::vector<Resource> found;
    const auto root = directory (resourceDirectoryIndex);
    // Resource table offsets are relative to the start of the resource directory, so its file
    // offset is passed down as the base for every level.
    if (root.address != 0)
        collectResources (fileOffset (root.address), 0, 0, {}, found);
    return found;
}

void PortableExecutable::collectResources (std::size_t resourceBase, std::uint32_t tableOffset, int depth,
                                           Resource path, std::vector<Resource>& found) const
{
    if (depth >= resourceTreeDepth)
        malformed ("resource tree too deep");

    const std::size_t table = resourceBase + tableOffset;
    // Named entries and id entries are counted separately, and the 8-byte entries follow the
    // table's 16-byte header.
    const std::size_t entryCount = std::size_t { read16 (table + 12) } + read16 (table + 14);
    for (std::size_t i = 0; i < entryCount; ++i)
    {
        const std::size_t entry = table + 16 + i * 8;
        const auto nameOrId = read32 (entry);
        const auto target = read32 (entry + 4);
        // With the high bit set, the entry is named rather than numbered, and it is recorded as 0.
        const auto number = (nameOrId & highBit) != 0 ? 0u : nameOrId;

        // Each entry gets its own copy of the path, so siblings do not see each other's numbers.
        auto here = path;
        (depth == 0 ? here.type : depth == 1 ? here.id : here.language) = number;

        // With the high bit set, the target is a subtable: its offset, with that bit cleared, is
        // relative to resourceBase.
        if ((target & highBit) != 0)
        {
            collectResources (resourceBase, target & ~highBit, depth + 1, here, found);
            continue;
        }

        // Data is accepted only at the language level, so every Resource carries a type, an id and
        // a language.
        if (depth != resourceTreeDepth - 1)
            malformed ("resource data above the language level");
        // The data entry is found relative to resourceBase. The data itself is at an RVA, which
        // goes through fileOffset.
        const std::size_t dataEntry = resourceBase + target;
        const auto dataAddress = read32 (dataEntry);
        const auto dataSize = read32 (dataEntry + 4);
        const auto start = fileOffset (dataAddress);
        // Example: start 0x500 with size 0x100 needs at least 0x600 bytes in the buffer.
        if (start + dataSize > bytes.size())
            malformed ("resource data past the end");
        here.data.assign (bytes.begin() + static_cast<std::ptrdiff_t> (start),
                          bytes.begin() + static_cast<std::ptrdiff_t> (start + dataSize));
        found.push_back (std::move (here));
    }
}
