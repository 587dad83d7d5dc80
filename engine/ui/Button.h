#pragma once
// A clickable control: onClick runs when a pointer goes down and comes up on it while it is
// interactable.

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  EventList<> onClick;

  // Clicks the button as a tap would; false (and nothing runs) when it is not interactable.
  bool Press();

  void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace engine
