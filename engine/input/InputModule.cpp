/*
 * Turns SDL events and scripted input into the per-frame state of keys, pad buttons, mouse,
 * touches and axes. HandleEvent only queues; BeginFrame clears the last frame's edges, applies the
 * queue, then the script events that are due, and finally copies the touches into the list for
 * readers. Key, pad and mouse changes go through Button::Set, which derives the down and up edges
 * from the held state. The key axes are ramped on demand, at most once per frame number. Work with
 * the platform module is compiled in only under FERROLUNE_INPUT_HAS_PLATFORM.
 */
#include "engine/input/InputModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/SdlKeyMap.h"

#if FERROLUNE_INPUT_HAS_PLATFORM
#include "engine/platform/PlatformModule.h"
#endif

namespace engine {

namespace {

// A held key takes a third of a second from 0 to 1: with frames of 0.1 s the axis reads 0.3, 0.6,
// 0.9, 1.
constexpr float kRampSpeed = 3.0f;     // units per second, towards the keys' target
constexpr float kReleaseSpeed = 25.0f; // back to 0 once the keys are up: within 0.04 s
constexpr float kDeadZone = 0.19f;

// Remembers the last module lookup per thread. The valid flag lets a lookup that found no module
// be remembered too, so a null module does not mean the cache is empty.
struct CurrentCache {
  Engine* engine = nullptr;
  InputModule* module = nullptr;
  bool valid = false;
};
thread_local CurrentCache g_current;

// The result indexes ramps_ and selects x (0) or y (1) in Stick; -1 marks a name no device drives.
int AxisIndex(std::string_view name) {
  if (name == "Horizontal") return 0;
  if (name == "Vertical") return 1;
  return -1;
}

// Lands exactly on the target instead of overshooting: from 0.9 towards 1 with step 0.3 gives 1,
// not 1.2.
float MoveTowards(float value, float target, float step) {
  if (std::abs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

// Per-axis dead zone, rescaled so the stick still reaches ±1.
float ApplyDeadZone(float v) {
  // Without the rescaling the value would jump from 0 to 0.19 at the edge of the zone. A tilt of
  // 0.595 gives (0.595 - 0.19) / 0.81 = 0.5; copysign puts the direction back.
  const float a = std::abs(v);
  if (a < kDeadZone) return 0;
  return std::copysign(std::min(1.0f, (a - kDeadZone) / (1 - kDeadZone)), v);
}

// Buttons outside the engine's set give nullopt, and ApplyController ignores them.
std::optional<GamepadButton> PadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

// SDL numbers the middle button before the right one, while the engine uses 1 for right and 2 for
// middle, so the value cannot simply be shifted by one.
int MouseIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

// Edges are only set here and stay until AdvanceFrame clears them. A press and release within one
// frame therefore leaves down and up both true with held false, and a quick tap is not lost.
void InputModule::Button::Set(bool pressed) {
  if (pressed == held) return;
  held = pressed;
  (pressed ? down : up) = true;
}

void InputModule::ControllerCloser::operator()(_SDL_GameController* c) const { SDL_GameControllerClose(c); }

// self_ is a shared handle to this object; the weak copy given to the platform expires with it.
// The cache is reset because it may still remember that the engine had no module.
InputModule::InputModule() : self_(std::make_shared<InputModule*>(this)) {
  g_current.valid = false;
  ConnectPlatform();
}

// Otherwise Current() could go on returning the destroyed module.
InputModule::~InputModule() { g_current.valid = false; }

InputModule* InputModule::Current() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  // Looks the module up again only when the engine differs or a module was created or destroyed on
  // this thread.
  if (!g_current.valid || g_current.engine != e) g_current = {e, e->FindModule<InputModule>(), true};
  return g_current.module;
}

// Tried in the constructor and again at every BeginFrame until a platform module is found, so the
// two modules may be created in either order. The flag keeps it to one subscription; a second
// would queue every event twice.
void InputModule::ConnectPlatform() {
#if FERROLUNE_INPUT_HAS_PLATFORM
  if (platformConnected_) return;
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  auto* platform = e->FindModule<PlatformModule>();
  if (!platform) return;
  // The platform may outlive or predecease us; the weak copy makes either order safe.
  std::weak_ptr<InputModule*> weak = self_;
  platform->Subscribe([weak](const SDL_Event& event) {
    if (auto self = weak.lock()) (*self)->HandleEvent(event);
  });
  platformConnected_ = true;
#endif
}

// Nothing changes until the next BeginFrame, which applies the events in the order they arrived.
void InputModule::HandleEvent(const SDL_Event& event) { queue_.push_back(event); }

// This size is the fallback for converting positions when SDL knows no window for an event; it is
// kept at 1 or more.
void InputModule::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void InputModule::SetScript(ScriptedInput script) { script_ = std::move(script); }

void InputModule::LoadScript(const std::filesystem::path& file) { SetScript(ScriptedInput::Load(file)); }

void InputModule::BeginFrame() {
  ConnectPlatform();
  // Must come before any event is applied, since it clears the edges that those events set.
  AdvanceFrame();
  std::vector<SDL_Event> events;
  // Swapped out first, so an event queued while these are applied waits for the next frame and
  // does not disturb the loop.
  events.swap(queue_);
  for (const SDL_Event& e : events) Apply(e);
  // Scripted events come after the real ones and so have the last word in a frame. They follow
  // unscaled time, so a changed time scale does not shift them; without an engine none are taken.
  if (script_) {
    if (Engine* engine = Engine::TryCurrent())
      for (const ScriptedEvent& e : script_->TakeDue(engine->clock().unscaledTime)) ApplyScripted(e);
  }
  RebuildTouchList();
}

// Moves the state to a new frame: edges are cleared, touches advance one phase, and last frame's
// scripted presses are let go.
void InputModule::AdvanceFrame() {
  RampAxes();  // the frame that just ended, if nothing read the axes during it
  for (auto& b : keys_) b.down = b.up = false;
  for (auto& b : pad_) b.down = b.up = false;
  for (auto& b : mouse_) b.down = b.up = false;
  backDown_ = false;
  scrollDelta_ = {0, 0};

  // An end has been visible for one frame by now, so the touch can go.
  std::erase_if(touchStates_, [](const TouchState& t) { return Ended(t.touch.phase) && !t.pendingEnd; });
  for (TouchState& t : touchStates_) {
    t.touch.deltaPosition = {0, 0};
    // A touch that began and ended in frame N shows Began in N, its end in N+1, and is gone in
    // N+2.
    if (t.pendingEnd) {
      t.touch.phase = *t.pendingEnd;
      t.pendingEnd.reset();
    } else {
      // Only an assumption for the new frame: a TouchMove that changes the position raises it to
      // Moved.
      t.touch.phase = TouchPhase::Stationary;
    }
  }

  // Released after the edges were cleared, so the up edge shows in this frame: a scripted key
  // pressed in frame N reads down in N and up in N+1.
  for (KeyCode k : releaseKeys_) SetKey(k, false);
  releaseKeys_.clear();
  for (GamepadButton b : releasePads_) SetPadButton(b, false);
  releasePads_.clear();
  // Passes asTouch, so touch 0, which the click began, ends along with the button.
  if (releaseClick_) SetMouseButton(0, false, true);
  releaseClick_ = false;
}

void InputModule::Apply(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ApplyKey(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      ApplyMouse(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      ApplyFinger(e.tfinger, e.type == SDL_FINGERDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      ApplyController(e);
      break;
    case SDL_WINDOWEVENT:
      // Key and button releases may go to another window from here on, which would leave them
      // held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default:
      break;
  }
}

void InputModule::ApplyKey(const SDL_KeyboardEvent& key, bool pressed) {
  if (key.repeat) return;
  // The device back key has no KeyCode of its own here: it raises backDown_ directly and leaves
  // keys_ alone.
  if (key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
    if (pressed) backDown_ = true;
    return;
  }
  const KeyCode k = KeyCodeFromScancode(key.keysym.scancode);
  if (k != KeyCode::None) SetKey(k, pressed);
}

void InputModule::ApplyMouse(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    const Vec2 p = WindowToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    mousePosition_ = p;
    // Mouse events that SDL makes up from touches move the mouse but add no touch.
    if (e.motion.which != SDL_TOUCH_MOUSEID && mouse_[0].held) TouchMove(0, p);
  } else if (e.type == SDL_MOUSEWHEEL) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
    // A flipped wheel reports its values reversed; the factor turns them back. Several wheel
    // events in one frame add up.
    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    scrollDelta_ += Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
  } else {
    const int b = MouseIndex(e.button.button);
    if (b < 0) return;
    const Vec2 p = WindowToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    // The position is set before the button, so touch 0 begins or ends where the click happened.
    // For a mouse event made from a finger only the button and position follow, because the finger
    // event itself already gives a touch.
    if (e.button.which != SDL_TOUCH_MOUSEID) MoveMouse(p);
    else mousePosition_ = p;
    SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.which != SDL_TOUCH_MOUSEID);
  }
}

// SDL identifies a finger by device and finger id, both 64 bits wide; fingerIds_ maps that pair to
// the small id the game sees.
void InputModule::ApplyFinger(const SDL_TouchFingerEvent& f, bool down) {
  const auto key = std::make_pair(static_cast<std::int64_t>(f.touchId), static_cast<std::int64_t>(f.fingerId));
  if (down) {
    const int id = FreeFingerId();
    fingerIds_[key] = id;
    TouchBegin(id, NormalizedToPixels(f.windowID, f.x, f.y));
    return;
  }
  auto it = fingerIds_.find(key);
  // Motion or lift of a finger that is not tracked, for instance after ReleaseAll emptied the map,
  // is ignored.
  if (it == fingerIds_.end()) return;
  const Vec2 p = NormalizedToPixels(f.windowID, f.x, f.y);
  if (f.type == SDL_FINGERMOTION) {
    TouchMove(it->second, p);
  } else {
    TouchEnd(it->second, p, TouchPhase::Ended);
    // This frees the SDL pair only. The small id stays taken until the touch leaves touchStates_,
    // so it is not reused while its end is still to be shown.
    fingerIds_.erase(it);
  }
}

void InputModule::ApplyController(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) break;
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        // For an added device `which` is a device index, but the later events carry the instance
        // id, so the handle is stored under that id.
        const auto instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        controllers_[instance].reset(c);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      controllers_.erase(e.cdevice.which);
      sticks_.erase(e.cdevice.which);
      // pad_ is shared by all controllers, so its buttons are released only when the last one
      // goes. The stick entry is erased at once, or its last tilt would keep steering.
      if (controllers_.empty())
        for (std::size_t i = 0; i < pad_.size(); ++i) SetPadButton(static_cast<GamepadButton>(i), false);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1 and is
      // clamped. The result stays in sticks_ until the next axis event.
      const float v = ApplyDeadZone(std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) sticks_[e.caxis.which].x = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) sticks_[e.caxis.which].y = -v;  // SDL's y points down
      break;
    }
    default:  // a button
      if (auto b = PadButton(e.cbutton.button)) SetPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
  }
}

// Key, Pad and Click are momentary: they press now and note a release for the next AdvanceFrame.
// KeyDown holds until a KeyUp or a loss of focus.
void InputModule::ApplyScripted(const ScriptedEvent& e) {
  switch (e.kind) {
    case ScriptedEvent::Kind::Axis:
      // An axis event without a value hands the axis back to the devices.
      if (e.value) SetVirtualAxis(e.name, *e.value);
      else ClearVirtualAxis(e.name);
      break;
    case ScriptedEvent::Kind::Key:
      SetKey(e.key, true);
      releaseKeys_.push_back(e.key);
#if FERROLUNE_INPUT_HAS_PLATFORM
      // Full screen and screenshots are the platform's keys, not the game's.
      if (e.key == KeyCode::F11 || e.key == KeyCode::F12)
        if (Engine* engine = Engine::TryCurrent())
          if (auto* platform = engine->FindModule<PlatformModule>())
            platform->PressFunctionKey(e.key == KeyCode::F11 ? SDLK_F11 : SDLK_F12);
#endif
      break;
    case ScriptedEvent::Kind::Touch:
      switch (e.phase) {
        case TouchPhase::Began: TouchBegin(e.touchId, e.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: TouchMove(e.touchId, e.position); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: TouchEnd(e.touchId, e.position, e.phase); break;
      }
      break;
    case ScriptedEvent::Kind::Click:
      MoveMouse(e.position);
      SetMouseButton(0, true, true);
      releaseClick_ = true;
      break;
    case ScriptedEvent::Kind::Wheel:
      // Set directly instead of through MoveMouse, so a wheel event does not drag touch 0 while
      // the left button is held.
      mousePosition_ = e.position;
      scrollDelta_.y += e.lines;
      break;
    case ScriptedEvent::Kind::KeyDown:
      SetKeyHeld(e.key, true);
      break;
    case ScriptedEvent::Kind::KeyUp:
      SetKeyHeld(e.key, false);
      break;
    case ScriptedEvent::Kind::Pad:
      SetPadButton(e.pad, true);
      releasePads_.push_back(e.pad);
      break;
    case ScriptedEvent::Kind::Focus:
      // Mirrors what a real loss of focus does in Apply, so a script can play it without a window
      // event.
      if (!e.focused) ReleaseAll();
      if (Engine::TryCurrent()) Application::SetFocused(e.focused);
      break;
    case ScriptedEvent::Kind::Press:
      if (!Input::Press(e.name)) {
        // The failed name is kept and logged, and the rest of the script still runs.
        unresolvedPresses_.push_back(e.name);
        std::fprintf(stderr, "input script: no active, interactable button named \"%s\" at %.3f s\n",
                     e.name.c_str(), e.at);
      }
      break;
  }
}

void InputModule::SetKey(KeyCode key, bool pressed) {
  // Refusing None keeps its slot in keys_ up for good; ActionHeld relies on that for actions with
  // an unbound key.
  if (key == KeyCode::None || key == KeyCode::Count) return;
  Button& b = keys_[Index(key)];
  const bool wasDown = b.down;
  b.Set(pressed);
  // Goes on only for the first down edge of the frame. Down, up, down within one frame leaves the
  // flag set throughout, so back and screenshot fire once.
  if (!b.down || wasDown) return;
  if (key == Binding(InputAction::Pause).key) backDown_ = true;
#if FERROLUNE_INPUT_HAS_PLATFORM
  // F12 is the platform's own key; a screenshot bound elsewhere is asked for here.
  const KeyCode shot = Binding(InputAction::Screenshot).key;
  if (key == shot && shot != KeyCode::F12)
    if (Engine* engine = Engine::TryCurrent())
      if (auto* platform = engine->FindModule<PlatformModule>()) platform->ScreenshotRequested.Invoke();
#endif
}

void InputModule::SetKeyHeld(KeyCode key, bool held) {
  // A key held by code is not released by the next frame like a scripted press.
  std::erase(releaseKeys_, key);
  SetKey(key, held);
}

// Follows SetKey: back and screenshot fire on the first down edge of a frame only. The button
// indexes pad_ without a check, so it must be below Count.
void InputModule::SetPadButton(GamepadButton button, bool pressed) {
  Button& b = pad_[Index(button)];
  const bool wasDown = b.down;
  b.Set(pressed);
  const auto& pause = Binding(InputAction::Pause).pad;
  if (pause && button == *pause && b.down && !wasDown) backDown_ = true;
  const auto& shot = Binding(InputAction::Screenshot).pad;
#if FERROLUNE_INPUT_HAS_PLATFORM
  if (shot && button == *shot && b.down && !wasDown)
    if (Engine* engine = Engine::TryCurrent())
      if (auto* platform = engine->FindModule<PlatformModule>()) platform->ScreenshotRequested.Invoke();
#else
  (void)shot;
#endif
}

// Lets go of keys, mouse buttons and touches; pad buttons and sticks keep their state.
void InputModule::ReleaseAll() {
  for (std::size_t i = 0; i < keys_.size(); ++i) SetKey(static_cast<KeyCode>(i), false);
  // asTouch is false so that touch 0 does not end as a normal lift; the loop below cancels it with
  // the others.
  for (int b = 0; b < 3; ++b) SetMouseButton(b, false, false);
  for (TouchState& t : touchStates_)
    if (!Ended(t.touch.phase)) TouchEnd(t.touch.fingerId, t.touch.position, TouchPhase::Canceled);
  // Fingers still on the screen are ignored from now on until they go down again.
  fingerIds_.clear();
}

void InputModule::SetMouseButton(int button, bool pressed, bool asTouch) {
  if (!ValidMouse(button)) return;
  Button& b = mouse_[button];
  // A repeated state stops here, so one press begins touch 0 once.
  if (b.held == pressed) return;
  b.Set(pressed);
  if (button != 0 || !asTouch) return;
  if (pressed) TouchBegin(0, mousePosition_);
  else TouchEnd(0, mousePosition_, TouchPhase::Ended);
}

void InputModule::MoveMouse(Vec2 position) {
  mousePosition_ = position;
  if (mouse_[0].held) TouchMove(0, position);
}

// The pointer leads into touchStates_ and is no longer good once a touch is added or erased.
InputModule::TouchState* InputModule::FindTouch(int id) {
  for (TouchState& t : touchStates_)
    if (t.touch.fingerId == id) return &t;
  return nullptr;
}

void InputModule::TouchBegin(int id, Vec2 position) {
  if (TouchState* t = FindTouch(id)) {
    // A second begin for a touch still running counts as a move, so no id appears twice.
    if (!Ended(t->touch.phase) && !t->pendingEnd) {
      TouchMove(id, position);
      return;
    }
    // The same finger down again before its end was shown: the new touch replaces it.
    std::erase_if(touchStates_, [id](const TouchState& s) { return s.touch.fingerId == id; });
  }
  touchStates_.push_back({Touch{id, position, {0, 0}, TouchPhase::Began}, std::nullopt});
}

void InputModule::TouchMove(int id, Vec2 position) {
  TouchState* t = FindTouch(id);
  if (!t || Ended(t->touch.phase) || t->pendingEnd) return;
  // Deltas add up over the frame: moves from x 10 to 13 and then to 17 give 7. AdvanceFrame resets
  // the sum.
  t->touch.deltaPosition += position - t->touch.position;
  // Began is kept for its whole first frame even if the finger already moves, so readers do not
  // miss the start.
  if (position != t->touch.position && t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
  t->touch.position = position;
}

void InputModule::TouchEnd(int id, Vec2 position, TouchPhase phase) {
  TouchState* t = FindTouch(id);
  // The first end counts; a later one changes neither phase nor position.
  if (!t || Ended(t->touch.phase) || t->pendingEnd) return;
  t->touch.deltaPosition += position - t->touch.position;
  t->touch.position = position;
  // A touch that began this frame shows Began first and its end the frame after.
  if (t->touch.phase == TouchPhase::Began) t->pendingEnd = phase;
  else t->touch.phase = phase;
}

// Readers get plain copies without the pending end. The order is that in which the touches began,
// as new ones are appended and erasing keeps the order.
void InputModule::RebuildTouchList() {
  touchList_.clear();
  for (const TouchState& t : touchStates_) touchList_.push_back(t.touch);
}

// Takes the lowest id not in touchStates_, including touches whose end is still shown. While the
// mouse holds touch 0, a first finger gets 1.
int InputModule::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const TouchState& t : touchStates_) used = used || t.touch.fingerId == id;
    if (!used) return id;
  }
}

// Scales window units to pixels and flips y to a lower-left origin. In an 800x600 window with
// 1600x1200 pixels, (100, 50) becomes (200, 1100). Without a window one unit counts as one pixel.
Vec2 InputModule::WindowToPixels(std::uint32_t windowId, float x, float y) const {
  SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr;
  if (!w) return {x, static_cast<float>(screenHeight_) - y};
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowSizeInPixels(w, &pw, &ph);
  // Guards the divisions below against a window without an area.
  if (ww <= 0 || wh <= 0) return {x, static_cast<float>(screenHeight_) - y};
  const float sx = static_cast<float>(pw) / static_cast<float>(ww);
  const float sy = static_cast<float>(ph) / static_cast<float>(wh);
  return {x * sx, static_cast<float>(ph) - y * sy};
}

// Finger positions run from 0 to 1 with y downwards: (0.25, 0.25) on 800x600 pixels becomes (200,
// 450).
Vec2 InputModule::NormalizedToPixels(std::uint32_t windowId, float x, float y) const {
  SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr;
  int pw = screenWidth_, ph = screenHeight_;
  if (w) SDL_GetWindowSizeInPixels(w, &pw, &ph);
  return {x * static_cast<float>(pw), (1 - y) * static_cast<float>(ph)};
}

// Opposite directions held together cancel to 0. Pad buttons bound to the roll actions count like
// keys.
float InputModule::KeyTarget(int axis) const {
  const auto held = [this](InputAction a) { return ActionHeld(a) ? 1.0f : 0.0f; };
  if (axis == 0) return held(InputAction::RollRight) - held(InputAction::RollLeft);
  return held(InputAction::RollForward) - held(InputAction::RollBack);
}

void InputModule::SetBindings(const InputBindings& bindings) {
  bindings_ = bindings;
#if FERROLUNE_INPUT_HAS_PLATFORM
  if (Engine* engine = Engine::TryCurrent())
    if (auto* platform = engine->FindModule<PlatformModule>())
      platform->screenshotOnF12 = Binding(InputAction::Screenshot).key == KeyCode::F12;
#endif
}

bool InputModule::ActionHeld(InputAction action) const {
  const ActionBinding& b = Binding(action);
  // Needs no test for None, whose slot is never pressed.
  return keys_[Index(b.key)].held || keys_[Index(b.fixedKey)].held || PadHeld(b.pad);
}

bool InputModule::ActionDown(InputAction action) const {
  const ActionBinding& b = Binding(action);
  return (b.key != KeyCode::None && keys_[Index(b.key)].down) ||
         (b.fixedKey != KeyCode::None && keys_[Index(b.fixedKey)].down) || (b.pad && pad_[Index(*b.pad)].down);
}

// Takes the strongest tilt among all controllers with its sign kept: 0.3 and -0.7 give -0.7.
float InputModule::Stick(int axis) const {
  float best = 0;
  for (auto& [id, v] : sticks_) {
    const float c = axis == 0 ? v.x : v.y;
    if (std::abs(c) > std::abs(best)) best = c;
  }
  return best;
}

void InputModule::RampAxes() {
  Engine* e = Engine::TryCurrent();
  // The frame number guards against ramping twice: the first Axis call of a frame advances both
  // axes, and later calls in it read the same values.
  if (!e || e->clock().frameCount == rampedFrame_) return;
  rampedFrame_ = e->clock().frameCount;
  // Unscaled time lets the axes move while the game's time scale is 0.
  const float dt = e->clock().unscaledDeltaTime;
  for (int axis = 0; axis < 2; ++axis) {
    float& v = ramps_[static_cast<std::size_t>(axis)].value;
    const float target = KeyTarget(axis);
    // With v at 0.8 and the opposite key held, v drops to 0 and moves on in the same call: at 0.02
    // s it ends at -0.06.
    if (v * target < 0) v = 0;  // reversal snaps through 0
    // A tap must not push on after the key is up.
    v = MoveTowards(v, target, (target == 0 ? kReleaseSpeed : kRampSpeed) * dt);
  }
}

float InputModule::Axis(std::string_view name) {
  // Looked up before the device names, so a script may set and read an axis under any name; one
  // that is neither set nor known throws.
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) return it->second;
  const int i = AxisIndex(name);
  if (i < 0) throw std::invalid_argument("unknown input axis \"" + std::string(name) + "\"");
  RampAxes();
  const float keys = ramps_[static_cast<std::size_t>(i)].value;
  const float stick = Stick(i);
  // On equal magnitude the keys win.
  return std::abs(stick) > std::abs(keys) ? stick : keys;
}

// Changes no state, so it can be read without advancing the ramp. The stick still gives values in
// between, with the dead zone applied.
float InputModule::AxisRaw(std::string_view name) const {
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) return it->second;
  const int i = AxisIndex(name);
  if (i < 0) throw std::invalid_argument("unknown input axis \"" + std::string(name) + "\"");
  const float keys = KeyTarget(i);
  const float stick = Stick(i);
  return std::abs(stick) > std::abs(keys) ? stick : keys;
}

void InputModule::SetVirtualAxis(std::string_view name, float value) {
  // clamp would let NaN through, so a value that is not finite is stored as 0. That 0 still
  // overrides the devices.
  const float v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  auto it = virtualAxes_.find(name);
  if (it == virtualAxes_.end()) virtualAxes_.emplace(std::string(name), v);
  else it->second = v;
}

// Clearing a name that was never set does nothing.
void InputModule::ClearVirtualAxis(std::string_view name) {
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) virtualAxes_.erase(it);
}

}  // namespace engine
