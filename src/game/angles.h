// Degree and vector helpers of level play: headings in degrees about the view
// axis, 0 facing +x, counter-clockwise positive.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace angles {

inline constexpr float RAD2DEG = 57.29578f;
inline constexpr float DEG2RAD = 3.14159265358979f / 180.0f;

/// The shortest signed turn from `from` to `to`, in (-180, 180].
inline float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

/// A heading folded into [0, 360).
inline float Normalize360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

/// The heading of a vector; 0 for the zero vector.
inline float Heading(float dx, float dy) { return std::atan2(dy, dx) * RAD2DEG; }

inline float Distance(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

/// Moves `from` toward `to` by at most `maxStep`, never past it.
inline engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    float distance = Distance(from, to);
    if (distance <= maxStep || distance == 0) return to;
    return from + (to - from) * (maxStep / distance);
}

}  // namespace angles
