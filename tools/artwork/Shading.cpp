/*
 * Holds the lighting and distance helpers the painters share. Lighting always uses one light
 * direction and a viewer looking straight down z. The distance functions return signed distances
 * in the caller's units, negative inside; coverage and smoothstep turn these into blend opacities.
 */
#include "Shading.h"

#include <algorithm>
#include <cmath>

namespace Shading
{
    Vec3 normalised (Vec3 v) noexcept
    {
        const auto length = std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);
        return { v.x / length, v.y / length, v.z / length };
    }

    float dot (Vec3 a, Vec3 b) noexcept
    {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }

    Vec3 lightDirection() noexcept
    {
        // The light points up and to the left (negative x and y) and towards the viewer.
        return normalised ({ -0.45f, -0.6f, 0.75f });
    }

    float diffuse (Vec3 normal) noexcept
    {
        return std::max (0.0f, dot (normal, lightDirection()));
    }

    float specular (Vec3 normal, float shininess) noexcept
    {
        const auto l = lightDirection();
        // The halfway vector between the light and the view direction (0, 0, 1) gives a
        // Blinn-style highlight that tightens as shininess grows.
        const auto halfway = normalised ({ l.x, l.y, l.z + 1.0f });
        return std::pow (std::max (0.0f, dot (normal, halfway)), shininess);
    }

    Rgb chrome (Vec3 n, float sheen) noexcept
    {
        // Reflection of the view ray (straight down the z axis) in the surface.
        const Vec3 reflected { 2.0f * n.z * n.x, 2.0f * n.z * n.y, 2.0f * n.z * n.z - 1.0f };
        const auto l = lightDirection();
        // Only the reflection's sideways part is compared with the lamp. On a flat face the
        // reflection is (0, 0, 1), so this is 0 and the brightness rests on 0.5 plus sheen.
        const auto towardsLamp = reflected.x * l.x + reflected.y * l.y;
        auto e = 0.5f + 0.9f * towardsLamp + sheen;
        e = std::clamp (e, 0.0f, 1.0f);
        // The clamped brightness goes through a smoothstep curve into 0.16 to 0.86. The highlight
        // is added, the sum capped at 1, and the channels given a slight cool tint.
        const auto level = 0.16f + 0.7f * e * e * (3.0f - 2.0f * e);
        const auto highlight = 0.6f * specular (n, 60.0f);
        const auto v = std::min (1.0f, level + highlight);
        return { v * 0.98f, v * 0.99f, std::min (1.0f, v * 1.03f) };
    }

    float smoothstep (float edge0, float edge1, float x) noexcept
    {
        // For example, smoothstep(3, 15, 9) gives t = 0.5 and a result of 0.5. Values outside the
        // edges give 0 or 1.
        const auto t = std::clamp ((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    }

    float coverage (float signedDistance) noexcept
    {
        // A distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0: a one-pixel ramp centred on the
        // outline.
        return std::clamp (0.5f - signedDistance, 0.0f, 1.0f);
    }

    float roundedRectDistance (float x, float y, float left, float top, float right, float bottom, float radius) noexcept
    {
        const auto cx = 0.5f * (left + right);
        const auto cy = 0.5f * (top + bottom);
        const auto qx = std::abs (x - cx) - (0.5f * (right - left) - radius);
        const auto qy = std::abs (y - cy) - (0.5f * (bottom - top) - radius);
        const auto outside = std::hypot (std::max (qx, 0.0f), std::max (qy, 0.0f));
        const auto inside = std::min (std::max (qx, qy), 0.0f);
        // The point is measured against the box shrunk by the radius, and the radius is then
        // subtracted. At the body's centre this gives -181.5, minus half the shorter side.
        return outside + inside - radius;
    }

    float hexagonDistance (float x, float y, float apothem) noexcept
    {
        const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
        // The point is folded into one sixth of the hexagon by its symmetry, then measured to the
        // flat top edge, half-length kz times apothem. The sign follows the side of that edge.
        auto px = std::abs (x);
        auto py = std::abs (y);
        const auto d = 2.0f * std::min (kx * px + ky * py, 0.0f);
        px -= d * kx;
        py -= d * ky;
        px -= std::clamp (px, -kz * apothem, kz * apothem);
        py -= apothem;
        return std::hypot (px, py) * (py < 0.0f ? -1.0f : 1.0f);
    }

    float segmentDistance (float x, float y, float ax, float ay, float bx, float by) noexcept
    {
        const auto dx = bx - ax, dy = by - ay;
        // The point is projected onto the segment, and t is clamped so points past either end
        // measure to that endpoint.
        const auto t = std::clamp (((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot (x - (ax + t * dx), y - (ay + t * dy));
    }
}
