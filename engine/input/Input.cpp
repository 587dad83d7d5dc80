/*
 * Forwards each static call to the InputModule of the engine current on the calling thread's
 * lookup, and answers with a neutral value (0, false, an empty list, the default bindings) when
 * there is none. Enumerator values are checked against Count here, before the module sees them.
 * The one piece of state kept here is the press handler, which works without a module.
 */
#include "engine/input/Input.h"

#include <stdexcept>

#include "engine/input/InputBindings.h"
#include "engine/input/InputModule.h"

namespace engine {

namespace {
// Per thread: a handler installed on one thread is not seen by Press on another.
thread_local Input::PressHandler g_pressHandler;
// touches() hands out a reference, so its empty fallback has to outlive the call.
const std::vector<Touch> kNoTouches;
}  // namespace

// Without a module every name reads 0, even one for which the module would throw.
float Input::GetAxis(std::string_view name) {
  auto* m = InputModule::Current();
  return m ? m->Axis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
  auto* m = InputModule::Current();
  return m ? m->AxisRaw(name) : 0.0f;
}
// Without a module the value is dropped, not kept for an engine that starts later.
void Input::SetVirtualAxis(std::string_view name, float value) {
  if (auto* m = InputModule::Current()) m->SetVirtualAxis(name, value);
}
void Input::ClearVirtualAxis(std::string_view name) {
  if (auto* m = InputModule::Current()) m->ClearVirtualAxis(name);
}

// The null test must stay first, since the later terms use m. None passes the range test, Count
// does not.
bool Input::GetKey(KeyCode key) {
  auto* m = InputModule::Current();
  return m && key < KeyCode::Count && m->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
  auto* m = InputModule::Current();
  return m && key < KeyCode::Count && m->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  auto* m = InputModule::Current();
  return m && key < KeyCode::Count && m->KeyUp(key);
}

bool Input::GetGamepadButton(GamepadButton b) {
  auto* m = InputModule::Current();
  return m && b < GamepadButton::Count && m->Gamepad(b);
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
  auto* m = InputModule::Current();
  return m && b < GamepadButton::Count && m->GamepadDown(b);
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
  auto* m = InputModule::Current();
  return m && b < GamepadButton::Count && m->GamepadUp(b);
}

int Input::touchCount() { return static_cast<int>(touches().size()); }
const Touch& Input::GetTouch(int index) {
  const auto& list = touches();
  // Tested while still signed: the cast below would turn -1 into a huge index. Without a module
  // the list is empty, so every index throws.
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw std::out_of_range("touch index " + std::to_string(index) + " of " + std::to_string(list.size()));
  return list[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() {
  auto* m = InputModule::Current();
  return m ? m->touches() : kNoTouches;
}

Vec2 Input::mousePosition() {
  auto* m = InputModule::Current();
  return m ? m->mousePosition() : Vec2{0, 0};
}
Vec2 Input::mouseScrollDelta() {
  auto* m = InputModule::Current();
  return m ? m->mouseScrollDelta() : Vec2{0, 0};
}
bool Input::GetMouseButton(int button) {
  auto* m = InputModule::Current();
  return m && m->MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  auto* m = InputModule::Current();
  return m && m->MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  auto* m = InputModule::Current();
  return m && m->MouseButtonUp(button);
}

bool Input::GetAction(InputAction action) {
  auto* m = InputModule::Current();
  return m && action < InputAction::Count && m->ActionHeld(action);
}
bool Input::GetActionDown(InputAction action) {
  auto* m = InputModule::Current();
  return m && action < InputAction::Count && m->ActionDown(action);
}
void Input::SetBindings(const InputBindings& bindings) {
  if (auto* m = InputModule::Current()) m->SetBindings(bindings);
}
// Both branches yield a reference; the defaults live in a function static, so that one stays
// valid.
const InputBindings& Input::bindings() {
  auto* m = InputModule::Current();
  return m ? m->bindings() : DefaultInputBindings();
}

bool Input::backKeyDown() {
  auto* m = InputModule::Current();
  return m && m->backKeyDown();
}

// Replaces the previous handler; an empty function uninstalls it, and Press then returns false.
void Input::SetPressHandler(PressHandler handler) { g_pressHandler = std::move(handler); }
bool Input::Press(const std::string& objectName) { return g_pressHandler && g_pressHandler(objectName); }

}  // namespace engine
