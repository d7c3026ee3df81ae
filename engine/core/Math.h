#pragma once
// World conventions: metres, seconds, degrees; x right, y up, z forward. Euler angles apply
// z, then x, then y about the world axes, so rotation = Ry * Rx * Rz.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Wraps an angle in degrees to [0, 360).
float wrapDegrees(float degrees);
// Smallest signed difference target - current in degrees, in (-180, 180].
float deltaAngle(float current, float target);

Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& q);  // each component in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat slerp(const Quat& a, const Quat& b, float t);
float angleBetween(const Vec3& a, const Vec3& b);  // degrees, 0..180

// The standard critically damped step; velocity is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);

inline float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline Vec3 normalizeSafe(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0);
}

} // namespace eng
