#pragma once
// The game's view of the player's input: axes, keys, mouse, touches, the back key and the
// gamepad. Read through the static accessors; the running engine's InputModule owns the state.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode : std::uint8_t {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// The name a script or a log uses for a key ("Escape", "UpArrow", "A", "F11"); None if unknown.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

enum class GamepadButton : std::uint8_t {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

enum class InputAction : std::uint8_t;
struct ActionBinding;
using InputBindings = std::array<ActionBinding, 8>;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels, origin at the lower left of the screen
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // "Horizontal" or "Vertical" (or a virtual axis set by name): -1 … 1. Keys ramp towards
  // their target at 3 units per second, fall back to 0 within 0.05 s of their release and
  // snap through 0 on reversal; the gamepad's left
  // stick (dead zone 0.19) is taken when its magnitude is larger. A virtual axis overrides both.
  static float GetAxis(std::string_view name);
  // The same without the ramp: keys read -1, 0 or 1.
  static float GetAxisRaw(std::string_view name);
  // Sets an axis value that overrides the devices until cleared (scripts, the autopilot).
  static void SetVirtualAxis(std::string_view name, float value);
  static void ClearVirtualAxis(std::string_view name);

  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame

  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);

  // Touches of this frame, in the order they began. The mouse's left button acts as the
  // touch with fingerId 0; touch-screen fingers take the lowest free ids.
  static int touchCount();
  static const Touch& GetTouch(int index);  // throws std::out_of_range
  static const std::vector<Touch>& touches();

  // Pixels, origin at the lower left.
  static Vec2 mousePosition();
  // Lines the mouse wheel turned this frame (y positive away from the player).
  static Vec2 mouseScrollDelta();
  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Escape (or the gamepad's B, or a device back key) went down this frame: true for
  // exactly one frame per press. The keys are the Pause action's bindings (InputBindings.h).
  static bool backKeyDown();

  // An action's key, fixed key or pad button is held / went down this frame.
  static bool GetAction(InputAction action);
  static bool GetActionDown(InputAction action);
  static void SetBindings(const InputBindings& bindings);
  // The running bindings (the defaults without an engine).
  static const InputBindings& bindings();

  // The hook that clicks a button by its object's name for scripted input; the UI module
  // installs it. It returns false when no active, interactable button has that name.
  using PressHandler = std::function<bool(const std::string& objectName)>;
  static void SetPressHandler(PressHandler handler);
  // Calls the press hook; false when none is installed or no such button exists.
  static bool Press(const std::string& objectName);
};

}  // namespace engine
