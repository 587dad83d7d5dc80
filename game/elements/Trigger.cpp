#include "game/elements/Trigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Elements::Trigger {

namespace {

int ColorId() {
  static const int id = engine::Shader::PropertyToID("_Color");
  return id;
}

}  // namespace

void Trigger::Start() {
  // The zone's own object first, then its active children depth first. The renderer's own
  // instance, so that recolouring this zone leaves every other user of the asset alone.
  if (auto* renderer = gameObject().GetComponentInChildren<engine::Renderer>(false)) _material = renderer->material();
}

void Trigger::OnTriggerEnter(engine::Collider& other) {
  if (!Counts(other)) return;
  OnEnterEvent.Invoke();
  Recolour(OnTriggerEnterColor);
}

void Trigger::OnTriggerExit(engine::Collider& other) {
  if (!Counts(other)) return;
  OnExitEvent.Invoke();
  Recolour(OnTriggerExitColor);
}

bool Trigger::Counts(const engine::Collider& other) const {
  const int layer = other.gameObject().layer();
  return layer >= 0 && layer < 32 && (ColliderMask >> layer & 1u) != 0;
}

void Trigger::Recolour(const engine::Color& color) {
  if (_material) _material->SetColor(ColorId(), color);
}

}  // namespace Elements::Trigger
