#pragma once

namespace Extension {

class MathExtension {
 public:
  // Maps value linearly from [min1, max1] to [min2, max2], without clamping.
  static float Remap(float value, float min1, float max1, float min2, float max2) {
    return (value - min1) * (max2 - min2) / (max1 - min1) + min2;
  }
};

}  // namespace Extension
