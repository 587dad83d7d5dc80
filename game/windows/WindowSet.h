#pragma once
// What the menu's and the in-game controllers share: a table of their windows (the window, its
// back action, the side it enters from, its back sound), the start every window set makes, the
// press feedback of its buttons, its sounds, the back key routed to the current window, and the
// one guard that keeps the back key away while a scene loads. Each controller derives from it
// and keeps only what differs.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/foundation/SoundController.h"
#include "game/gui/GUIBase.h"

namespace GUI {

class WindowSet : public engine::Behaviour {
 public:
  engine::Ref<Audio::SoundController> SoundController;
  engine::AnimationCurve PressAnimationCurve;
  float PressAnimationDuration = 0.2f;

  // Plays one entry of the sound list, cutting off what the set was playing.
  void PlaySound(int index);
  // Plays one entry over what the set is playing, so that a click does not cut off the sound
  // its own button started.
  void PlaySoundOver(int index);
  // Pops a transform's local scale along the press curve, times `factor`, over
  // PressAnimationDuration of real time.
  void Pop(engine::Transform& target, float factor);

  // While the loading cover comes in and the scene loads, the windows take no back key; once the
  // scene runs, also under the cover sliding out, the back key acts as in play.
  static bool SceneLoading();

 protected:
  // One row of the table, in the order of the controller's window enumeration.
  struct Entry {
    GUIBase* Window = nullptr;  // none for a window without a record of its own (a dialog)
    std::function<void()> Back;  // what the back key does while it is the current window
    engine::Vec2 EntrySide{0, 0};  // where it comes in from when the first window opens it
    int BackSound = 0;
  };

  // The start of every set: each window's canvas object active, only the first window's canvas
  // enabled, the loading cover's canvas object active, the sound list found, then every window
  // initialised, in table order.
  void StartWindows();
  // Every button below the set, those the windows created included, pulses and plays the press
  // sound after its own listener; but the buttons whose name begins with `skipPrefix` (when not
  // empty). `over`: the click plays over what plays instead of cutting it off.
  void AddPressFeedback(int pressSound, std::string_view skipPrefix, bool over);
  // The back key (or `alsoPressed`) runs the back action of window `current`, then plays its
  // back sound; not while a scene loads.
  void RouteBack(std::size_t current, bool alsoPressed = false);

  std::vector<Entry> _windows;
};

}  // namespace GUI
