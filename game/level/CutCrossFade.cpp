/*
 * Builds a full-screen picture from a camera's output and sets how strongly it shows. The
 * constructor points the camera at a render texture and lays that texture on a canvas of its own;
 * Show sets the alpha, and End releases the camera and destroys the canvas object. OpacityAt keeps
 * no state, so the caller works out the opacity and passes it to Show.
 */
#include "game/level/CutCrossFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Camera {

namespace {
constexpr int kUnderEveryWindow = -1000;  // canvas sorting order
}  // namespace

CutCrossFade::CutCrossFade(engine::Camera& camera) : _camera(&camera) {
  // Keeps the texture at least 1 by 1 when the screen reports no size.
  const int width = std::max(1, engine::Screen::width());
  const int height = std::max(1, engine::Screen::height());
  _target = std::make_shared<engine::RenderTexture>(width, height);
  _target->mipmaps = false;
  camera.targetTexture = _target;

  engine::GameObject& object = engine::CreateGameObject("CutCrossFade");
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kUnderEveryWindow;
  engine::GameObject& picture = engine::CreateGameObject("Picture");
  picture.transform().SetParent(&object.transform(), false);
  auto& rect = picture.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& image = picture.AddComponent<engine::RawImage>();
  image.texture = _target;
  image.raycastTarget = false;
  _object = &object;
  _picture = &image;
  Show(0);
}

void CutCrossFade::End() {
  // A later cut to the same camera may have given it a picture of its own meanwhile.
  if (_camera && _camera->targetTexture == _target) _camera->targetTexture = nullptr;
  if (_object) engine::Destroy(*_object);
  _object = {};
  _picture = {};
}

float CutCrossFade::OpacityAt(float t, float duration) {
  const float seconds = std::clamp(t, 0.0f, 1.0f) * duration;
  // A short cut fades for half its length each way: 0.3 s gives 0.15 s. The floor avoids a
  // division by zero at duration 0.
  const float fade = std::max(std::min(FADE_TIME, duration * 0.5f), 1e-3f);
  // The nearer end of the cut decides: for 1 s, t 0.1 gives 0.1 / 0.25 = 0.4, and so does t 0.9.
  return std::clamp(std::min(seconds, duration - seconds) / fade, 0.0f, 1.0f);
}

void CutCrossFade::Show(float opacity) {
  if (_picture) _picture->color.a = std::clamp(opacity, 0.0f, 1.0f);
}

float CutCrossFade::opacity() const { return _picture ? _picture->color.a : 0.0f; }

}  // namespace Camera
