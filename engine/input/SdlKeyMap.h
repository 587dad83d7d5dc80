#pragma once
// SDL's physical key positions to our key codes (WASD stays under the left hand on any layout).

#include <SDL2/SDL_scancode.h>

#include "engine/input/Input.h"

namespace engine {

KeyCode KeyCodeFromScancode(SDL_Scancode scancode);

}  // namespace engine
