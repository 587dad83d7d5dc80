/*
 * Turns a JSON list of timed input events into a sorted script and hands the events out as time
 * passes. Parsing goes through Parse, which reads the entries one by one; the first broken entry
 * throws a ContentError naming its place in the list, so no partial script comes back. The
 * constructor then sorts by time, and TakeDue relies on that order to move a cursor forward
 * through the list. Nothing here touches input state: the caller applies the events it gets.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

// ReadEvent compares these names again in its chain of branches, and "press" is what its final
// else handles. A name added here without a branch of its own would be read as a press.
constexpr std::array<std::string_view, 9> kKinds = {"axis", "key", "keydown", "keyup", "touch",
                                                    "click", "press", "pad", "focus"};
constexpr const char* kKindList = "axis, key, keydown, keyup, touch, click, press, pad or focus";

constexpr std::array<std::pair<std::string_view, GamepadButton>, 12> kPadButtons = {{
    {"A", GamepadButton::A},
    {"B", GamepadButton::B},
    {"X", GamepadButton::X},
    {"Y", GamepadButton::Y},
    {"Start", GamepadButton::Start},
    {"Back", GamepadButton::Back},
    {"DPadUp", GamepadButton::DpadUp},
    {"DPadDown", GamepadButton::DpadDown},
    {"DPadLeft", GamepadButton::DpadLeft},
    {"DPadRight", GamepadButton::DpadRight},
    {"LeftShoulder", GamepadButton::LeftShoulder},
    {"RightShoulder", GamepadButton::RightShoulder},
}};

// Holds the file name by reference, so the string passed in must outlive the reader.
struct EventReader {
  const std::string& file;
  std::string object;

  // Being noreturn lets callers use a value straight after a failed check, and lets PhaseFromName
  // end without a return.
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw ContentError(file, object, field, problem);
  }
  // Times, positions and axis values: far beyond any script's, never infinite as a float.
  static constexpr double kLargest = 1e6;
  float Number(const Json& j, const std::string& field) const {
    if (!j.is_number()) Fail(field, "expected a number");
    const double v = j.get<double>();
    // Tested as a double, before the cast, because 1e39 would already be infinite as a float. The
    // negated form also refuses NaN, which would upset the sort by time.
    if (!(std::fabs(v) <= kLargest)) Fail(field, j.dump() + " is beyond ±1e6");
    return static_cast<float>(v);
  }
  // The reference points into j and lives only as long as j does.
  const Json& Member(const Json& j, const char* name, const std::string& field) const {
    auto it = j.find(name);
    if (it == j.end()) Fail(field, std::string("missing \"") + name + "\"");
    return *it;
  }
  Vec2 Position(const Json& j, const std::string& field) const {
    return {Number(Member(j, "x", field), field + ".x"), Number(Member(j, "y", field), field + ".y")};
  }
  // Catches misspelt members, which would otherwise be ignored silently. Callers check first that
  // j is an object.
  void CheckMembers(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& field) const {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        Fail(field + "." + it.key(), "unknown field");
  }
};

TouchPhase PhaseFromName(const EventReader& r, const Json& j) {
  static constexpr std::array<std::pair<std::string_view, TouchPhase>, 5> kPhases = {{
      {"began", TouchPhase::Began},
      {"moved", TouchPhase::Moved},
      {"stationary", TouchPhase::Stationary},
      {"ended", TouchPhase::Ended},
      {"canceled", TouchPhase::Canceled},
  }};
  if (!j.is_string()) r.Fail("touch.phase", "expected a string");
  const auto name = j.get<std::string>();
  for (auto& [n, p] : kPhases)
    if (n == name) return p;
  r.Fail("touch.phase", "unknown phase \"" + name + "\" (began, moved, stationary, ended or canceled)");
}

ScriptedEvent ReadEvent(const EventReader& r, const Json& j) {
  if (!j.is_object()) r.Fail("", "expected an object");
  ScriptedEvent e;
  const Json& at = r.Member(j, "at", "at");
  e.at = r.Number(at, "at");
  if (e.at < 0) r.Fail("at", "must not be negative");

  std::string k;
  // Finds the single member that names the kind. With {"at": 1, "key": "Escape", "pad": "A"}, k
  // becomes "key" and "pad" then fails as a second kind.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "at" || it.key() == "value") continue;
    if (std::find(kKinds.begin(), kKinds.end(), it.key()) == kKinds.end())
      r.Fail(it.key(), std::string("unknown event kind (") + kKindList + ")");
    if (!k.empty()) r.Fail(it.key(), "an event has one kind, this one also has \"" + k + "\"");
    k = it.key();
  }
  if (k.empty()) r.Fail("", std::string("missing the event (") + kKindList + ")");
  if (k != "axis" && j.contains("value")) r.Fail("value", "only axis events have a value");

  const Json& body = j.at(k);
  if (k == "axis") {
    e.kind = ScriptedEvent::Kind::Axis;
    if (!body.is_string()) r.Fail("axis", "expected an axis name");
    e.name = body.get<std::string>();
    if (e.name != "Horizontal" && e.name != "Vertical") r.Fail("axis", "unknown axis \"" + e.name + "\"");
    // The value must be written even to release the axis: null leaves e.value empty, while leaving
    // it out is an error. Numbers are clamped, so 2.5 becomes 1.
    const Json& value = r.Member(j, "value", "value");
    if (!value.is_null()) e.value = std::clamp(r.Number(value, "value"), -1.0f, 1.0f);
  } else if (k == "key" || k == "keydown" || k == "keyup") {
    e.kind = k == "key" ? ScriptedEvent::Kind::Key : k == "keydown" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
    if (!body.is_string()) r.Fail(k, "expected a key name");
    e.key = KeyCodeFromName(body.get<std::string>());
    // KeyCode::None stands for a name that was not recognised, so a script cannot name it as a
    // key.
    if (e.key == KeyCode::None) r.Fail(k, "unknown key \"" + body.get<std::string>() + "\"");
  } else if (k == "touch") {
    e.kind = ScriptedEvent::Kind::Touch;
    if (!body.is_object()) r.Fail("touch", "expected an object");
    r.CheckMembers(body, {"id", "phase", "x", "y"}, "touch");
    const Json& id = r.Member(body, "id", "touch");
    // The integer test comes first, so get is not reached for a string or for 1.5. Reading as long
    // long keeps the range check ahead of the narrowing to int.
    if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 1000)
      r.Fail("touch.id", "expected a whole number from 0 to 1000");
    e.touchId = id.get<int>();
    e.phase = PhaseFromName(r, r.Member(body, "phase", "touch"));
    e.position = r.Position(body, "touch");
  } else if (k == "click") {
    e.kind = ScriptedEvent::Kind::Click;
    if (!body.is_object()) r.Fail("click", "expected an object");
    r.CheckMembers(body, {"x", "y"}, "click");
    e.position = r.Position(body, "click");
  } else if (k == "pad") {
    e.kind = ScriptedEvent::Kind::Pad;
    if (!body.is_string()) r.Fail("pad", "expected a gamepad button name");
    const auto name = body.get<std::string>();
    const auto* found = std::find_if(kPadButtons.begin(), kPadButtons.end(), [&](auto& p) { return p.first == name; });
    if (found == kPadButtons.end())
      r.Fail("pad", "unknown gamepad button \"" + name + "\" (A, B, X, Y, Start, Back, DPadUp, DPadDown, DPadLeft, DPadRight)");
    e.pad = found->second;
  } else if (k == "focus") {
    e.kind = ScriptedEvent::Kind::Focus;
    if (!body.is_boolean()) r.Fail("focus", "expected true or false");
    e.focused = body.get<bool>();
  } else {
    // Only an empty name is refused here; whether such a button exists is not known while parsing.
    e.kind = ScriptedEvent::Kind::Press;
    if (!body.is_string() || body.get<std::string>().empty()) r.Fail("press", "expected a button object name");
    e.name = body.get<std::string>();
  }
  return e;
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> events) : events_(std::move(events)) {
  // Stable, so events with equal times keep their file order, for example a keydown and a click
  // both at 2.0.
  std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.at < b.at; });
}

ScriptedInput ScriptedInput::Load(const std::filesystem::path& file) {
  return Parse(ReadJsonFile(file, file.string()), file.string());
}

ScriptedInput ScriptedInput::Parse(const Json& json, const std::string& fileForErrors) {
  if (!json.is_array()) throw ContentError(fileForErrors, "", "", "an input script is a list of events");
  std::vector<ScriptedEvent> events;
  events.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    // The index counts from 0 in file order, before sorting.
    EventReader reader{fileForErrors, "event " + std::to_string(i)};
    events.push_back(ReadEvent(reader, json[i]));
  }
  return ScriptedInput(std::move(events));
}

std::span<const ScriptedEvent> ScriptedInput::TakeDue(double now) {
  // A little slack so that an event at 1.0 is due after ten frames of 0.1 s.
  constexpr double kSlack = 1e-6;
  // With times 0.5, 1, 1, 2 and the first already taken, now = 1 returns the two middle events and
  // leaves next_ at 3. The cursor never goes back, so each event is handed out once, and an
  // earlier now gives an empty span.
  const std::size_t first = next_;
  while (next_ < events_.size() && events_[next_].at <= now + kSlack) ++next_;
  // A view into events_, not a copy: it must not be used after this script is destroyed or
  // assigned over.
  return {events_.data() + first, next_ - first};
}

}  // namespace engine
