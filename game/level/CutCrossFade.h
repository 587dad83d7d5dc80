#pragma once
// A camera cut shown as a cross-fade (for players who asked for reduced motion): the cut's
// camera draws into a picture laid over the whole screen, under every window, whose opacity
// rises from nothing and falls back, so the follow view melts into the cut and back instead
// of jumping.

#include <memory>

#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace Camera {

class CutCrossFade {
 public:
  static constexpr float FADE_TIME = 0.25f;  // seconds of game time in, and out

  // Starts showing `camera` through a picture of the screen's size, at opacity 0.
  explicit CutCrossFade(engine::Camera& camera);
  CutCrossFade(const CutCrossFade&) = delete;
  CutCrossFade& operator=(const CutCrossFade&) = delete;
  // The camera draws to the screen again and the picture goes.
  void End();

  // Opacity at progress t (0 … 1) of a cut lasting `duration` seconds: up over FADE_TIME,
  // held, down over the last FADE_TIME.
  static float OpacityAt(float t, float duration);
  void Show(float opacity);
  float opacity() const;

 private:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::GameObject> _object;
  engine::Ref<engine::RawImage> _picture;
  std::shared_ptr<engine::RenderTexture> _target;
};

}  // namespace Camera
