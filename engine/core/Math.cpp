/*
 * Implements the interpolation, angle, rotation, smoothing and noise helpers. Angles are degrees
 * at the interface and radians inside. The functions keep no state between calls; SmoothDamp's
 * velocity lives with the caller, who must pass the same variable back each step.
 */
#include "engine/core/Math.h"

#include <stb/stb_perlin.h>

#include <cmath>

namespace engine::math {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative value can round to exactly 360, which must become 0 to stay
  // below the upper end. An input of -30 gives 330.
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

// Takes the shorter way round, within -180 to 180: from 350 to 10, the remainder -340 becomes 20.
float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

Quat Euler(const Vec3& degrees) {
  const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

// Inverse of Euler, with each angle wrapped to 0 up to 360, so a pitch of -30 comes back as 330.
Vec3 EulerAngles(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down, y and z turn about the same axis and cannot be told apart, so z is
    // fixed at 0 and y carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so another axis stands in: forward (0,
  // 1, 0) with the default up gives r = (0, 0, 1).
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

float Angle(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
  // acos in its domain.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // The floor keeps the division below finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it. From 0 towards 10 at rest, with smoothTime 1 and
  // deltaTime 0.5, x is 1 and decay about 0.368; the output is about 2.63 and the velocity about
  // 7.37.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed; the target is moved closer to match, and the real one
  // is kept for the overshoot test.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  // Scales the whole vector rather than each axis, so the direction of travel is kept.
  if (length > maxChange) change *= maxChange / length;
  const Vec3 clampedTarget = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec3 output = clampedTarget + (change + temp) * decay;
  // A positive dot product means the output lies beyond the target as seen from the start; it then
  // stops there with zero velocity.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : Vec3(0);
  }
  return output;
}

float PerlinNoise(float x, float y) {
  const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
  // Maps noise from -1 to 1 onto 0 to 1, so a raw 0 gives 0.5; the clamp catches values slightly
  // outside.
  return Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace engine::math
