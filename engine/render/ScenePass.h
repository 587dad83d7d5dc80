#pragma once
// A camera's view of the scene: the renderers it may see, culled to its frustum and sorted,
// then drawn with the sky in between the opaque and the transparent ones.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"
#include "engine/render/InstanceBuffer.h"

namespace engine {

class Camera;
class Shader;
class SkyPass;
class ProgramStamps;
class World;
struct EnvironmentSettings;
struct FrameData;
struct RenderStats;

class ScenePass {
 public:
  // Draws sent on in runs of this many (software rasterisers); 0: never.
  void SetFlushEvery(int draws) { flushEvery_ = draws; }
  // Every enabled renderer on the camera's layers, a draw per material; targetHeight picks the
  // coarse twins of meshes that cover few pixels.
  void Collect(World& world, const Camera& camera, int targetHeight);
  const std::vector<DrawItem>& candidates() const { return candidates_; }
  // What the camera sees: opaque front to back, then transparent back to front; then the
  // draws that can share one instanced draw gathered into batches (see Gather).
  void CullAndSort(const Mat4& viewProj);
  // The draws of the last CullAndSort, in drawing order, and how many of them each draw call
  // takes (1: a plain draw).
  const std::vector<DrawItem>& items() const { return items_; }
  std::vector<int> BatchSizes() const;
  void Draw(const Camera& camera, const FrameData& f, const EnvironmentSettings& env, SkyPass& sky, ProgramStamps& stamps,
            unsigned whiteTexture, RenderStats& stats, std::vector<std::string>& problems);

 private:
  // The GL state of the last draw; -1 (or none) when unknown.
  struct DrawState {
    Shader* current = nullptr;
    int variant = -1;
    int cull = -1, zWrite = -1, blend = -1;
    unsigned unit0 = 0;  // the texture bound on unit 0
  };
  // Binds the item's program and state; false when its draw is skipped.
  bool Prepare(const DrawItem& it, int variant, const FrameData& f, ProgramStamps& stamps, DrawState& state,
               RenderStats& stats, std::vector<std::string>& problems);
  // The item's own uniforms and material, then its draw; with instances > 1 the draw of that
  // many instances from firstInstance on, each with its own model matrix and colour.
  void Submit(const DrawItem& it, int variant, bool shadowed, const FrameData& f, unsigned whiteTexture, DrawState& state,
              RenderStats& stats, int instances = 1, int firstInstance = 0);
  // Orders the sorted draws so that the ones one instanced draw can take stand together.
  void Gather();

  // A run of items_ drawn by one call.
  struct Batch {
    int first = 0, count = 1;
    int firstInstance = 0;  // in instances_, when count > 1
  };

  // Reused every camera pass: what passed the layer test and what the camera sees.
  std::vector<DrawItem> candidates_;
  std::vector<DrawItem> items_;
  // Gather's work lists, kept between passes.
  std::vector<DrawItem> gathered_;
  std::vector<int> groupOf_, groupHead_, groupSize_, groupStart_, groupLead_, groupOrder_;
  std::vector<Batch> batches_;
  InstanceBuffer instances_;
  int flushEvery_ = 0;
};

}  // namespace engine
