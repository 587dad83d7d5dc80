#pragma once
// Timed input read from a JSON file (--input-script): a list of events, each with `at`
// (seconds of unscaled time since start) and one of
//   {"axis": "Vertical", "value": 1}          held until changed; null hands the axis back
//   {"key": "Escape"}                         pressed this frame, released the next (F11, F12: as the player's keys)
//   {"keydown": "RightArrow"}                 held until its {"keyup": "RightArrow"}, as a player holds it
//   {"touch": {"id": 0, "phase": "began", "x": 300, "y": 200}}
//   {"click": {"x": 960, "y": 540}}           a mouse press there, released the next frame
//   {"press": "ButtonResume"}                 clicks the button whose object has that name
//   {"pad": "A"}                              a gamepad button pressed this frame, released the next
//                                             (A, B, X, Y, Start, Back, DPadUp, DPadDown,
//                                             DPadLeft, DPadRight, LeftShoulder, RightShoulder)
//   {"focus": false}                          the window loses (true: regains) the focus
// Positions are pixels with the origin at the lower left. An event is due in the first
// frame that begins at or after its time.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

struct ScriptedEvent {
  enum class Kind { Axis, Key, KeyDown, KeyUp, Touch, Click, Press, Pad, Focus };
  double at = 0;
  Kind kind = Kind::Key;
  std::string name;              // axis name or button object name
  std::optional<float> value;    // axis value; empty releases the axis
  KeyCode key = KeyCode::None;
  GamepadButton pad = GamepadButton::A;
  bool focused = true;
  int touchId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
};

class ScriptedInput {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<ScriptedEvent> events);

  // Throws ContentError naming the file and the event index when the script is broken.
  static ScriptedInput Load(const std::filesystem::path& file);
  static ScriptedInput Parse(const Json& json, const std::string& fileForErrors);

  // The events that became due since the previous call, in time order (file order on ties).
  std::span<const ScriptedEvent> TakeDue(double now);
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<ScriptedEvent>& events() const { return events_; }

 private:
  std::vector<ScriptedEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace engine
