/*
 * Owns the game objects and carries their components through creation, frame and teardown hooks.
 * Objects enter through Adopt or AdoptAll, which register them and let Propagate switch on what is
 * active; later activation, enabling and parent changes end in the same EnableComponent and
 * DisableComponent pair. Enabling a behaviour queues its Start, and the frame passes skip it until
 * RunPendingStarts has run. Destroy only queues; FlushDestroys runs the final hooks, frees memory
 * and closes gaps in the frame list. Exceptions from hooks are caught and reported so the
 * remaining components still run.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <new>

#include <fmt/format.h>

#include "engine/core/Behaviour.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_hierarchyChanges{1};

// The frame hooks of a behaviour's registered type; all of them for a type not registered.
std::uint8_t FrameHooksOfType(const Behaviour& b) {
  return b.Type() ? b.Type()->frameHooks : static_cast<std::uint8_t>(kAllFrameHooks);
}

// Runs one hook; an error in one behaviour must not stop the frame.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    World::ReportHookError(c, hook, e);
  }
}

// Lists an object before its descendants. Callers collect the whole tree first, so later changes
// to the links do not disturb their loops.
void CollectPreOrder(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.transform().children()) CollectPreOrder(c->gameObject(), out);
}
}  // namespace

World::World() = default;
World::~World() { Clear(); }

void World::ReportHookError(const Component& c, const char* hook, const std::exception& e) {
  // Broken content is the file's fault, not the routine's that came upon it; anything else
  // says where it happened: the scene file the object was loaded from, when there is one.
  const auto* content = dynamic_cast<const ContentError*>(&e);
  std::string line;
  if (content && !content->file().empty()) {
    line = e.what();
  } else {
    std::string where;
    if (Engine* engine = Engine::TryCurrent(); engine && engine->scenesIfAny()) {
      const SceneManager& scenes = *engine->scenesIfAny();
      const int index = c.gameObject().sceneIndex();
      // An index outside the build list, such as the -1 set by DontDestroyOnLoad, leaves the
      // message without a scene prefix.
      if (index >= 0 && index < scenes.sceneCountInBuildSettings()) where = scenes.PathOf(index) + ": ";
    }
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    line = fmt::format("{}error in {}.{} on \"{}\": {}", where, c.TypeName().empty() ? "component" : c.TypeName(), hook,
                       c.gameObject().name(), outOfMemory ? "out of memory" : e.what());
  }
  World* world = c.gameObject().world_;
  if (!world) {
    std::fprintf(stderr, "%s\n", line.c_str());
  } else if (!world->hookError_) {
    world->hookError_ = line;  // the later ones follow from it, mostly
  }
}

void World::Register(GameObject& object) {
  ComponentsChanged();
  object.world_ = this;
  object.registered_ = true;
  for (auto& c : object.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      AddToFrameList(*b);
    }
  // Ownership moves from the parent into the world.
  for (auto& child : object.ownedChildren_) {
    // The reference is taken before the move empties the pointer. The object itself stays at its
    // address even when objects_ grows.
    GameObject& ref = *child;
    objects_.push_back(std::move(child));
    Register(ref);
  }
  object.ownedChildren_.clear();
}

GameObject& World::Adopt(std::unique_ptr<GameObject> root, Transform* parent) {
  GameObject& ref = *root;
  // Scene membership is read from roots when a scene is unloaded, so only the root is stamped
  // here.
  ref.sceneIndex_ = activeSceneIndex_;
  objects_.push_back(std::move(root));
  Register(ref);
  if (parent) {
    // The link is set by hand because SetParent would call back into the world and could run hooks
    // before the tree is ready. LinksChanged then makes up for the missing Touch.
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
    Transform::LinksChanged();
  } else {
    roots_.push_back(ref.transform_);
  }
  // Everything starts inactive so the pass below runs the creation hooks of what is active.
  std::vector<GameObject*> all;
  CollectPreOrder(ref, all);
  for (GameObject* go : all) go->activeInHierarchy_ = false;
  Propagate(ref, !parent || parent->gameObject().activeInHierarchy());
  return ref;
}

void World::AdoptAll(std::vector<std::unique_ptr<GameObject>> roots, int sceneIndex) {
  std::vector<GameObject*> adopted;
  for (auto& root : roots) {
    GameObject& ref = *root;
    ref.sceneIndex_ = sceneIndex;
    objects_.push_back(std::move(root));
    Register(ref);
    roots_.push_back(ref.transform_);
    std::vector<GameObject*> all;
    CollectPreOrder(ref, all);
    for (GameObject* go : all) go->activeInHierarchy_ = false;
    adopted.push_back(&ref);
  }
  // Every object exists before the first creation hook runs.
  for (GameObject* go : adopted)
    if (go->IsAlive()) Propagate(*go, true);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

// Hooks run only where the effective state flips. An object whose own flag is on under an inactive
// parent computes false; if it was false already, nothing runs on it, but its children are still
// visited.
void World::Propagate(GameObject& object, bool parentActive) {
  const bool now = parentActive && object.activeSelf_;
  const bool was = object.activeInHierarchy_;
  object.activeInHierarchy_ = now;
  if (was != now) {
    // Components added by a hook lie beyond this count and are enabled by OnComponentAdded
    // instead. The second bound covers a list that shrank meanwhile.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      if (object.activeInHierarchy_ != now) break;  // a hook switched it back
      if (now) {
        EnableComponent(c);
      } else {
        DisableComponent(c, true);
      }
    }
  }
  // Iterates over a copy because hooks may reparent children, and the parent check skips those
  // that moved away. The object's current state is passed on, not now, since a hook may have
  // changed it.
  const std::vector<Transform*> children = object.transform_->children();
  for (Transform* child : children)
    if (child->parent() == object.transform_) Propagate(child->gameObject(), object.activeInHierarchy_);
}

void World::EnableComponent(Component& c) {
  // Awake runs once, the first time the object is active, even if the component itself is
  // disabled.
  if (!c.awoken_) {
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Checked after Awake, which may have deactivated the object or disabled the component.
  // enabledNotified_ pairs each OnEnable with one OnDisable, and is set before the hook so that a
  // nested call does not repeat it.
  if (!c.gameObject().activeInHierarchy_ || c.enabledNotified_ || !c.IsEnabled()) return;
  c.enabledNotified_ = true;
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_) QueueStart(*b);
}

// Deactivation and destruction drop the behaviour's routines and delayed calls; merely disabling
// it passes false and keeps them.
void World::DisableComponent(Component& c, bool dropRoutines) {
  if (c.enabledNotified_) {
    c.enabledNotified_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (dropRoutines)
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
      ++b->epoch_;
      scheduler_.DropHost(*b);
    }
}

void World::QueueStart(Behaviour& b) {
  if (b.startQueued_) return;
  b.startQueued_ = true;
  startQueue_.push_back(&b);
}

std::uint64_t World::HierarchyChanges() { return g_hierarchyChanges.load(std::memory_order_relaxed); }
void World::HierarchyChanged() { g_hierarchyChanges.fetch_add(1, std::memory_order_relaxed); }

void World::OnActivationChanged(GameObject& object) {
  HierarchyChanged();
  const Transform* p = object.transform_->parent();
  Propagate(object, !p || p->gameObject().activeInHierarchy());
}

void World::OnEnabledChanged(Behaviour& behaviour) {
  HierarchyChanged();
  // On an inactive object the flag change has no immediate effect; Propagate reads it when the
  // object becomes active.
  if (!behaviour.gameObject().activeInHierarchy_) return;
  if (behaviour.enabled()) {
    EnableComponent(behaviour);
  } else {
    DisableComponent(behaviour, false);
  }
}

void World::OnParentChanged(Transform& transform, Transform* oldParent) {
  GameObject& go = transform.gameObject();
  const bool isRoot = transform.parent() == nullptr;
  const bool wasRoot = oldParent == nullptr;
  if (isRoot && !wasRoot) {
    // A child that becomes a root takes its old parent's scene index, so it is still unloaded with
    // that scene.
    go.sceneIndex_ = oldParent->gameObject().sceneIndex();
    roots_.push_back(&transform);
  } else if (!isRoot && wasRoot) {
    std::erase(roots_, &transform);
  }
  // The new parent may be active where the old one was not, or the reverse, so the subtree is
  // evaluated again.
  OnActivationChanged(go);
}

void World::OnComponentAdded(Component& component) {
  ComponentsChanged();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    AddToFrameList(*b);
  }
  if (component.gameObject().activeInHierarchy_) EnableComponent(component);
}

void World::RunPendingStarts() {
  while (!startQueue_.empty()) {
    std::vector<Behaviour*> batch;
    // Swapping the queue out lets a Start enable further behaviours without disturbing this loop;
    // the outer loop runs those too before returning.
    batch.swap(startQueue_);
    for (Behaviour* b : batch) {
      // Teardown blanks queue entries instead of erasing them.
      if (!b) continue;
      b->startQueued_ = false;
      // A behaviour disabled before its turn is skipped with its queued flag cleared, so enabling
      // it later queues it again.
      if (b->started_ || !b->enabledNotified_) continue;
      b->started_ = true;
      Guarded(*b, "Start", [&] { b->Start(); });
    }
  }
}

void World::AddToFrameList(Behaviour& b) {
  b.updateIndex_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(&b);
  AddHookSlots(behaviours_.size() - 1);
}

void World::AddHookSlots(std::size_t slot) {
  const std::uint8_t hooks = FrameHooksOfType(*behaviours_[slot]);
  // Each set bit selects a list: hooks of binary 101 put the slot in lists 0 and 2. Slots are
  // added in rising order, which ForEachStarted relies on to stop early.
  for (std::size_t k = 0; k < kFrameHookKinds; ++k)
    if (hooks & (1u << k)) hookSlots_[k].push_back(static_cast<std::uint32_t>(slot));
}

void World::RemoveFromFrameList(Behaviour& b) {
  if (b.updateIndex_ < 0) return;
  const auto i = static_cast<std::size_t>(b.updateIndex_);
  // The slot is blanked, not erased, so the indices held by other behaviours and hook lists stay
  // valid until compaction.
  behaviours_[i] = nullptr;
}

// Closes gaps while keeping the order: A, null, B becomes A, B, and B's index drops from 2 to 1.
// The hook lists hold slot numbers, so they must be rebuilt as well.
void World::CompactFrameList() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i]) continue;
    behaviours_[kept] = behaviours_[i];
    behaviours_[kept]->updateIndex_ = static_cast<int>(kept);
    ++kept;
  }
  behaviours_.resize(kept);
  for (auto& slots : hookSlots_) slots.clear();
  for (std::size_t i = 0; i < kept; ++i) AddHookSlots(i);
}

template <class F>
void World::ForEachStarted(std::uint8_t which, F&& hook, const char* name) {
  // The slots of the behaviours with that hook, in frame-list order; those that join during
  // the pass wait for the next one.
  const std::vector<std::uint32_t>& slots = hookSlots_[std::countr_zero(which)];
  const std::size_t count = behaviours_.size();
  for (std::size_t j = 0; j < slots.size(); ++j) {
    const std::size_t i = slots[j];
    // Slots rise, so the first one past the starting count means that all later ones are newcomers
    // too.
    if (i >= count || i >= behaviours_.size()) break;
    Behaviour* b = behaviours_[i];
    if (!b) continue;  // left the list during this frame
    // No frame hook runs before Start or while the behaviour is disabled.
    if (!b->started_ || !b->enabledNotified_) continue;
    try {
      hook(*b);
    } catch (const std::exception& e) {
      ReportHookError(*b, name, e);
    }
  }
}

void World::FixedUpdate() {
  ForEachStarted(kFixedUpdateHook, [](Behaviour& b) { b.FixedUpdate(); }, "FixedUpdate");
}
void World::Update() {
  ForEachStarted(kUpdateHook, [](Behaviour& b) { b.Update(); }, "Update");
}
void World::LateUpdate() {
  ForEachStarted(kLateUpdateHook, [](Behaviour& b) { b.LateUpdate(); }, "LateUpdate");
}
void World::RunScheduler(double scaledTime, double realTime) { scheduler_.Tick(scaledTime, realTime); }

void World::Destroy(GameObject& object) {
  if (object.destroying_ || !object.IsAlive()) return;
  // The flag prevents a second queue entry and hides the object from the name and tag searches at
  // once, although its hooks still run until the flush.
  object.destroying_ = true;
  pendingDestroy_.push_back(&object);
}

void World::Destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) throw std::logic_error("a Transform goes with its object");
  pendingComponentDestroy_.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the root, so the whole tree the object belongs to survives, not just the
  // object.
  object.transform_->root().gameObject().sceneIndex_ = -1;
}

// Runs in phases over the whole tree: every component is disabled before the first OnDestroy, and
// marking dead comes last. Memory is not freed here; callers must erase the dead objects from
// objects_.
void World::TearDown(GameObject& object) {
  std::vector<GameObject*> all;
  CollectPreOrder(object, all);
  for (GameObject* go : all) {
    go->destroying_ = true;
    for (auto& c : go->components_) DisableComponent(*c, true);
  }
  for (GameObject* go : all)
    for (auto& c : go->components_)
      if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  // Detaching waits until the hooks are done, so they still see the object in its place in the
  // hierarchy.
  object.transform_->DetachFromParent();
  std::erase(roots_, object.transform_);
  for (GameObject* go : all) {
    for (auto& c : go->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        RemoveFromFrameList(*b);
        if (b->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), b, static_cast<Behaviour*>(nullptr));
        frameListDirty_ = true;
      }
      c->MarkDestroyed();
    }
    go->MarkDestroyed();
  }
}

void World::DestroyImmediate(GameObject& object) {
  if (!object.IsAlive()) return;
  TearDown(object);
  // Dead descendants are separate entries in objects_, so the whole list is swept. Blanked frame
  // slots stay until FlushDestroys or UnloadScene compacts them.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
  ComponentsChanged();
}

void World::FlushDestroys() {
  bool removed = false;
  // Teardown hooks may queue more destruction, so this repeats until both lists are empty.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Component*> components;
    components.swap(pendingComponentDestroy_);
    for (Component* c : components) {
      if (!c->IsAlive()) continue;
      // The owner is fetched now because the component is freed by the erase below.
      GameObject& go = c->gameObject();
      DisableComponent(*c, true);
      if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        RemoveFromFrameList(*b);
        if (b->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), b, static_cast<Behaviour*>(nullptr));
        frameListDirty_ = true;
      }
      c->MarkDestroyed();
      std::erase_if(go.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      ComponentsChanged();
    }
    std::vector<GameObject*> objects;
    objects.swap(pendingDestroy_);
    for (GameObject* go : objects) {
      // When a parent and its child are both queued, tearing down the parent also kills the child.
      // Objects are freed only after the loop, so this check can still read it.
      if (!go->IsAlive()) continue;
      TearDown(*go);
      removed = true;
    }
  }
  if (removed) {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
    ComponentsChanged();
  }
  if (frameListDirty_) {
    CompactFrameList();
    frameListDirty_ = false;
  }
}

void World::UnloadScene(int sceneIndex) {
  // Works from a separate list because TearDown removes entries from roots_. Children go with
  // their root, whatever index they carry themselves.
  for (GameObject* go : RootObjectsOfScene(sceneIndex))
    if (go->IsAlive()) TearDown(*go);
  // The pending lists point into the torn-down objects: prune them before the objects are freed.
  std::erase_if(pendingDestroy_, [](GameObject* go) { return !go->IsAlive(); });
  std::erase_if(pendingComponentDestroy_, [](Component* c) { return !c->IsAlive(); });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
  ComponentsChanged();
  if (frameListDirty_) {
    CompactFrameList();
    frameListDirty_ = false;
  }
}

void World::Clear() {
  // Copied because each TearDown erases from roots_.
  std::vector<Transform*> roots = roots_;
  for (Transform* t : roots)
    if (t->IsAlive()) TearDown(t->gameObject());
  // Objects are freed only after every root is torn down, so hooks can still reach objects in
  // other trees. The lists of raw pointers are emptied next.
  objects_.clear();
  ComponentsChanged();
  roots_.clear();
  behaviours_.clear();
  for (auto& slots : hookSlots_) slots.clear();
  startQueue_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  scheduler_.Clear();
}

std::vector<GameObject*> World::RootObjectsOfScene(int sceneIndex) const {
  std::vector<GameObject*> out;
  for (Transform* t : roots_)
    if (t->gameObject().sceneIndex_ == sceneIndex) out.push_back(&t->gameObject());
  return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // Searches in registration order and returns the first match, skipping inactive objects and
  // those awaiting destruction.
  for (auto& go : objects_)
    if (go->activeInHierarchy() && !go->destroying_ && go->tag() == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go->activeInHierarchy() && !go->destroying_ && go->tag() == tag) out.push_back(go.get());
  return out;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& go : objects_)
    if (go->activeInHierarchy() && !go->destroying_ && go->name() == name) return go.get();
  return nullptr;
}

}  // namespace engine
