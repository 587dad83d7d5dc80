#pragma once
// The input state of the running game. Each frame it takes the platform's SDL events and the
// scripted events that came due, and advances edges (down / up last one frame) and touch
// phases (Began → Moved / Stationary → Ended, gone the frame after). Add it after the platform
// module so that a frame's events are seen in the same frame.

#include <array>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/core/EngineModule.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/ScriptedInput.h"

struct _SDL_GameController;

namespace engine {

class InputModule : public EngineModule {
 public:
  InputModule();
  ~InputModule() override;
  InputModule(const InputModule&) = delete;
  InputModule& operator=(const InputModule&) = delete;

  // The input module of the current engine, or null.
  static InputModule* Current();

  void BeginFrame() override;

  // An SDL event, applied at the next BeginFrame (the platform module's subscription calls it).
  void HandleEvent(const SDL_Event& event);
  // Pixel size used for events that carry no window (tests, scripted events).
  void SetScreenSize(int width, int height);

  // Timed events; replaces any earlier script. LoadScript throws ContentError for a broken file.
  void SetScript(ScriptedInput script);
  void LoadScript(const std::filesystem::path& file);
  const ScriptedInput* script() const { return script_ ? &*script_ : nullptr; }
  // Press events whose button could not be found, by name, for the log and tests.
  const std::vector<std::string>& unresolvedPresses() const { return unresolvedPresses_; }

  // Holds or releases a key as the player's keyboard does (the scripts' keydown / keyup, the
  // autopilot's keys): the key's edges and the axes' ramp follow.
  void SetKeyHeld(KeyCode key, bool held);

  // State, read through Input.
  float Axis(std::string_view name);
  float AxisRaw(std::string_view name) const;
  void SetVirtualAxis(std::string_view name, float value);
  void ClearVirtualAxis(std::string_view name);
  bool Key(KeyCode key) const { return keys_[Index(key)].held; }
  bool KeyDown(KeyCode key) const { return keys_[Index(key)].down; }
  bool KeyUp(KeyCode key) const { return keys_[Index(key)].up; }
  bool Gamepad(GamepadButton b) const { return pad_[Index(b)].held; }
  bool GamepadDown(GamepadButton b) const { return pad_[Index(b)].down; }
  bool GamepadUp(GamepadButton b) const { return pad_[Index(b)].up; }
  const std::vector<Touch>& touches() const { return touchList_; }
  Vec2 mousePosition() const { return mousePosition_; }
  // Lines the mouse wheel turned this frame; positive y away from the player (up a list).
  Vec2 mouseScrollDelta() const { return scrollDelta_; }
  bool MouseButton(int b) const { return ValidMouse(b) && mouse_[b].held; }
  bool MouseButtonDown(int b) const { return ValidMouse(b) && mouse_[b].down; }
  bool MouseButtonUp(int b) const { return ValidMouse(b) && mouse_[b].up; }
  bool backKeyDown() const { return backDown_; }

  // The player's bindings; the axes, the back key and the actions follow them from now on.
  void SetBindings(const InputBindings& bindings);
  const InputBindings& bindings() const { return bindings_; }
  bool ActionHeld(InputAction action) const;
  bool ActionDown(InputAction action) const;

 private:
  struct Button {
    bool held = false, down = false, up = false;
    void Set(bool pressed);
  };
  struct TouchState {
    Touch touch;
    std::optional<TouchPhase> pendingEnd;  // ended in the frame it began: shown next frame
  };
  struct Ramp {
    float value = 0;
  };
  struct ControllerCloser {
    void operator()(_SDL_GameController* c) const;
  };

  template <class E>
  static std::size_t Index(E e) {
    return static_cast<std::size_t>(e);
  }
  static bool ValidMouse(int b) { return b >= 0 && b < 3; }

  void ConnectPlatform();
  void AdvanceFrame();
  // One queued event, by the device it came from.
  void Apply(const SDL_Event& event);
  void ApplyKey(const SDL_KeyboardEvent& key, bool pressed);
  void ApplyMouse(const SDL_Event& event);
  void ApplyFinger(const SDL_TouchFingerEvent& finger, bool down);
  void ApplyController(const SDL_Event& event);
  void ApplyScripted(const ScriptedEvent& event);
  void SetKey(KeyCode key, bool pressed);
  const ActionBinding& Binding(InputAction action) const { return bindings_[Index(action)]; }
  bool PadHeld(const std::optional<GamepadButton>& b) const { return b && pad_[Index(*b)].held; }
  void SetPadButton(GamepadButton button, bool pressed);
  // Lets go of every key, mouse button and touch: their ups never come while the window is away.
  void ReleaseAll();
  void SetMouseButton(int button, bool pressed, bool asTouch);
  void MoveMouse(Vec2 position);
  void TouchBegin(int id, Vec2 position);
  void TouchMove(int id, Vec2 position);
  void TouchEnd(int id, Vec2 position, TouchPhase phase);
  TouchState* FindTouch(int id);
  void RebuildTouchList();
  int FreeFingerId() const;
  Vec2 WindowToPixels(std::uint32_t windowId, float x, float y) const;
  Vec2 NormalizedToPixels(std::uint32_t windowId, float x, float y) const;
  void RampAxes();
  float KeyTarget(int axis) const;
  float Stick(int axis) const;

  std::array<Button, static_cast<std::size_t>(KeyCode::Count)> keys_{};
  std::array<Button, static_cast<std::size_t>(GamepadButton::Count)> pad_{};
  std::array<Button, 3> mouse_{};
  Vec2 mousePosition_{0, 0};
  Vec2 scrollDelta_{0, 0};
  bool backDown_ = false;
  std::array<Ramp, 2> ramps_{};  // Horizontal, Vertical
  std::int64_t rampedFrame_ = -1;
  std::map<std::string, float, std::less<>> virtualAxes_;

  std::vector<TouchState> touchStates_;  // in the order they began
  std::vector<Touch> touchList_;
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingerIds_;  // (device, finger) → fingerId

  std::map<std::int32_t, std::unique_ptr<_SDL_GameController, ControllerCloser>> controllers_;
  std::map<std::int32_t, Vec2> sticks_;  // left stick per controller, y up

  std::vector<SDL_Event> queue_;
  std::vector<KeyCode> releaseKeys_;  // scripted keys: up at the next frame
  std::vector<GamepadButton> releasePads_;
  bool releaseClick_ = false;
  std::optional<ScriptedInput> script_;
  std::vector<std::string> unresolvedPresses_;
  int screenWidth_ = 1280, screenHeight_ = 720;

  InputBindings bindings_ = DefaultInputBindings();

  bool platformConnected_ = false;
  std::shared_ptr<InputModule*> self_;  // the platform's subscription holds a weak copy
};

}  // namespace engine
