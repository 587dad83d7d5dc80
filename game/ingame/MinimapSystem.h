#pragma once
// The minimap: when the level starts, the overhead camera takes one picture of the level,
// shown in a UI image; from then on a marker follows the ball over it every few frames.
// A level that authors no image of its own uses the HUD's place for the map, shown while the
// system is switched on.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class RawImage;
class RectTransform;
class Texture;
}  // namespace engine

namespace Player {
class PlayerController;
}

namespace Minimap {

class MinimapSystem : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> RenderCamera;
  engine::Ref<engine::RawImage> Image;
  engine::Ref<engine::RectTransform> PlayerImage;
  glm::ivec2 PreviewRenderSize{256, 256};
  std::uint32_t CullingMask = 1;
  engine::Vec2 Offset{0, 0};
  engine::Vec2 Scale{1, 1};
  std::int32_t FrameCount = 10;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  void RenderMap();
  void GetPC();

  // The marker position of a world point: projected from ground level onto the picture.
  engine::Vec2 MarkerPosition(const engine::Vec3& world) const;
  const std::shared_ptr<engine::Texture>& picture() const { return _picture; }
  bool tracking() const { return _init; }

 private:
  void ShowPicture();
  void ShowHudPlace(bool shown);

  engine::Ref<Player::PlayerController> _pc;
  bool _init = false;
  bool _usesHudPlace = false;
  std::shared_ptr<engine::Texture> _picture;
};

}  // namespace Minimap
