#pragma once
// Text placed in the world, drawn after a camera's scene with the glyph atlas of its font.

#include <string>
#include <vector>

#include "engine/render/VertexStream.h"

namespace engine {

class Camera;
class ProgramStamps;
class World;
struct FrameData;
struct RenderStats;

class WorldTextPass {
 public:
  WorldTextPass();

  void Draw(World& world, const Camera& camera, const FrameData& f, ProgramStamps& stamps, RenderStats& stats,
            std::vector<std::string>& problems);

 private:
  VertexStream stream_;
};

}  // namespace engine
