#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
    unsigned quantise (float value, float maximum) noexcept
    {
        return static_cast<unsigned> (std::lround (std::clamp (value, 0.0f, 1.0f) * maximum));
    }

    std::vector<unsigned char> rowBytes (const RgbaCanvas& canvas, int y, PngWriter::Depth depth)
    {
        const auto sixteen = depth == PngWriter::Depth::sixteenBit;
        const auto maximum = sixteen ? 65535.0f : 255.0f;
        std::vector<unsigned char> row;
        row.reserve (static_cast<size_t> (canvas.getWidth()) * (sixteen ? 8u : 4u));

        for (int x = 0; x < canvas.getWidth(); ++x)
        {
            const auto alpha = canvas.alphaAt (x, y);
            const auto c = canvas.colourAt (x, y);
            // Fully transparent pixels carry no colour: zeros compress best.
            const auto visible = quantise (alpha, maximum) > 0;
            const unsigned samples[] = { visible ? quantise (c.r, maximum) : 0u,
                                         visible ? quantise (c.g, maximum) : 0u,
                                         visible ? quantise (c.b, maximum) : 0u,
                                         quantise (alpha, maximum) };
            for (auto s : samples)
            {
                if (sixteen)
                    row.push_back (static_cast<unsigned char> (s >> 8)); // PNG is big-endian
                row.push_back (static_cast<unsigned char> (s & 0xffu));
            }
        }
        return row;
    }
}

bool PngWriter::write (const RgbaCanvas& canvas, Depth depth, const juce::File& file)
{
    std::unique_ptr<FILE, decltype (&std::fclose)> out (std::fopen (file.getFullPathName().toRawUTF8(), "wb"), &std::fclose);
    if (out == nullptr)
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        return false;
    }

    std::vector<std::vector<unsigned char>> rows;
    for (int y = 0; y < canvas.getHeight(); ++y)
        rows.push_back (rowBytes (canvas, y, depth));

    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back (row.data());

    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_init_io (png, out.get());
    png_set_compression_level (png, 9);
    png_set_compression_mem_level (png, 9);
    png_set_IHDR (png, info,
                  static_cast<png_uint_32> (canvas.getWidth()), static_cast<png_uint_32> (canvas.getHeight()),
                  static_cast<int> (depth), PNG_COLOR_TYPE_RGB_ALPHA,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows (png, info, rowPointers.data());
    png_write_png (png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct (&png, &info);
    return true;
}
