#pragma once
// Shows a pressure button's press as it happens: the cap and the rim round the button glow
// brighter as it sinks, a ring of dots lights up (and grows) one by one until the press is
// complete, and a soft tick (sound entry 1 of the cap's sound list) says a press has begun. It
// reads the cap's height, so it follows the press and the release exactly as they move.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Prefabs::Elements::Button {

class Button;

class ButtonPressIndicator : public engine::Behaviour {
 public:
  static constexpr int SOUND_PRESS_START = 1;

  engine::Ref<engine::Renderer> Glow;  // the cap's top
  engine::Ref<engine::Transform> Rim;   // every renderer under it glows with the cap
  engine::Ref<engine::Transform> Ring;  // its children are the ring's dots, in order round
  engine::Color GlowColor{1.0f, 0.86f, 0.45f, 1};
  engine::Color DotOffColor{1.0f, 1.0f, 1.0f, 1};
  engine::Color DotOnColor{0.39f, 0.67f, 0.9f, 1};
  engine::Vec3 LitDotScale{1.6f, 2.5f, 1.6f};  // a lit dot's size against its own

  void Start() override;
  void Update() override;

  // 0 at rest … 1 pressed all the way down.
  float progress() const { return _progress; }
  int litDots() const { return _lit; }

 private:
  void Show(float progress);

  engine::Ref<Button> _button;
  struct Glowing {
    engine::Ref<engine::Renderer> renderer;
    engine::Color rest;
  };
  std::vector<Glowing> _glowing;  // the cap's top, then the rim's parts
  std::vector<engine::Ref<engine::Renderer>> _dots;
  std::vector<engine::Vec3> _dotScales;
  float _progress = -1;
  int _lit = 0;
  bool _wasPushing = false;
};

}  // namespace Prefabs::Elements::Button
