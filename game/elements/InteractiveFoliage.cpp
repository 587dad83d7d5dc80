#include "game/elements/InteractiveFoliage.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/foundation/CoroutineExtension.h"

namespace World {

namespace {

int PlayerPosId() {
  static const int id = engine::Shader::PropertyToID("_playerPos");
  return id;
}

}  // namespace

void InteractiveFoliage::ActivatePhysics(engine::Transform& player) {
  _playerTransform = player;
  // A step of 0 never completes: the callback runs once per frame until the host goes.
  _coroutine = Coroutine::CoroutineExtension::CreateCoroutine(*this, 0.0f, [this](float) { WritePlayerPosition(); });
  _coroutine->SetTimescale(&Coroutine::CoroutineExtension::ScaledFrameTime);
}

void InteractiveFoliage::WritePlayerPosition() {
  if (!Grass || !_playerTransform) return;
  const engine::Vec3 p = _playerTransform->position();
  Grass->SetVector(PlayerPosId(), engine::Vec4(p.x, p.y, p.z, 0));
}

}  // namespace World
