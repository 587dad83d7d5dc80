#pragma once
// A pressure button: a cap that sinks while anything rests on it and rises again once the
// last object has left. Reaching the bottom fires OnPushedEvent, then OnPushed (its sound,
// entry 0); the last object leaving fires OnReleasedEvent at once. The cap moves on scaled
// time and only its local height changes: it sits at local x = z = 0 under its parent.
// Scene files call it "PressureButton", apart from the UI's button.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "game/foundation/CoroutineController.h"
#include "game/foundation/EaseType.h"

namespace Audio {
class SoundController;
}

namespace Prefabs::Elements::Button {

class Button : public engine::Behaviour {
 public:
  float DefaultPosY = 0;
  float PressedPosY = -0.35f;
  float PushSpeed = 0.2f;
  Math::EaseType EaseType = Math::EaseType::Linear;
  engine::EventList<> OnPushedEvent;
  engine::EventList<> OnReleasedEvent;
  engine::Event<> OnPushed;

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  bool pushingDown() const { return _pushingDown; }
  int contacts() const { return static_cast<int>(_collisions.size()); }

 private:
  // Moves the cap to local height targetPosY on scaled time, then runs onComplete.
  void MoveButton(float targetPosY, std::function<void()> onComplete = {});
  void SetHeight(float y);

  std::vector<engine::Collision> _collisions;
  bool _pushingDown = false;
  Coroutine::CoroutineController::Ptr _coroutine;
  engine::Ref<Audio::SoundController> _soundController;
};

}  // namespace Prefabs::Elements::Button
