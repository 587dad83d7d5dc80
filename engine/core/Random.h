#pragma once
// The seeded random source.

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed) {
    engine_.bits.seed(seed);
    engine_.draws = 0;
    seed_ = seed;
  }
  std::uint64_t seed() const { return seed_; }
  // Numbers drawn from the generator since it was seeded (a distribution may take several).
  std::uint64_t draws() const { return engine_.draws; }
  // Passes over n numbers, as if they had been drawn.
  void Skip(std::uint64_t n) {
    engine_.bits.discard(n);
    engine_.draws += n;
  }
  // min included, max excluded; max when max <= min.
  int Range(int min, int max);
  // Both ends included.
  float Range(float min, float max);
  float Value();  // 0 … 1, both included
  Quat RotationUniform();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  // The generator, counting what it hands out.
  struct Counted {
    using result_type = std::mt19937_64::result_type;
    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }
    result_type operator()() {
      ++draws;
      return bits();
    }
    std::mt19937_64 bits;
    std::uint64_t draws = 0;
  };
  Counted engine_;
  std::uint64_t seed_ = 0;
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
