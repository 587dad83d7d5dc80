#pragma once
// The shadow map of the brightest light, fitted to what a camera sees and filled with the
// casters in the light's box.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"
#include "engine/render/GLObject.h"
#include "engine/render/InstanceBuffer.h"

namespace engine {

class Camera;
class Mesh;
struct QualityPreset;
struct RenderStats;

class ShadowPass {
 public:
  // Fills the map from the light; returns the light's clip matrix in the map's 0 … 1 range.
  Mat4 Draw(const Camera& camera, const Mat4& viewProj, const Vec3& lightDir, const QualityPreset& q,
            const std::vector<DrawItem>& candidates, RenderStats& stats);
  // Puts the map on its texture unit; before the first shadow a 1-texel one, so the samplers
  // always have a depth texture to read.
  void Bind(RenderStats& stats);
  // Of the map as last drawn, in its 0 … 1 coordinates.
  float texelSize() const { return texelSize_; }

 private:
  struct Fit {
    Mat4 lightVP{1};
    int size = 0;
  };
  // The light's view of the receivers in the camera's view and the map size for it.
  static Fit FitToView(const Camera& camera, const Mat4& viewProj, const Vec3& lightDir, const QualityPreset& q,
                       const std::vector<DrawItem>& candidates);
  void DrawCasters(const Mat4& lightVP, int size, const std::vector<DrawItem>& candidates, RenderStats& stats);
  // The casters in the light's box, one per renderer, with the mesh and culling they draw with.
  void GatherCasters(const Mat4& lightVP, const std::vector<DrawItem>& candidates);
  void Ensure(int size);

  struct Caster {
    const DrawItem* item;
    Mesh* mesh;
    bool cull;
  };
  std::vector<Caster> casters_;  // kept between passes
  InstanceBuffer instances_;
  GLObject fbo_, texture_;
  int size_ = 0;
  float texelSize_ = 1;
};

}  // namespace engine
