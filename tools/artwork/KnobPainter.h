#pragma once

#include "RgbaCanvas.h"

// One frame of the knob filmstrip: a black skirted knob with a knurled cap
// and a cream pointer line, seen from above. Only the pointer and the
// knurling turn from frame to frame; the light and the knob's shadow stay
// put, as in a photograph of a real knob.
class KnobPainter
{
public:
    static constexpr int frameCount = 301;

    // Radii in frame pixels, from the frame's centre.
    static constexpr float skirtRadius = 76.0f;
    static constexpr float capRadius = 56.0f;
    static constexpr float capTopRadius = 46.0f;
    static constexpr float shadowReach = 86.0f;

    // Frame i points (i - 150) degrees clockwise from straight up.
    static float pointerDegrees (int frame) noexcept;

    static RgbaCanvas paint (int frame);
};
