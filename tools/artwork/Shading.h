#pragma once

#include "RgbaCanvas.h"

// The shared light of all our artwork: one soft light from the upper left,
// seen from straight above, so the pedal, its knobs and the footswitch look
// lit by the same lamp. Also the small geometry helpers the painters use.
namespace Shading
{
    constexpr float pi = 3.14159265358979f;

    struct Vec3
    {
        float x = 0.0f, y = 0.0f, z = 1.0f;
    };

    Vec3 normalised (Vec3 v) noexcept;
    float dot (Vec3 a, Vec3 b) noexcept;

    // Towards the lamp: x to the right, y downwards, z towards the viewer.
    Vec3 lightDirection() noexcept;

    float diffuse (Vec3 normal) noexcept;
    float specular (Vec3 normal, float shininess) noexcept;

    // Polished metal: the mirrored studio (bright above left, dark below
    // right) plus the lamp's highlight. `sheen` moves the reflection across a
    // flat face so flat metal is not one dull grey.
    Rgb chrome (Vec3 normal, float sheen) noexcept;

    float smoothstep (float edge0, float edge1, float x) noexcept;

    // Coverage of a pixel by a shape whose signed distance is d (negative inside).
    float coverage (float signedDistance) noexcept;

    float roundedRectDistance (float x, float y, float left, float top, float right, float bottom, float radius) noexcept;
    float hexagonDistance (float x, float y, float apothem) noexcept; // centred at the origin, flat top
    float segmentDistance (float x, float y, float ax, float ay, float bx, float by) noexcept;
}
