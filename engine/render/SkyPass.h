#pragma once
// The sky behind a camera's opaque geometry: a gradient by the height of the view direction.

#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/GLObject.h"

namespace engine {

class Camera;
class Texture;
struct EnvironmentSettings;
struct RenderStats;

class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  // After the opaque geometry, with the depth test: only uncovered pixels are shaded.
  void Draw(const Camera& camera, const Mat4& viewProj, const EnvironmentSettings& env, RenderStats& stats);

 private:
  void BakeGradient(const EnvironmentSettings& env);

  GLObject emptyVao_;
  std::shared_ptr<Texture> gradient_;
  std::array<float, 10> gradientKey_{};
};

}  // namespace engine
