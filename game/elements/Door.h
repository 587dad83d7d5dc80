#pragma once
// A sliding door: moves its panel (DoorTransform) between ClosePos and OpenPos, local
// positions, at SlideSpeed on scaled time. OpenDoor and CloseDoor are for event lists wired in
// the scene; either one interrupts a slide under way and starts from where the panel is.
// Sound entry 0 plays on every open and on a close that follows a completed open. Signs named
// "Sign Front" and "Sign Back" below the door (world texts) read OPEN or CLOSED, the way the
// latest slide heads, so the door's state never rests on its colour or its height alone.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/foundation/CoroutineController.h"
#include "game/foundation/EaseType.h"

namespace engine {
class Transform;
}

namespace Audio {
class SoundController;
}

namespace Prefabs::Elements::Door {

class Door : public engine::Behaviour {
 public:
  static constexpr const char* OPEN_TEXT = "OPEN";
  static constexpr const char* CLOSED_TEXT = "CLOSED";

  engine::Ref<engine::Transform> DoorTransform;
  engine::Vec3 ClosePos{0, 0, 0};
  engine::Vec3 OpenPos{0, 0, 0};
  bool Open = false;
  float SlideSpeed = 2.0f;
  Math::EaseType EaseType = Math::EaseType::Linear;
  engine::Event<> OnOpen;
  engine::Event<> OnClose;

  void Awake() override;

  void OpenDoor();
  void CloseDoor();

  bool pressedCompletelyDown() const { return _pressedCompletelyDown; }

 private:
  void SlideDoor(const engine::Vec3& targetPos, bool open, std::function<void()> customOnComplete = {});
  void ShowState();

  bool _pressedCompletelyDown = false;
  Coroutine::CoroutineController::Ptr _coroutine;
  engine::Ref<Audio::SoundController> _soundController;
};

}  // namespace Prefabs::Elements::Door
