/*
 * Keeps only local position, rotation and scale, and works out world values by walking up the
 * parent chain. World-space setters go the other way, converting through the parent before
 * storing. Each stored change stamps a new version, and localToWorldMatrix reuses its kept matrix
 * while the versions along the chain and the link counter stand still.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// One counter serves every transform, so a newer change anywhere has the higher number and the
// maximum along a chain reveals it. With a child at 5 under a parent at 8 the version is 8;
// touching the child makes it at least 9.
std::atomic<std::uint64_t> g_versionCounter{1};
// Bumped whenever a parent link changes without a Touch of the child.
std::atomic<std::uint64_t> g_linkChanges{1};
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform itself, so it counts as its own child. SetParent relies on
  // that to refuse self-parenting.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == childName) return c;
  return nullptr;
}

void Transform::Touch() { version_ = ++g_versionCounter; }

void Transform::LinksChanged() { ++g_linkChanges; }

// Local values stay as they are and no version is stamped; only the link counter tells kept
// matrices that the chain changed.
void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
  LinksChanged();
}

void Transform::SetParent(Transform* newParent, bool keepWorldPosition) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) throw std::invalid_argument("a transform cannot be parented to its own child");
  // The world pose must be read before the link changes, since afterwards the same calls would go
  // through the new parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  Transform* oldParent = parent_;
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (keepWorldPosition) {
    if (newParent) {
      localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
      localPosition_ = newParent->InverseTransformPoint(worldPos);
      const Vec3 ps = newParent->lossyScale();
      // Dividing by the parent's scale keeps the world size: 6 under a parent of 2 is stored as 3.
      // An axis the parent flattens to 0 is stored as 0 to avoid dividing by zero.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  Touch();
  GameObject& go = gameObject();
  // Comes last because the world may run enable or disable hooks here, and those should see the
  // finished link and pose.
  if (go.world_) go.world_->OnParentChanged(*this, oldParent);
}

void Transform::SetLocalPosition(const Vec3& v) {
  localPosition_ = v;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& v) {
  localScale_ = v;
  Touch();
}
Vec3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
// Scales multiply axis by axis, without regard to rotations between the levels.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
Vec3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }

void Transform::SetPosition(const Vec3& v) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(v) : v;
  Touch();
}
void Transform::SetRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::forward() const { return rotation() * math::Forward; }
Vec3 Transform::right() const { return rotation() * math::Right; }
Vec3 Transform::up() const { return rotation() * math::Up; }

void Transform::Translate(const Vec3& delta) { SetPosition(position() + delta); }
// Multiplying on the right turns about the transform's own axes.
void Transform::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }
void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  SetRotation(math::LookRotation(worldTarget - position(), worldUp));
}

Mat4 Transform::localToWorldMatrix() const {
  // The version alone would miss a link set without a Touch: a child at 5 placed under a parent at
  // 3 still reports 5, but the link counter has moved.
  const std::uint64_t version = Version(), links = g_linkChanges.load(std::memory_order_relaxed);
  if (version == worldVersion_ && links == worldLinks_) return world_;
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldVersion_ = version;
  worldLinks_ = links;
  return world_;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  // Scale, then rotation, then offset: with scale 2, no rotation and position x = 5, a point at x
  // = 1 lands at x = 7.
  const Vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  // Undoes the ancestors first, then this level in reverse order: x = 7 less 5, divided by 2,
  // gives 1. A zero scale yields 0 on that axis.
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  return {localScale_.x != 0 ? unrotated.x / localScale_.x : 0, localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
          localScale_.z != 0 ? unrotated.z / localScale_.z : 0};
}
// Directions are only rotated, so scale and position leave them unchanged.
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

}  // namespace engine
