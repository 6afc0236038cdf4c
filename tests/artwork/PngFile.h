#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A PNG file as the tests see it: its chunk list and header read straight
// from the bytes, and its RGBA samples decoded by libpng at the file's own
// depth (8 or 16 bits), without any conversion.
class PngFile
{
public:
    struct Header
    {
        std::uint32_t width = 0, height = 0;
        int bitDepth = 0, colourType = 0, interlace = 0;
    };

    static std::optional<PngFile> read (const std::string& path);

    const std::vector<std::uint8_t>& bytes() const noexcept { return fileBytes; }
    std::size_t size() const noexcept { return fileBytes.size(); }
    const Header& header() const noexcept { return ihdr; }
    const std::vector<std::string>& chunkTypes() const noexcept { return chunks; }

    // Decodes the samples; false if libpng refuses the file or it is not RGBA.
    bool decode();

    int width() const noexcept { return static_cast<int> (ihdr.width); }
    int height() const noexcept { return static_cast<int> (ihdr.height); }
    int maximum() const noexcept { return (1 << ihdr.bitDepth) - 1; }

    // Channel 0 to 3 (red, green, blue, alpha) of a decoded pixel.
    int sample (int x, int y, int channel) const noexcept
    {
        return samples[(static_cast<std::size_t> (y) * ihdr.width + static_cast<std::size_t> (x)) * 4 + static_cast<std::size_t> (channel)];
    }

private:
    std::vector<std::uint8_t> fileBytes;
    Header ihdr;
    std::vector<std::string> chunks;
    std::vector<std::uint16_t> samples;
};
