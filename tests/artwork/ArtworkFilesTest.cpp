/*
 * Checks the picture files on disk: each PNG's size, depth, colour type and chunk list, the total
 * byte budget, and what the pixels show. PngFile gives the header and chunks straight from the
 * bytes and, after decode, samples at the file's own depth. luminance divides by that depth's
 * maximum, so 8-bit and 16-bit pictures compare on one 0 to 1 scale. The knob tests find the cream
 * pointer by colour to measure its angle, and track the bright highlight separately, across the
 * filmstrip frames.
 */
#include "PngFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct Expected
    {
        std::string name;
        std::uint32_t width, height;
        int bitDepth;
    };

    std::string knobFrameName (int frameIndex)
    {
        return "StompboxKnob1_" + std::to_string (frameIndex) + ".png";
    }

    std::vector<Expected> embeddedSet()
    {
        // Floor.png is the only 16-bit picture, so its samples run to 65535 where the others stop
        // at 255.
        std::vector<Expected> set { { "Floor.png", 581, 777, 16 },
                                    { "VozarevReverb0On.png", 385, 662, 8 },
                                    { "VozarevReverb0Off.png", 385, 662, 8 } };
        for (int frame = 0; frame <= 300; ++frame)
            set.push_back ({ knobFrameName (frame), 190, 191, 8 });
        return set;
    }

    PngFile decoded (const std::string& name)
    {
        auto file = PngFile::read (std::string (VOZAREV_RESOURCES_DIR) + "/" + name);
        // Throwing instead of returning a flag makes a missing or undecodable file fail the
        // calling test at once.
        if (! file.has_value())
            throw std::runtime_error ("cannot read " + name);
        if (! file->decode())
            throw std::runtime_error ("cannot decode " + name);
        return *file;
    }

    double luminance (const PngFile& png, int x, int y)
    {
        // Uses the Rec. 709 luma weights; dividing by maximum scales the result to 0 to 1 for
        // either depth.
        return (0.2126 * png.sample (x, y, 0) + 0.7152 * png.sample (x, y, 1) + 0.0722 * png.sample (x, y, 2)) / png.maximum();
    }

    bool isPointer (const PngFile& frame, int x, int y)
    {
        const auto r = frame.sample (x, y, 0), g = frame.sample (x, y, 1), b = frame.sample (x, y, 2);
        // Pointer pixels are fully opaque, light in every channel and redder than blue: (230, 220,
        // 200) passes with minimum 200 and red minus blue 30, while grey (200, 200, 200) fails the
        // red test.
        return frame.sample (x, y, 3) == 255 && std::min ({ r, g, b }) > 150 && r - b >= 12;
    }

    // The mean position of the pixels the test picks; (0, 0) when it picks none.
    struct Centroid
    {
        double x = 0.0, y = 0.0;
        int count = 0;
    };

    template <typename PixelTest>
    Centroid centroidOf (const PngFile& frame, PixelTest&& picks)
    {
        double sumX = 0.0, sumY = 0.0;
        int count = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (picks (x, y))
                {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        if (count == 0)
            return {};
        return { sumX / count, sumY / count, count };
    }

    // Where the cream pointer line points: the direction of the centroid of
    // its pixels from the frame's centre, in degrees clockwise from up.
    double pointerDegrees (const PngFile& frame)
    {
        const auto pointer = centroidOf (frame, [&frame] (int x, int y) { return isPointer (frame, x, y); });
        // NaN makes any EXPECT_NEAR on it fail, so a frame whose pointer cannot be found fails the
        // test.
        if (pointer.count == 0)
            return std::nan ("");
        // Adding 0.5 measures from pixel centres, and negating y turns downward rows into an
        // upward axis, so atan2 (right, up) is degrees clockwise from up: a centroid straight
        // right of centre gives atan2 (dx, 0) = 90, one straight below gives 180.
        return std::atan2 (pointer.x + 0.5 - 0.5 * frame.width(), -(pointer.y + 0.5 - 0.5 * frame.height()))
             * 180.0 / 3.14159265358979323846;
    }
}

TEST (ArtworkFiles, EachFileHasItsSizeDepthAndColourTypeAndNoExtraChunks)
{
    for (const auto& expected : embeddedSet())
    {
        SCOPED_TRACE (expected.name);
        const auto file = PngFile::read (std::string (VOZAREV_RESOURCES_DIR) + "/" + expected.name);
        ASSERT_TRUE (file.has_value());
        const auto& header = file->header();
        EXPECT_EQ (header.width, expected.width);
        EXPECT_EQ (header.height, expected.height);
        EXPECT_EQ (header.bitDepth, expected.bitDepth);
        // In PNG, colour type 6 is RGBA and interlace 0 means none.
        EXPECT_EQ (header.colourType, 6);
        EXPECT_EQ (header.interlace, 0);

        const auto& chunks = file->chunkTypes();
        // Three is the least IHDR, one IDAT and IEND can make; any other chunk type between them
        // fails the loop below.
        ASSERT_GE (chunks.size(), 3u);
        EXPECT_EQ (chunks.front(), "IHDR");
        EXPECT_EQ (chunks.back(), "IEND");
        for (std::size_t i = 1; i + 1 < chunks.size(); ++i)
            EXPECT_EQ (chunks[i], "IDAT");
    }
}

TEST (ArtworkFiles, WholeSetFitsTheModuleBudget)
{
    std::size_t total = 0;
    for (const auto& expected : embeddedSet())
        if (const auto file = PngFile::read (std::string (VOZAREV_RESOURCES_DIR) + "/" + expected.name))
            total += file->size();
    EXPECT_LT (total, 6'000'000u);
}

TEST (FloorPicture, IsOpaqueAndDarkerThanThePedal)
{
    const auto floor = decoded ("Floor.png");
    double floorLight = 0.0;
    for (int y = 0; y < floor.height(); ++y)
        for (int x = 0; x < floor.width(); ++x)
        {
            // Floor.png is 16-bit, so 65535 is fully opaque.
            ASSERT_EQ (floor.sample (x, y, 3), 65535) << "at " << x << ", " << y;
            floorLight += luminance (floor, x, y);
        }

    const auto pedal = decoded ("VozarevReverb0On.png");
    double pedalLight = 0.0;
    int opaque = 0;
    for (int y = 0; y < pedal.height(); ++y)
        for (int x = 0; x < pedal.width(); ++x)
            if (pedal.sample (x, y, 3) == 255)
            {
                pedalLight += luminance (pedal, x, y);
                ++opaque;
            }

    EXPECT_LT (floorLight / (floor.width() * floor.height()), pedalLight / opaque);
}

TEST (PedalPictures, ShareOneOutlineWithATransparentMargin)
{
    const auto lit = decoded ("VozarevReverb0On.png");
    const auto unlit = decoded ("VozarevReverb0Off.png");

    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x)
        {
            // Identical alpha everywhere means the lit and unlit pictures share one outline and
            // can be swapped in place.
            ASSERT_EQ (lit.sample (x, y, 3), unlit.sample (x, y, 3)) << "at " << x << ", " << y;
            const auto border = x == 0 || y == 0 || x == lit.width() - 1 || y == lit.height() - 1;
            if (border)
            {
                ASSERT_EQ (lit.sample (x, y, 3), 0) << "at " << x << ", " << y;
            }
        }
    // The centre must be opaque, so an all-transparent pair cannot pass.
    EXPECT_EQ (lit.sample (lit.width() / 2, lit.height() / 2, 3), 255);
}

TEST (PedalPictures, DifferOnlyAroundTheLitLed)
{
    const auto lit = decoded ("VozarevReverb0On.png");
    const auto unlit = decoded ("VozarevReverb0Off.png");

    // The bounds start inverted, so if no pixel differs, right stays below left and the assertion
    // after the loop fails.
    int left = lit.width(), top = lit.height(), right = -1, bottom = -1;
    long redGain = 0;
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (lit.sample (x, y, channel) != unlit.sample (x, y, channel))
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                    if (channel == 0)
                        redGain += lit.sample (x, y, 0) - unlit.sample (x, y, 0);
                }

    ASSERT_GE (right, left) << "the two pictures are the same";
    // A difference of 80 allows a box 81 pixels across.
    EXPECT_LE (right - left, 80);
    EXPECT_LE (bottom - top, 80);
    EXPECT_GT (redGain, 0) << "the lit LED should glow red";
}

TEST (KnobFrames, AreTransparentInTheCorners)
{
    constexpr int corner = 20;
    for (int frameIndex = 0; frameIndex <= 300; ++frameIndex)
    {
        SCOPED_TRACE (frameIndex);
        const auto frame = decoded (knobFrameName (frameIndex));
        // Four 20 by 20 squares, each measured in from one corner.
        for (int y = 0; y < corner; ++y)
            for (int x = 0; x < corner; ++x)
                for (const auto& [px, py] : { std::pair { x, y }, { frame.width() - 1 - x, y },
                                              { x, frame.height() - 1 - y }, { frame.width() - 1 - x, frame.height() - 1 - y } })
                    ASSERT_EQ (frame.sample (px, py, 3), 0) << "at " << px << ", " << py;
    }
}

TEST (KnobFrames, PointerTurnsOneDegreePerFrameClockwiseFromStraightUp)
{
    for (const auto frameIndex : { 0, 1, 30, 75, 149, 150, 151, 200, 225, 299, 300 })
    {
        SCOPED_TRACE (frameIndex);
        // Frame 150 points straight up, frame 0 at -150 degrees and frame 300 at +150; the samples
        // sit around the ends and the middle.
        const auto expected = frameIndex - 150.0;
        EXPECT_NEAR (pointerDegrees (decoded (knobFrameName (frameIndex))), expected, 1.0);
    }
}

// The knob is photographed under a fixed lamp: turning it moves the pointer,
// not the highlights. The centre of the brightest part of the plastic stays put.
TEST (KnobFrames, HighlightStaysWhereTheLampIs)
{
    const auto highlightCentre = [] (const PngFile& frame)
    {
        const auto highlight = centroidOf (frame, [&frame] (int x, int y)
        {
            // The highlight is bright plastic: opaque, not pointer, and above 0.2 luminance.
            return frame.sample (x, y, 3) == 255 && ! isPointer (frame, x, y) && luminance (frame, x, y) > 0.2;
        });
        return std::pair { highlight.x, highlight.y };
    };

    const auto [x0, y0] = highlightCentre (decoded (knobFrameName (150)));
    // A 190 by 191 frame has its centre at (95, 95.5), so these two checks put the highlight up
    // and to the left of centre.
    EXPECT_LT (x0, 95.0) << "the lamp is to the left";
    EXPECT_LT (y0, 95.5) << "the lamp is above";
    for (const auto frameIndex : { 0, 75, 225, 300 })
    {
        SCOPED_TRACE (frameIndex);
        const auto [x, y] = highlightCentre (decoded (knobFrameName (frameIndex)));
        // The pointer hides a little of the highlight in some frames; a
        // highlight turning with the knob would move tens of pixels.
        EXPECT_NEAR (x, x0, 4.0);
        EXPECT_NEAR (y, y0, 4.0);
    }
}
