/*
 * Picks the main camera and converts points between world, viewport and screen. The target
 * texture, or Screen without one, gives the aspect, which shapes the field of view and the
 * projection. Nothing is cached, so a changed transform, lens setting or target counts from the
 * next call. ScreenToWorldPoint reverses WorldToScreenPoint from the same lens values, without
 * inverting a matrix.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"

namespace engine {

Camera* Camera::main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  e->world().ForEachObjectOfType<Camera>([&](Camera& c) {
    // The walk cannot be stopped early, so once a tagged camera is found the rest are skipped.
    if (!c.enabled() || tagged) return;
    if (c.gameObject().CompareTag("MainCamera")) tagged = &c;
    else if (!first) first = &c;
  });
  return tagged ? tagged : first;
}

void Camera::Render() {
  if (Engine* e = Engine::TryCurrent())
    if (auto* m = e->FindModule<RenderModule>()) m->RenderCamera(*this);
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1)); }

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Inverse of the camera's rotation and position; scale is left out, so view depth stays in world
  // units.
  return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const {
  // Keeps near above zero and far beyond near, as the projection divides by their difference.
  const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(effectiveFieldOfView()), aspect(), n, f);
}

float Camera::effectiveFieldOfView() const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float a = aspect();
  if (fitAspect <= 0 || a >= fitAspect) return fov;
  // Widens the vertical angle so the horizontal view stays that of fitAspect. With 60 degrees,
  // fitAspect 16/9 and a square target, it becomes about 91.5.
  const float half = std::atan(std::tan(glm::radians(fov) * 0.5f) * fitAspect / a);
  return std::min(glm::degrees(2 * half), 179.0f);
}

Mat4 Camera::viewProjectionMatrix() const {
  // Left-handed view space to GL's right-handed eye space: flip z.
  return projectionMatrix() * glm::scale(Mat4(1), Vec3(1, 1, -1)) * worldToCameraMatrix();
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1);
  // Avoids dividing by zero in the camera's plane. Points behind a perspective camera still get x
  // and y, so callers must check for a negative z.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec3 view = Vec3(worldToCameraMatrix() * Vec4(world, 1));
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const float nx = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
  const float ny = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
  Vec3 view;
  if (orthographic) {
    view = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  } else {
    const float t = std::tan(glm::radians(effectiveFieldOfView()) * 0.5f);
    // screen.z is the depth along the view direction, and the visible half height grows with it: t
    // per unit.
    view = {nx * screen.z * t * aspect(), ny * screen.z * t, screen.z};
  }
  // TransformPoint applies the scale that the view matrix ignores, so it is divided out first.
  return transform().TransformPoint(view / transform().lossyScale());
}

}  // namespace engine
