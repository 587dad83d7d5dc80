/*
 * Derives one visible state from the interactable flag and the press, hover and focus flags, and
 * fades the target graphic to that state's colour. Events only change flags; ApplyState compares
 * the result with the state last shown and starts a fade only on a change or when told to apply at
 * once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

Selectable::State Selectable::currentState() const {
  if (!interactable) return State::Disabled;
  // A press whose pointer has slid off no longer looks pressed, though pressed_ stays set until
  // the release.
  if (pressed_ && inside_) return State::Pressed;
  if (hovered_ || focused_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
  pressed_ = inside_ = hovered_ = focused_ = false;
  if (Graphic* g = target(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::White(), 0);
  // Makes the next ApplyState set the colour again even if the state is the same.
  shownValid_ = false;
}

// Picks up changes that call nothing, such as a write to interactable or a pointer entering or
// leaving.
void Selectable::Update() { ApplyState(false); }

void Selectable::SetHovered(bool hovered) {
  hovered_ = hovered;
  ApplyState(false);
}

void Selectable::SetFocused(bool focused) {
  focused_ = focused;
  ApplyState(false);
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = inside_ = true;
  ApplyState(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
  const State s = currentState();
  if (shownValid_ && s == shown_ && !instant) return;
  shown_ = s;
  shownValid_ = true;
  Graphic* g = target();
  if (!g || transition != Transition::ColorTint) return;
  Color c = colors.normalColor;
  switch (s) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  c = {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)};
  g->CrossFadeColor(c, instant ? 0.0f : colors.fadeDuration);
}

}  // namespace engine
