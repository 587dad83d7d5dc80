#pragma once
// Creating and destroying objects in the running game.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {

// Builds a prefab and runs its creation hooks before returning. With a parent, the given
// position and rotation are world values kept under the parent.
GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

// Takes effect at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* FindGameObject(std::string_view name);
// Root objects of the active scene, in scene order.
std::vector<GameObject*> ActiveSceneRoots();

}  // namespace engine
