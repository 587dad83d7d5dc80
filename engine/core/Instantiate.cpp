/*
 * Creates, destroys and finds objects by forwarding to the current engine's world. Prefabs are
 * first built by the scene builder as a separate tree, whose ownership then passes to the world.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
  Engine& engine = Engine::Current();
  auto root = engine.scenes().builder().BuildPrefab(prefab);
  // The pose is set before Adopt, so creation hooks already see it. Without a parent, local and
  // world values are the same.
  root->transform().SetLocalPosition(position);
  root->transform().SetLocalRotation(rotation);
  if (parent) {
    // World values kept under the parent.
    const Vec3 local = parent->InverseTransformPoint(position);
    root->transform().SetLocalPosition(local);
    // World rotation is parent times local, so the parent's is undone on the left: a parent turned
    // 90 degrees about y and 120 wanted gives 30.
    root->transform().SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
  }
  return engine.world().Adopt(std::move(root), parent);
}

// Keeps the root's local pose as the builder made it, so a parent moves and turns it.
GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  Engine& engine = Engine::Current();
  auto root = engine.scenes().builder().BuildPrefab(prefab);
  return engine.world().Adopt(std::move(root), parent);
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
  return Engine::Current().world().CreateObject(std::move(name), parent);
}

void Destroy(GameObject& object) { Engine::Current().world().Destroy(object); }
void Destroy(Component& component) { Engine::Current().world().Destroy(component); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().world().DontDestroyOnLoad(object); }

GameObject* FindWithTag(std::string_view tag) { return Engine::Current().world().FindWithTag(tag); }
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().world().FindGameObjectsWithTag(tag);
}
GameObject* FindGameObject(std::string_view name) { return Engine::Current().world().Find(name); }
std::vector<GameObject*> ActiveSceneRoots() {
  World& w = Engine::Current().world();
  return w.RootObjectsOfScene(w.activeSceneIndex());
}

}  // namespace engine
