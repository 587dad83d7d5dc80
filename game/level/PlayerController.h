#pragma once
// The player's ball: a rigid body rolled by a force relative to the camera rig's heading.
// Each frame it merges the touch joysticks with the axes and eases its drag; each physics
// step it tests for ground and steers. Gems give points, "Death" kills, every collision
// plays an impact sound and shakes the camera.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Material;
class Renderer;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine

namespace Audio {
class SoundController;
}

namespace Player {

class MobileTouch;

class PlayerController : public engine::Behaviour {
 public:
  static constexpr float MAX_VELOCITY = 100;
  static constexpr float MIN_TOLERANCE = 0.05f;

  static inline engine::Ref<PlayerController> Instance;

  float MoveForce = 8;
  engine::Vec2 DragClamp{5, 0};
  float DragSmoothTime = 0.6f;
  float DragFallSmoothTime = 0.4f;
  float CameraShakeMultiplier = 0.1f;
  float MinGroundRaycastDistance = 0.1f;
  std::uint32_t GroundLayerMask = 0;

  engine::Vec2 Input{0, 0};
  // The share of MoveForce that Input pushes with: the player's sensitivity, taken with Input.
  float Push = 1;
  engine::Ref<Audio::SoundController> SoundController;
  engine::Event<> OnWin;
  engine::Event<> OnLose;
  engine::Event<std::int32_t> OnReceivePoint;
  engine::Ref<MobileTouch> MobileTouchInstance;
  bool IsDead = false;
  bool HasWon = false;
  // A win that leaves the ball rolling (the ending area): the attempt is decided, the player
  // still steers.
  bool SteersAfterWin = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Camera cuts stop steering of every kind while they run; cuts may overlap, so the stops
  // are counted and steering comes back with the last resume.
  void StopSteering();
  void ResumeSteering();
  bool steeringStopped() const { return _steeringStops > 0; }
  // The attempt's outcome has taken the ball from the player: dead, or won at a goal.
  bool outcomeStopsSteering() const { return IsDead || (HasWon && !SteersAfterWin); }

  // Replaces the materials of the ball's renderer, in order.
  void SetMaterials(std::vector<std::shared_ptr<engine::Material>> mats);

  bool isGrounded() const { return _isGrounded; }
  engine::Rigidbody& body() { return *_rb; }

 private:
  void CollectGem(engine::Collider& gem);
  // Input of this frame from the joysticks and the axes; false (and no input) while the
  // ball takes none.
  bool ReadInput();
  // What the player steers this frame: the touch sticks and the axes of keys and pad, shaped
  // by the player's curve, inversion and one-stick play.
  engine::Vec2 LiveSteering() const;
  void EaseDrag(float dt);

  float _currentDragVelocity = 0;
  bool _isGrounded = true;
  engine::Ref<engine::Rigidbody> _rb;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Renderer> _renderer;
  engine::Ref<engine::Transform> _camTr;
  bool _isMobileTouchNotNull = false;
  int _steeringStops = 0;
  std::int64_t _inputFrame = -1;  // the frame whose input Input holds
};

}  // namespace Player
