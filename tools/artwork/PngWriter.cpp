/*
 * Writes an RgbaCanvas as a PNG through libpng. Every row is first quantised into its own byte
 * buffer by rowBytes, using Quantiser to round to the requested significant bits and replicate
 * them up to the full depth. The pointers are then handed to libpng, which writes the whole image
 * in one png_write_png call with fixed compression, memory level and filter. Any libpng error
 * lands in the setjmp branch and returns false.
 */
#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
    // depth is the sample width in the file; bits is the precision kept. For example, with depth 8
    // and bits 5, a value of 0.5 rounds to 16 (10000). Replicated, that becomes 1000010000, and
    // the shift of 2 leaves 10000100, which is 132. A value of 1 gives 31, then 255. With bits
    // equal to depth, the loop and the shift do nothing.
    struct Quantiser
    {
        int depth, bits;

        unsigned operator() (float value) const noexcept
        {
            const auto maximum = static_cast<float> ((1u << bits) - 1u);
            auto sample = static_cast<unsigned> (std::lround (std::clamp (value, 0.0f, 1.0f) * maximum));
            for (auto filled = bits; filled < depth; filled += bits)
                sample = (sample << bits) | sample;
            return sample >> ((depth + bits - 1) / bits * bits - depth);
        }
    };

    std::vector<unsigned char> rowBytes (const RgbaCanvas& canvas, int y, PngWriter::Depth depth, int significantBits)
    {
        const auto sixteen = depth == PngWriter::Depth::sixteenBit;
        // significantBits is clamped to 1 to depth, so the default of 16 at 8-bit depth keeps full
        // precision.
        const Quantiser quantise { static_cast<int> (depth), std::clamp (significantBits, 1, static_cast<int> (depth)) };
        std::vector<unsigned char> row;
        row.reserve (static_cast<size_t> (canvas.getWidth()) * (sixteen ? 8u : 4u));

        for (int x = 0; x < canvas.getWidth(); ++x)
        {
            const auto alpha = canvas.alphaAt (x, y);
            const auto c = canvas.colourAt (x, y);
            // Fully transparent pixels carry no colour: zeros compress best.
            const auto visible = quantise (alpha) > 0;
            const unsigned samples[] = { visible ? quantise (c.r) : 0u,
                                         visible ? quantise (c.g) : 0u,
                                         visible ? quantise (c.b) : 0u,
                                         quantise (alpha) };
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

bool PngWriter::write (const RgbaCanvas& canvas, Depth depth, const juce::File& file, int significantBits)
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

    // All row buffers are built before setjmp, so a libpng error that jumps back never crosses the
    // construction of an object with a destructor.
    std::vector<std::vector<unsigned char>> rows;
    for (int y = 0; y < canvas.getHeight(); ++y)
        rows.push_back (rowBytes (canvas, y, depth, significantBits));

    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back (row.data());

    // setjmp returns non-zero when libpng reports an error. The structures are freed, false is
    // returned, and whatever was already written stays in the file.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_init_io (png, out.get());
    png_set_compression_level (png, 9);
    png_set_compression_mem_level (png, 9);
    // Our pictures change slowly from row to row: predicting each row from
    // the one above gives smaller files than libpng's per-row choice, and it
    // is the quickest filter to undo when the editor decodes them.
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    // The bit depth is the Depth enumerator's value, 8 or 16.
    png_set_IHDR (png, info,
                  static_cast<png_uint_32> (canvas.getWidth()), static_cast<png_uint_32> (canvas.getHeight()),
                  static_cast<int> (depth), PNG_COLOR_TYPE_RGB_ALPHA,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The rows are already in PNG order and layout, so libpng writes them with the identity
    // transform.
    png_set_rows (png, info, rowPointers.data());
    png_write_png (png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct (&png, &info);
    return true;
}
