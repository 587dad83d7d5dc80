#pragma once
// A simulated body. Its colliders are the ones on its object and on child objects without a
// body of their own. Forces and moves requested between steps are carried out at the next
// fixed step; drag is ours: v ← v / (1 + drag × dt) each step, Bullet's damping stays 0.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct BodyState;
class PhysicsWorld;
}  // namespace detail

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Bit flags; position freezes are world axes, rotation freezes world axes too.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);  // wakes the body
  Vec3 angularVelocity() const;     // radians per second, world axes
  void SetAngularVelocity(const Vec3& w);
  float speed() const { return glm::length(velocity()); }

  // The body's pose in the physics world (as of the last step or push).
  Vec3 position() const;
  Quat rotation() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies travel to the target during the next step, pushing what is in the way
  // and carrying what rests on them; simulated bodies parented to them travel along (they
  // take on the platform's change of velocity, so they are not moved twice). Other bodies
  // are placed at the target at the next step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld;
  std::unique_ptr<detail::BodyState> state_;
  // Requested since the last step; cleared by the step.
  Vec3 force_{0, 0, 0}, torque_{0, 0, 0};
  Vec3 impulse_{0, 0, 0}, angularImpulse_{0, 0, 0};
  Vec3 velocityChange_{0, 0, 0}, angularVelocityChange_{0, 0, 0};
  bool pushed_ = false;  // any of the six above asked for
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  // Held while the body is not in a physics world.
  Vec3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};
};

}  // namespace engine
