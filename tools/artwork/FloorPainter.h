#pragma once

#include "RgbaCanvas.h"

// The floor the pedal stands on: dark wooden stage boards running away from
// the viewer, with soft grain, seams and butt joints, darker than the pedal.
// Opaque everywhere.
class FloorPainter
{
public:
    static RgbaCanvas paint();
};
