#pragma once
// A scrolling list: dragging moves the content inside the viewport (clipped to it), with
// inertia; the content is kept covering the viewport (smaller content sticks to the top or
// left). Children of the content are usually laid out by a layout group. The mouse wheel
// scrolls the list it is over, when nothing covers it there.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour, public PointerHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // unset: this object's rectangle
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  Vec2 velocity{0, 0};              // screen pixels per second

  // 0 at the bottom (left) end, 1 at the top (right) end.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float n);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float n);
  void StopMovement() { velocity = {0, 0}; }
  // Moves a vertical list by lines of wheelStep of its view's height: positive lines go
  // towards its top, as the wheel turned away from the player does.
  void ScrollLines(float lines);
  float wheelStep = 0.15f;

  RectTransform* viewRect() const;
  // Moves the content back inside the bounds now (Clamped only).
  void ClampContent();

  bool HandlesPress() const override { return false; }
  bool HandlesDrag() const override { return true; }
  bool IsInteractable() const override { return IsActiveAndEnabled(); }
  void OnInitializePotentialDrag(const PointerEventData&) override { StopMovement(); }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData&) override { dragging_ = false; }
  void LateUpdate() override;

 private:
  float NormalizedPosition(int axis) const;
  // Whether the pointer at this position reaches this list (nothing covers it there).
  bool UnderPointer(const Vec2& position) const;
  void SetNormalizedPosition(int axis, float n);

  bool dragging_ = false;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 previousContent_{0, 0};
  bool hasPrevious_ = false;
};

}  // namespace engine
