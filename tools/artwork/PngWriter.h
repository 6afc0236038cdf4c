#pragma once

#include "RgbaCanvas.h"

#include <juce_core/juce_core.h>

// Writes a canvas as a truecolour-with-alpha PNG (colour type 6),
// non-interlaced, at maximum compression, with no ancillary chunks, so the
// same pixels always give the same bytes.
class PngWriter
{
public:
    enum class Depth { eightBit = 8, sixteenBit = 16 };

    // With fewer significant bits than the depth, samples are rounded to
    // that precision and widened by bit replication, as PNG recommends: the
    // file still holds `depth` bits per sample but compresses far better.
    static bool write (const RgbaCanvas& canvas, Depth depth, const juce::File& file, int significantBits = 16);
};
