/*
 * Derives every random value from one seeded engine, so the results depend on the seed and on the
 * order of calls. The float shapes are built on the float Range, and the static functions forward
 * to the current engine's source.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

// An empty or reversed range returns min without drawing, so the sequence does not advance. The
// test also keeps max - 1 from overflowing.
int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

float RandomSource::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // Both ends included: draw on a closed grid of 2^24 steps.
  const auto step = std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(engine_);
  // A float holds every integer up to 2^24 exactly, so step 0 gives min, and step 2^23 in the
  // range -1 to 1 gives 0.
  return min + (max - min) * (static_cast<float>(step) / static_cast<float>(1u << 24));
}

float RandomSource::Value() { return Range(0.0f, 1.0f); }

Quat RandomSource::RotationUniform() {
  // Shoemake's method: uniform over the rotation group.
  const float u1 = Value(), u2 = Value(), u3 = Value();
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  constexpr float twoPi = 6.2831853f;
  return glm::normalize(Quat(b * std::cos(twoPi * u3), a * std::sin(twoPi * u2), a * std::cos(twoPi * u2),
                             b * std::sin(twoPi * u3)));
}

// Draws points in the enclosing cube until one falls inside the sphere, which keeps the density
// even; about 52% are accepted, so the number of draws varies.
Vec3 RandomSource::InsideUnitSphere() {
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 RandomSource::InsideUnitCircle() {
  for (;;) {
    const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

namespace {
RandomSource& R() { return Engine::Current().random(); }
}  // namespace

int Random::Range(int min, int max) { return R().Range(min, max); }
float Random::Range(float min, float max) { return R().Range(min, max); }
float Random::value() { return R().Value(); }
Quat Random::rotationUniform() { return R().RotationUniform(); }
Vec3 Random::insideUnitSphere() { return R().InsideUnitSphere(); }
Vec2 Random::insideUnitCircle() { return R().InsideUnitCircle(); }

}  // namespace engine
