/*
 * Photographs the level once and moves a marker over the picture. Start renders through
 * RenderCamera into a temporary target, copies the pixels into _picture and schedules GetPC, which
 * repeats until a player exists. Update places the marker only after that, using the same camera's
 * projection.
 */
#include "game/ingame/MinimapSystem.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/FrameModulus.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/PlayerController.h"

namespace Minimap {

void MinimapSystem::Start() {
  RenderMap();
  Invoke("GetPC", 1);
}

void MinimapSystem::RenderMap() {
  if (!RenderCamera) return;
  if (PreviewRenderSize.x < 1 || PreviewRenderSize.y < 1)
    engine::FailField(*this, "PreviewRenderSize", "must be at least 1 x 1 pixels");
  engine::Camera& camera = *RenderCamera;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.cullingMask = CullingMask;

  // With a depth buffer, so that walls are not drawn over by the floor behind them.
  auto target = std::make_shared<engine::RenderTexture>(PreviewRenderSize.x, PreviewRenderSize.y);
  target->mipmaps = false;
  camera.targetTexture = target;
  // The target stays active until ReadPixels has copied it, and is released only after that.
  engine::RenderTexture::SetActive(target);
  camera.Render();

  _picture = std::make_shared<engine::Texture>(PreviewRenderSize.x, PreviewRenderSize.y);
  _picture->mipmaps = false;
  _picture->wrapMode = engine::WrapMode::Clamp;
  const engine::Rect whole{0, 0, static_cast<float>(PreviewRenderSize.x), static_cast<float>(PreviewRenderSize.y)};
  _picture->ReadPixels(whole, 0, 0);
  _picture->Apply();
  ShowPicture();

  engine::RenderTexture::SetActive(nullptr);
  target->Release();
}

void MinimapSystem::ShowPicture() {
  // The HUD's own place, once the level's GUI is up.
  if (!Image || !PlayerImage) {
    // Fills in just the references the level left empty, so an image it set itself is kept.
    if (const auto& gui = GUI::Game::GameGUISystem::Instance) {
      GUI::Game::GameMain& hud = gui->Main;
      if (!Image) Image = hud.ImageMinimap;
      if (!PlayerImage) PlayerImage = hud.ImageMinimapPlayer;
      _usesHudPlace = true;
      ShowHudPlace(true);
    }
  }
  if (Image) Image->texture = _picture;
}

void MinimapSystem::ShowHudPlace(bool shown) {
  // Until ShowPicture has borrowed the HUD's place, switching this component on or off leaves the
  // HUD's panel alone.
  if (!_usesHudPlace) return;
  if (const auto& gui = GUI::Game::GameGUISystem::Instance)
    if (gui->Main.PanelMinimap) gui->Main.PanelMinimap->SetActive(shown);
}

void MinimapSystem::OnEnable() { ShowHudPlace(true); }
void MinimapSystem::OnDisable() { ShowHudPlace(false); }

void MinimapSystem::GetPC() {
  _pc = Player::PlayerController::Instance;
  if (!_pc) {
    Invoke("GetPC", 1);
    return;
  }
  // Tried again here because the GUI may not have been up when the picture was taken.
  ShowPicture();
  _init = true;
}

engine::Vec2 MinimapSystem::MarkerPosition(const engine::Vec3& world) const {
  // Height is dropped, so a jump does not shift the marker. With Scale 0.5 and Offset (-10, 0),
  // screen point (100, 50) becomes (40, 25).
  const engine::Vec3 ground(world.x, 0, world.z);
  const engine::Vec3 screen = RenderCamera->WorldToScreenPoint(ground);
  return {screen.x * Scale.x + Offset.x, screen.y * Scale.y + Offset.y};
}

void MinimapSystem::Update() {
  if (!_init || !_pc || !RenderCamera || !PlayerImage) return;
  if (!Extension::IsFrameMultiple(engine::Time::frameCount(), FrameCount)) return;
  PlayerImage->SetAnchoredPosition(MarkerPosition(_pc->transform().position()));
}

}  // namespace Minimap
