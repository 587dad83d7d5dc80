#pragma once
// The seeded random source.

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // min included, max excluded; max when max <= min.
  int Range(int min, int max);
  // Both ends included.
  float Range(float min, float max);
  float Value();  // 0 … 1, both included
  Quat RotationUniform();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  std::mt19937_64 engine_;
};

// Static access to the running engine's source.
class Random {
 public:
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
  static Quat rotationUniform();
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
};

}  // namespace engine
