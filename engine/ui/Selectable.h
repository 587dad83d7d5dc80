#pragma once
// Shared by buttons and sliders: interactable, and the tint of the target graphic by state
// (normal, highlighted, pressed, disabled). Highlighted: under the mouse, or holding the
// keyboard and gamepad focus. A selectable with navigation None is left out of the focus order
// (a HUD button that the arrow keys, which steer, must not reach).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Behaviour, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };
  enum class Navigation { Automatic, None };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Navigation navigation = Navigation::Automatic;
  ColorBlock colors;
  // The graphic that is tinted; when unset, the first graphic on this object.
  Ref<Graphic> targetGraphic;

  bool IsInteractable() const override { return interactable && IsActiveAndEnabled(); }
  State currentState() const;
  Graphic* target() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerEnter(const PointerEventData&) override { inside_ = true; }
  void OnPointerExit(const PointerEventData&) override { inside_ = false; }

  // Set by the UI module: the mouse is over it, it holds the focus.
  void SetHovered(bool hovered);
  void SetFocused(bool focused);
  bool hovered() const { return hovered_; }
  bool focused() const { return focused_; }

 protected:
  void ApplyState(bool instant);

 private:
  bool pressed_ = false;
  bool inside_ = false;
  bool hovered_ = false;
  bool focused_ = false;
  State shown_ = State::Normal;
  bool shownValid_ = false;
};

}  // namespace engine
