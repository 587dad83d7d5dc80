#include "game/level/PlayerController.h"

#include <algorithm>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/EasingFunction.h"
#include "game/foundation/SoundController.h"
#include "game/level/CameraController.h"
#include "game/level/CameraShake.h"
#include "game/level/ControlSettings.h"
#include "game/level/MobileTouch.h"
#include "game/level/SteeringFeed.h"

namespace Player {

namespace {

// A direction in the horizontal plane; zero when v has no horizontal part.
engine::Vec3 Flattened(engine::Vec3 v) {
  v.y = 0;
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : engine::Vec3(0);
}

}  // namespace

void PlayerController::Awake() {
  Instance = this;
  _rb = gameObject().GetComponentInChildren<engine::Rigidbody>(true);
  SoundController = gameObject().GetComponent<Audio::SoundController>();
  _collider = gameObject().GetComponent<engine::Collider>();
  _renderer = gameObject().GetComponentInChildren<engine::Renderer>(false);
}

void PlayerController::Start() {
  _camTr = Camera::CameraController::Instance->transform();
  MobileTouchInstance = MobileTouch::Instance;
  _isMobileTouchNotNull = static_cast<bool>(MobileTouchInstance);
  // After the game manager's lose handler: the dead ball drifts to a stop, no longer solid.
  // A death the game manager ignored (after a win) leaves the ball as it is.
  OnLose += [this] {
    if (!IsDead) return;
    _rb->drag = 1;
    _rb->useGravity = false;
    _collider->isTrigger = true;
  };
}

void PlayerController::StopSteering() {
  // Stops are counted, so two overlapping stops need two resumes before input returns.
  ++_steeringStops;
  Input = {0, 0};  // also for the physics steps still due in this frame
}

// A surplus resume is absorbed at 0 and cannot cancel a later stop.
void PlayerController::ResumeSteering() { _steeringStops = std::max(0, _steeringStops - 1); }

bool PlayerController::ReadInput() {
  _inputFrame = engine::Time::frameCount();
  Input = {0, 0};
  // Stopped by a cut, the drag keeps its value like after a win, so the ball rolls on as it did.
  if (outcomeStopsSteering() || steeringStopped()) return false;
  const engine::Vec2 live = LiveSteering();
  Input = SteeringFeed::Current ? SteeringFeed::Current->Steer(live) : live;
  return true;
}

// The player's control settings shape the sum here, so that what is recorded of a run does
// not depend on them.
engine::Vec2 PlayerController::LiveSteering() const {
  engine::Vec2 steering(0, 0);
  if (_isMobileTouchNotNull && MobileTouchInstance) steering += MobileTouchInstance->Steering();
  steering += engine::Vec2(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
  return ControlSettings::Current().Shape(steering);
}

void PlayerController::EaseDrag(float dt) {
  float target = DragClamp.y;
  float smoothTime = DragFallSmoothTime;
  if (_isGrounded) {
    target = DragClamp.x + (DragClamp.y - DragClamp.x) * std::min(1.0f, glm::length(Input));
    smoothTime = DragSmoothTime;
  }
  _rb->drag = engine::math::SmoothDamp(_rb->drag, target, _currentDragVelocity, smoothTime, dt, MAX_VELOCITY);
}

// Input and drag follow the physics steps, so that the ball rolls the same at any frame rate:
// the steps of a frame answer the keys of that frame, not of the one before, and the drag eases
// by the step, not by frames of whatever length. The frame's own reading is for those who
// look at Input after the steps (the camera's look offset).
void PlayerController::Update() { ReadInput(); }

void PlayerController::FixedUpdate() {
  const engine::Bounds bounds = _collider->bounds();
  const engine::Vec3 origin(bounds.center.x, bounds.min().y + MIN_TOLERANCE, bounds.center.z);
  const float length = MinGroundRaycastDistance + 0.1f * _rb->speed();
  _isGrounded = engine::Physics::Raycast(origin, engine::Vec3(0, -1, 0), length, GroundLayerMask);

  if (_inputFrame != engine::Time::frameCount()) ReadInput();
  if (outcomeStopsSteering() || steeringStopped()) Input = {0, 0};
  else EaseDrag(engine::Time::fixedDeltaTime());

  const engine::Vec3 forward = Flattened(_camTr->forward());
  const engine::Vec3 right = Flattened(_camTr->right());
  const engine::Vec3 steer = right * Input.x + forward * Input.y;
  const float steerLength = glm::length(steer);
  if (steerLength > 0) _rb->AddForce(steer / steerLength * MoveForce);
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  const float strength = 0.1f * glm::length(collision.relativeVelocity);
  // An impact speed of 10 gives a strength of 1 and a volume of 0.3; full volume needs about 33.
  SoundController->Play(SoundController->RandomSound(), std::clamp(0.3f * strength, 0.0f, 1.0f));
  Camera::CameraShake::Shake(std::min(strength * CameraShakeMultiplier, 0.3f), 0.3f);
  if (collision.gameObject && collision.gameObject->CompareTag("Death")) OnLose.Invoke();
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("Gem")) {
    CollectGem(other);
  } else if (other.gameObject().CompareTag("Death")) {
    OnLose.Invoke();
  }
}

void PlayerController::CollectGem(engine::Collider& gem) {
  OnReceivePoint.Invoke(1);
  // Switched off at once, so the shrinking gem cannot be collected a second time.
  gem.SetEnabled(false);
  engine::Ref<engine::GameObject> gemObject = gem.gameObject();
  const engine::Vec3 s0 = gem.transform().localScale();
  const auto& ease = Math::EasingFunction::FunctionMap().at(Math::EaseType::ExponentialOut);
  // The rate of 10/3 makes the shrink last 0.3 seconds. The gem is held by a checked reference, as
  // it may be destroyed meanwhile.
  Coroutine::CoroutineExtension::CreateCoroutine(
      *this, 10.0f / 3.0f,
      [gemObject, s0, ease](float t) {
        if (gemObject) gemObject->transform().SetLocalScale(s0 + (engine::Vec3(0) - s0) * ease(t));
      },
      [gemObject] {
        if (gemObject) gemObject->SetActive(false);
      });
}

void PlayerController::SetMaterials(std::vector<std::shared_ptr<engine::Material>> mats) {
  _renderer->SetMaterials(std::move(mats));
}

}  // namespace Player
