#pragma once
// Position, rotation and scale in a parent-child hierarchy (left-handed, y up, +z forward).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  // Null for a root.
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range for a bad index; a negative one turns into a huge unsigned value and
  // is refused too.
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  Transform& root();
  bool IsChildOf(const Transform& other) const;
  Transform* Find(std::string_view childName) const;

  // With keepWorldPosition false the local values stay as they are, so the object moves along with
  // its new parent.
  void SetParent(Transform* newParent, bool keepWorldPosition = true);

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& v);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& v);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const;
  void SetPosition(const Vec3& v);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  void Translate(const Vec3& delta);  // world space
  void Rotate(const Vec3& eulerDegrees);  // local space
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::Up);

  // Kept from the last call until this transform, an ancestor or the hierarchy changes.
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;

  // Bumped whenever this transform or any ancestor changes; the physics and render
  // bridges compare it to notice moves made by code.
  std::uint64_t Version() const {
    // The maximum works because the numbers come from one shared counter: if this holds 9 and its
    // parent is changed next, the parent gets at least 10 and the result rises. Separate counters
    // could hide the parent's change below the 9.
    std::uint64_t v = version_;
    for (const Transform* t = parent_; t; t = t->parent_) v = v < t->version_ ? t->version_ : v;
    return v;
  }

 private:
  friend class GameObject;
  friend class World;
  void Touch();
  void DetachFromParent();
  // A parent link set or cut other than by SetParent: every kept world matrix is stale.
  static void LinksChanged();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 1;
  // The world matrix as last worked out, for the Version() and parent links it was worked out at.
  mutable Mat4 world_{1};
  mutable std::uint64_t worldVersion_ = 0, worldLinks_ = 0;
};

}  // namespace engine
