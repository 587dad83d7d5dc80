#pragma once
// Pointer events (mouse and touch) as the UI module routes them, and the interface of the
// components that receive them. A component that wants pointer events derives from
// PointerHandler next to Behaviour and says which kinds it takes.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};       // screen pixels, origin lower left
  Vec2 delta{0, 0};          // movement since the previous event of this pointer
  Vec2 pressPosition{0, 0};  // where the pointer went down
  bool dragging = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  // Which events the component takes: presses (down, up, click) and drags.
  virtual bool HandlesPress() const { return true; }
  virtual bool HandlesDrag() const { return false; }
  // A non-interactable handler still catches the pointer (nothing below it is hit) but
  // gets no click.
  virtual bool IsInteractable() const { return true; }

  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  // The pressing pointer moved onto or off the handler while held.
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  // A pointer went down on the drag handler; a drag may follow.
  virtual void OnInitializePotentialDrag(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
