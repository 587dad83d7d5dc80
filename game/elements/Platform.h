#pragma once
// A kinematic platform that travels without end through its way points (world positions):
// an eased leg at MoveSpeed, a wait of WaitTime, then on to the next point, round the list
// (Cycle) or back and forth along it. Everything runs on scaled time, so it halts while the
// game is paused. Bodies that touch it ride along as its children and get their own former
// parent back when they leave. Sound entries: 0 at every leg start after the first
// (restarted after its own length), 1 once on creation, 2 at every leg end.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/elements/CollisionData.h"
#include "game/foundation/CoroutineController.h"
#include "game/foundation/EaseType.h"

namespace engine {
class Rigidbody;
}

namespace Audio {
class SoundController;
}

namespace Elements::Platform {

class Platform : public engine::Behaviour {
 public:
  float MoveSpeed = 2.0f;
  float WaitTime = 0.5f;
  bool Cycle = true;
  std::vector<engine::Vec3> MovePoints;
  Math::EaseType EaseType = Math::EaseType::Linear;
  engine::Event<> OnMoveStart;
  engine::Event<> OnMoveStop;

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  // The leg towards MovePoints[index()]; run on creation and at the end of every wait.
  void StartMoving();

  int index() const { return _index; }
  bool reverse() const { return _reverse; }
  const std::vector<CollisionData>& riders() const { return _data; }

 private:
  void OnLegComplete();
  void AdvanceIndex();
  std::vector<CollisionData>::iterator FindRider(const engine::Collision& collision);
  bool Carries(const engine::Transform& rider) const;

  int _index = 0;
  bool _reverse = false;
  Coroutine::CoroutineController::Ptr _coroutine;
  Coroutine::CoroutineController::Ptr _coroutineTimer;
  std::vector<CollisionData> _data;
  float _moveStartClipLength = 0;
  engine::Ref<Audio::SoundController> _soundController;
  engine::Ref<engine::Rigidbody> _rb;
};

}  // namespace Elements::Platform
