/*
 * Reads a PNG for the tests in two stages. read loads the whole file, checks the signature and
 * walks the chunk headers, recording each chunk's type and the IHDR fields without inflating
 * anything. decode then hands the same bytes to libpng through a memory reader and stores one
 * 16-bit sample per RGBA channel. Errors raised inside libpng jump back to decode's setjmp, which
 * frees libpng's structures and returns false.
 */
#include "PngFile.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
    std::uint32_t bigEndian (const std::uint8_t* p) noexcept
    {
        // PNG stores its integers most significant byte first.
        return (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16) | (std::uint32_t { p[2] } << 8) | std::uint32_t { p[3] };
    }

    constexpr std::uint8_t signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    struct Reader
    {
        const std::vector<std::uint8_t>& bytes;
        std::size_t position = 0;

        static void readInto (png_structp png, png_bytep out, png_size_t count)
        {
            auto& self = *static_cast<Reader*> (png_get_io_ptr (png));
            // png_error does not return; it jumps back to the setjmp branch in decode.
            if (self.position + count > self.bytes.size())
                png_error (png, "truncated");
            std::memcpy (out, self.bytes.data() + self.position, count);
            self.position += count;
        }
    };
}

std::optional<PngFile> PngFile::read (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return std::nullopt;

    PngFile file;
    file.fileBytes.assign (std::istreambuf_iterator<char> (in), {});
    const auto& b = file.fileBytes;
    // 33 bytes is the least a PNG with a header can be: the 8-byte signature plus IHDR's 4 length,
    // 4 type, 13 data and 4 CRC bytes.
    if (b.size() < 33 || std::memcmp (b.data(), signature, sizeof (signature)) != 0)
        return std::nullopt;

    // Each chunk has 12 bytes besides its data (length, type, CRC), so the walk stops once fewer
    // than 12 remain; CRCs are not checked.
    for (std::size_t at = 8; at + 12 <= b.size();)
    {
        const auto length = bigEndian (b.data() + at);
        file.chunks.emplace_back (reinterpret_cast<const char*> (b.data() + at + 4), 4);
        if (file.chunks.size() == 1 && length >= 13)
        {
            const auto* data = b.data() + at + 8;
            // IHDR data bytes 8, 9 and 12 are bit depth, colour type and interlace; bytes 10 and
            // 11 are skipped.
            file.ihdr = { bigEndian (data), bigEndian (data + 4), data[8], data[9], data[12] };
        }
        at += 12 + static_cast<std::size_t> (length);
    }
    return file;
}

bool PngFile::decode()
{
    Reader reader { fileBytes, 0 };
    auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return false;
    }
    // Any libpng call after this that fails lands here.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }

    png_set_read_fn (png, &reader, &Reader::readInto);
    // The identity transform leaves samples as stored, with no expansion or stripping.
    png_read_png (png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    const auto depth = png_get_bit_depth (png, info);
    const auto rgba = png_get_color_type (png, info) == PNG_COLOR_TYPE_RGB_ALPHA && (depth == 8 || depth == 16);
    if (rgba)
    {
        const auto w = png_get_image_width (png, info), h = png_get_image_height (png, info);
        auto** rows = png_get_rows (png, info);
        samples.assign (static_cast<std::size_t> (w) * h * 4, 0);
        auto* out = samples.data();
        for (png_uint_32 y = 0; y < h; ++y)
            for (png_uint_32 i = 0; i < w * 4; ++i)
                *out++ = depth == 16 ? static_cast<std::uint16_t> ((rows[y][2 * i] << 8) | rows[y][2 * i + 1])
                                     : rows[y][i];
    }
    // The rows belong to libpng, which is why they were copied before this.
    png_destroy_read_struct (&png, &info, nullptr);
    return rgba;
}
