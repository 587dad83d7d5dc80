#pragma once
// A perspective (or orthographic) camera. Enabled cameras of active objects draw every frame
// in depth order; Render() draws one once, now, into its target.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  // On views narrower than this aspect (a portrait phone) the vertical field of view widens
  // so the view is as wide as it would be at this aspect; 0: never.
  float fitAspect = 1;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  float depth = 0;
  std::shared_ptr<RenderTexture> targetTexture;
  bool allowPostProcessing = true;

  // The first enabled camera tagged "MainCamera", else the first enabled camera; or null.
  static Camera* main();

  // Draws this camera now into its target (or the screen's frame), even while disabled.
  void Render();

  // Pixel size of what it draws into: its target, else the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // The vertical field of view drawn with: fieldOfView, widened on narrow views.
  float effectiveFieldOfView() const;

  // Left-handed view space (x right, y up, z forward) of the camera's transform.
  Mat4 worldToCameraMatrix() const;
  // GL clip space from world space (includes the flip to GL's right-handed eye space).
  Mat4 viewProjectionMatrix() const;
  Mat4 projectionMatrix() const;  // from GL eye space
  // World point to pixels on the target (origin lower left) and z = distance along forward.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // Pixels plus z distance along forward back to a world point.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  bool CullsLayer(int layer) const { return (cullingMask >> (layer & 31) & 1u) == 0; }
};

}  // namespace engine
