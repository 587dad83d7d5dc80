/*
 * Pointer clicks and keyboard submits share this one interactability check before onClick runs.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
