#pragma once
// Fades out whatever stands between the camera and the ball: a board, a pillar or a wall
// that covers the ball is drawn see-through while it does, and turns solid again after. The
// follow camera's own obstacle test still pulls the rig in front of the collision layer; this
// handles everything it does not (renderers without colliders, other layers). It sits on the
// camera object of the rig and looks at the ball the rig follows.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Mesh;
class Renderer;
class Transform;
}  // namespace engine

namespace Camera {

class CameraObstacleFade : public engine::Behaviour {
 public:
  float FadedOpacity = 0.25f;  // of a renderer while it covers the ball
  float FadeTime = 0.25f;      // seconds from solid to faded and back (real time)
  float TargetRadius = 0.5f;   // the ball's radius: lines go to its rim as well as its centre

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Whether the renderer's drawn box lies across the line from `from` to `to`.
  static bool Crosses(const engine::Renderer& renderer, const engine::Vec3& from, const engine::Vec3& to);
  // Whether the point lies inside the renderer's drawn box (the floor under the ball).
  static bool Holds(const engine::Renderer& renderer, const engine::Vec3& point);

  // The renderers faded now or fading back, for tests.
  std::size_t fadedCount() const { return _faded.size(); }

 private:
  struct Faded {
    engine::Ref<engine::Renderer> renderer;
    bool covering = false;
  };
  engine::Transform* Followed() const;
  // A world box as last worked out, for the renderer met at this place of the walk.
  struct Seen {
    const engine::Renderer* renderer = nullptr;
    const engine::Mesh* mesh = nullptr;
    std::uint64_t version = 0;
    engine::Bounds local, world;
  };
  bool Covers(const engine::Renderer& renderer, const engine::Transform& target, std::size_t slot);
  const engine::Bounds& WorldBox(const engine::Renderer& renderer, const engine::Mesh& mesh, std::size_t slot);
  void Track(engine::Renderer& renderer);
  void Step(float dt);
  static void FadeTextsBeside(const engine::Renderer& renderer);

  bool _drawn = true;  // something is drawn: the fade has work to do
  std::vector<Faded> _faded;
  std::vector<Seen> _seen;  // by place in the walk over the renderers
  engine::Vec3 _samples[5];
  engine::Vec3 _below{0};
  engine::Vec3 _eye{0};
  // The box around the eye and the samples, a little widened: a renderer whose world box
  // misses it lies off every line of sight.
  engine::Vec3 _reachMin{0}, _reachMax{0};
};

}  // namespace Camera
