#include "FloorPainter.h"

#include "PictureGeometry.h"
#include "Shading.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

using namespace Shading;

namespace
{
    constexpr int boards = 6;
    constexpr double pi = 3.14159265358979323846;

    const Rgb woodLight { 0.30f, 0.19f, 0.115f };
    const Rgb woodDark { 0.16f, 0.095f, 0.055f };
}

RgbaCanvas FloorPainter::paint()
{
    const auto w = PictureGeometry::floorWidth;
    const auto h = PictureGeometry::floorHeight;
    RgbaCanvas canvas (w, h);
    const ValueNoise grain (3u), tone (5u);
    const auto boardWidth = static_cast<double> (w) / boards;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto fx = x + 0.5, fy = y + 0.5;
            const auto board = static_cast<int> (fx / boardWidth);
            const auto across = fx - board * boardWidth;

            // Boards are cut to lengths; joints fall at different places on each.
            const auto jointOffset = grain.hash (board, 99) * 500.0;
            const auto along = std::fmod (fy + jointOffset, 520.0);
            const auto piece = static_cast<int> ((fy + jointOffset) / 520.0);

            // Grain: long stripes that wander slowly across the board.
            const auto wander = 14.0 * grain.fractal (across / 70.0 + board * 7.0, fy / 230.0 + piece * 3.0, 3);
            const auto stripes = 0.5 + 0.5 * std::sin (2.0 * pi * (across + wander) / (7.0 + 2.0 * grain.hash (board, piece)));
            const auto figure = tone.fractal (across / 40.0 + board * 11.0, fy / 160.0 + piece * 5.0, 3);
            auto shade = 0.25 + 0.35 * figure + 0.18 * stripes * stripes;
            shade *= 0.85 + 0.3 * grain.hash (board, piece + 7);

            auto colour = mix (woodDark, woodLight, static_cast<float> (std::clamp (shade, 0.0, 1.0)));

            // Seams between boards and at the joints, with a soft worn edge.
            const auto seamX = std::min (across, boardWidth - across);
            const auto seamY = std::min (along, 520.0 - along);
            const auto seam = std::min (seamX, seamY * 1.6);
            colour = colour * static_cast<float> (0.25 + 0.75 * smoothstep (0.4f, 3.5f, static_cast<float> (seam)));
            // The edge facing the light catches a little of it.
            if (across < 4.0)
                colour = colour * static_cast<float> (1.0 + 0.12 * smoothstep (1.0f, 2.0f, static_cast<float> (across)) * (1.0 - across / 4.0));

            // A pool of stage light where the pedal stands, dark towards the corners.
            const auto nx = (fx / w - 0.5) * 2.0, ny = (fy / h - 0.45) * 2.0;
            const auto light = 0.55 + 0.6 * std::exp (-(nx * nx * 1.1 + ny * ny * 0.9));
            canvas.blend (x, y, colour * static_cast<float> (light), 1.0f);
        }

    return canvas;
}
