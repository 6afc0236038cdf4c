/*
 * Paints the opaque stage-floor picture one pixel at a time, sampling each pixel at its centre.
 * boardAt maps the sample to a board (a column and a piece along it) and to a position inside that
 * board. grain, a noise-driven tone and the colour constants then give the wood's colour. Seams,
 * nails and a broad light are applied to that colour in turn. The ValueNoise is built from a fixed
 * seed, so every run draws the same picture.
 */
#include "FloorPainter.h"

#include "PictureGeometry.h"
#include "Shading.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

using namespace Shading;

namespace
{
    constexpr int boards = 5;
    constexpr double boardLength = 560.0;

    const Rgb earlyWood { 0.34f, 0.215f, 0.13f };
    const Rgb lateWood { 0.15f, 0.085f, 0.045f };

    // across runs over the board's width from its left edge, and along runs from its butt joint,
    // within [0, boardLength).
    struct Board
    {
        int column, piece;
        double across, along;   // position within the board
        double width;
    };

    Board boardAt (const ValueNoise& noise, double x, double y, double boardWidth)
    {
        // Clamped so that x values at or past the right edge fall into the last of the five
        // columns.
        const auto column = std::min (boards - 1, static_cast<int> (x / boardWidth));
        // Each column is shifted by its own hash, which staggers the butt joints between columns.
        // If the hash were 0.5, y = 300 would give shifted 580, so piece 1 and along 20.
        const auto shifted = y + noise.hash (column, 99) * boardLength;
        const auto piece = static_cast<int> (std::floor (shifted / boardLength));
        return { column, piece, x - column * boardWidth, shifted - piece * boardLength, boardWidth };
    }

    // Flat-sawn grain: growth rings cut at a shallow angle show as long
    // arches; the darker late wood of each ring makes the lines.
    double grain (const ValueNoise& noise, const Board& board)
    {
        // Identifies one piece of board, so its pith, ring spacing and tone stay constant over
        // that piece and change at every joint.
        const auto seed = board.column * 31 + board.piece;
        const auto pithX = board.width * (0.2 + 0.6 * noise.hash (seed, 1));
        const auto pithY = boardLength * (0.2 + 0.6 * noise.hash (seed, 2));
        const auto spacing = 5.5 + 3.0 * noise.hash (seed, 3);
        const auto dx = board.across - pithX;
        // Squeezing the along distance to 7% stretches the rings into long arches: 100 px along
        // the board counts as 7 px.
        const auto dy = (board.along - pithY) * 0.07;
        const auto wobble = 2.2 * noise.fractal (board.across / 80.0 + seed * 13.0, board.along / 200.0, 3);
        // The + 40 keeps the value away from zero, so there is no sharp point at the pith.
        const auto ring = std::sqrt (dx * dx + dy * dy + 40.0) / spacing + wobble;
        const auto phase = ring - std::floor (ring);
        // Gives one dark band per ring, rising over phase 0.55 to 0.85 and cut off again between
        // 0.9 and 1.
        return smoothstep (0.55f, 0.85f, static_cast<float> (phase)) * (1.0f - smoothstep (0.9f, 1.0f, static_cast<float> (phase)));
    }
}

RgbaCanvas FloorPainter::paint()
{
    const auto w = PictureGeometry::floorWidth;
    const auto h = PictureGeometry::floorHeight;
    RgbaCanvas canvas (w, h);
    const ValueNoise noise (3u);
    const auto boardWidth = static_cast<double> (w) / boards;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto fx = x + 0.5, fy = y + 0.5;
            const auto board = boardAt (noise, fx, fy, boardWidth);
            const auto seed = board.column * 31 + board.piece;

            const auto late = grain (noise, board);
            const auto figure = noise.fractal (board.across / 35.0 + seed * 7.0, board.along / 140.0, 3);
            const auto tone = 0.78 + 0.3 * noise.hash (seed, 4) + 0.25 * (figure - 0.5);
            // late, a value from 0 to 1, moves the colour between 30% and 68% of the way to late
            // wood.
            auto colour = mix (earlyWood, lateWood, static_cast<float> (0.3 + 0.38 * late)) * static_cast<float> (tone);

            // Seams: a dark gap with the boards' eased edges on either side.
            const auto edgeX = std::min (board.across, board.width - board.across);
            const auto edgeY = std::min (board.along, boardLength - board.along);
            const auto edge = static_cast<float> (std::min (edgeX, edgeY));
            // The distance to the nearest seam scales the colour from 0.2 at the seam up to 1 by
            // about 2.2 px.
            colour = colour * (0.2f + 0.8f * smoothstep (0.3f, 2.2f, edge));
            // Only the left and joint-start edges are brightened; the (1 - edge / 3) term brings
            // the gain back to nothing at 3 px.
            const auto litEdge = board.across < 3.0 || board.along < 3.0;
            if (litEdge)
                colour = colour * (1.0f + 0.25f * smoothstep (0.8f, 1.6f, edge) * (1.0f - edge / 3.0f));

            // Two nails at each end of every board.
            for (const auto nailAlong : { 9.0, boardLength - 9.0 })
                for (const auto nailAcross : { 14.0, board.width - 14.0 })
                {
                    const auto d = static_cast<float> (std::hypot (board.across - nailAcross, board.along - nailAlong));
                    // Four nails per board, 9 px from each end and 14 px in from each side. Each
                    // one darkens the colour to 0.35 at its centre.
                    colour = colour * (0.35f + 0.65f * smoothstep (1.2f, 2.6f, d));
                }

            // Varnish catching the stage light, strongest where the pedal stands.
            const auto nx = (fx / w - 0.5) * 2.0, ny = (fy / h - 0.45) * 2.0;
            // The light is centred across the width and at 45% of the height, giving 1.15 there
            // and falling towards 0.5 far away. The sheen's peak sits up and to the left of that
            // centre.
            const auto light = 0.5 + 0.65 * std::exp (-(nx * nx * 1.1 + ny * ny * 0.9));
            const auto sheen = 0.035 * std::exp (-((nx + 0.3) * (nx + 0.3) * 2.0 + (ny + 0.4) * (ny + 0.4) * 1.5));
            // Alpha 1 on the single blend for each pixel keeps the floor opaque.
            canvas.blend (x, y, colour * static_cast<float> (light) + Rgb { 1.0f, 0.9f, 0.75f } * static_cast<float> (sheen), 1.0f);
        }

    return canvas;
}
