/*
 * Builds an object around its one Transform and keeps its links, active state and layer. While the
 * object has no world, changes are applied here directly; once world_ is set, activation changes
 * and added components are passed on to the world.
 */
#include "engine/core/GameObject.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->transform_ = t.get();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

namespace {
std::atomic<std::uint64_t> g_layerChanges{0};
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0 to 31");
  // Counts real changes only, for all objects together, so a reader can compare LayerChanges()
  // with an earlier value to see whether a layer was changed since.
  if (layer != layer_) ++g_layerChanges;
  layer_ = layer;
}

std::uint64_t GameObject::LayerChanges() { return g_layerChanges.load(std::memory_order_relaxed); }

// Read from the root of the hierarchy, so a child's own sceneIndex_ is not consulted.
int GameObject::sceneIndex() const {
  const Transform* t = transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().sceneIndex_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (world_) {
    world_->OnActivationChanged(*this);
  } else {
    RefreshActiveInHierarchy();
  }
}

// Works from parent to children, as each child reads its parent's stored flag: an object switched
// on under an inactive parent stays inactive in the hierarchy.
void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_->parent();
  activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  for (Transform* c : transform_->children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  if (world_ || child->world_) throw std::logic_error("AdoptChild is for objects not yet in a world");
  child->transform_->parent_ = transform_;
  Transform::LinksChanged();
  transform_->children_.push_back(child->transform_);
  child->RefreshActiveInHierarchy();
  ownedChildren_.push_back(std::move(child));
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  Attach(std::move(component));
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  if (dynamic_cast<Transform*>(component.get())) throw std::logic_error("an object has exactly one Transform");
  component->gameObject_ = this;
  component->transform_ = transform_;
  // A type already set is kept; with no engine running, type_ stays null.
  if (!component->type_)
    if (Engine* e = Engine::TryCurrent()) e->registry().Stamp(*component);
  Component& ref = *component;
  components_.push_back(std::move(component));
  // Comes last, so the world is told of a component that is already linked and owned.
  if (world_) world_->OnComponentAdded(ref);
}

}  // namespace engine
