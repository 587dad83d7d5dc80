/*
 * Provides the fixture shared by the input tests. It owns an engine with an input module, and its
 * helpers fill in SDL events that a test passes to the module before it runs a frame. No window or
 * device is involved. Each event starts zeroed, so fields that a helper does not set read as 0.
 */
#pragma once
// An engine with the input module, and SDL events made by hand.

#include <gtest/gtest.h>

#include <memory>

#include <SDL2/SDL_events.h>

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"

namespace engine::test {

class InputTest : public ::testing::Test {
 protected:
  InputTest()
      : engine_(std::make_unique<Engine>(EngineOptions{.assets = FERROLUNE_TEST_FIXTURES "/input/assets"})),
        input_(engine_->AddModule<InputModule>()) {
    input_.SetScreenSize(800, 600);
  }

  // The default of 0.1 s is what the expected ramp values and script times in the tests are worked
  // out from.
  void Frame(float dt = 0.1f) { engine_->RunFrame(dt); }

  // A repeat is a key-down event with the repeat flag set, as SDL sends while a key is held.
  static SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    return e;
  }
  static SDL_Event MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    // The same device id as in PadButton, so both helpers speak for one controller.
    e.caxis.which = 7;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }
  static SDL_Event PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 7;
    e.cbutton.button = button;
    return e;
  }

  // Must stay declared before input_: members are initialised in this order, and input_ is
  // obtained from the engine.
  std::unique_ptr<Engine> engine_;
  InputModule& input_;
};

}  // namespace engine::test
