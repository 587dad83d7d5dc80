/*
 * Turns the height of a button's cap into glow, lit dots and a sound. Start records the resting
 * colours and dot sizes; Update then works out from the local height how far the press has come
 * and, when that has changed, calls Show, which repaints from the recorded values. The recording
 * has to come first, since painting overwrites the colours it reads.
 */
#include "game/elements/ButtonPressIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/elements/Button.h"
#include "game/foundation/SoundController.h"

namespace Prefabs::Elements::Button {

namespace {

void Paint(engine::Renderer* r, const engine::Color& c) {
  if (auto m = r ? r->material() : nullptr) m->SetColor(c);
}

}  // namespace

void ButtonPressIndicator::Start() {
  _button = gameObject().GetComponent<Button>();
  _glowing.clear();
  auto glows = [this](engine::Renderer* r) {
    if (auto m = r ? r->material() : nullptr) {
      const engine::Vec4 c = m->GetVector("_Color");
      _glowing.push_back({engine::Ref<engine::Renderer>(r), {c.x, c.y, c.z, c.w}});
    }
  };
  glows(Glow.Get());
  if (engine::Transform* rim = Rim.Get())
    for (engine::Renderer* r : rim->gameObject().GetComponentsInChildren<engine::Renderer>()) glows(r);
  _dots.clear();
  _dotScales.clear();
  if (engine::Transform* ring = Ring.Get())
    for (engine::Transform* dot : ring->children())
      if (auto* r = dot->gameObject().GetComponent<engine::Renderer>()) {
        // Both lists grow together, so one index serves both; a child without a renderer enters
        // neither.
        _dots.emplace_back(r);
        _dotScales.push_back(dot->localScale());
      }
  // _progress starts at -1, which no press can give, so with a button present this first call
  // paints the resting look at once.
  Update();
}

void ButtonPressIndicator::Update() {
  const Button* button = _button.Get();
  if (!button) return;
  const bool pushing = button->pushingDown();
  // Only the change from not pushing to pushing ticks, so a held press sounds once.
  if (pushing && !_wasPushing)
    if (auto* sounds = gameObject().GetComponent<Audio::SoundController>())
      if (const auto* tick = sounds->SoundAt(SOUND_PRESS_START)) sounds->PlayOver(tick);
  _wasPushing = pushing;

  const float travel = button->DefaultPosY - button->PressedPosY;
  const float y = transform().localPosition().y;
  // With the default heights 0 and -0.35, a cap at -0.175 gives 0.175 / 0.35 = 0.5. Equal heights
  // would divide by zero, so they count as at rest.
  const float p = std::abs(travel) > 1e-6f ? std::clamp((button->DefaultPosY - y) / travel, 0.0f, 1.0f) : 0.0f;
  if (p != _progress) Show(p);
}

void ButtonPressIndicator::Show(float p) {
  _progress = p;
  for (const Glowing& g : _glowing) Paint(g.renderer.Get(), engine::Lerp(g.rest, GlowColor, p));
  // A dot lights once the press has come round to it; the last one at the bottom.
  const int n = static_cast<int>(_dots.size());
  // The small addition keeps rounding from losing a dot: with 8 dots, p = 0.374999 gives 2.999992,
  // which would otherwise floor to 2 instead of 3.
  _lit = n ? static_cast<int>(std::floor(p * static_cast<float>(n) + 1e-4f)) : 0;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    engine::Renderer* dot = _dots[k].Get();
    Paint(dot, i < _lit ? DotOnColor : DotOffColor);
    // A lit dot also stands larger, so the count reads without telling the colours apart.
    if (dot) dot->transform().SetLocalScale(i < _lit ? _dotScales[k] * LitDotScale : _dotScales[k]);
  }
}

}  // namespace Prefabs::Elements::Button
