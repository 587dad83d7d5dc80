/*
 * Answers whether a template's root carries a given component type, and reports a bad field found
 * while the scene runs.
 */
#include "engine/core/FieldChecks.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine::detail {

const ComponentType* FindType(const ReadContext& c, const std::string& name) {
  return c.registry ? c.registry->Find(name) : nullptr;
}

// Needs a non-null c.registry, which holds when wanted came from FindType with the same context.
bool PrefabRootHas(const Prefab& prefab, const ComponentType& wanted, ReadContext& c) {
  // A root that instantiates another template: follow the chain (a cycle fails its own load).
  const Json* root = prefab.document.get();
  // Keeps the current inner template alive, since root points into its document.
  std::shared_ptr<Prefab> next;
  // The limit of 64 templates ends a walk that would otherwise circle; reaching it answers false.
  for (int step = 0; root && root->is_object() && step < 64; ++step) {
    if (auto components = root->find("components"); components != root->end() && components->is_array())
      for (const Json& entry : *components)
        if (entry.is_object() && entry.contains("type") && entry["type"].is_string())
          if (const ComponentType* type = c.registry->Find(entry["type"].get<std::string>()); type && type->IsA(wanted))
            return true;
    const auto inner = root->find("prefab");
    if (inner == root->end() || !inner->is_string() || !c.resources) return false;
    next = c.resources->TryLoad<Prefab>(inner->get<std::string>());
    root = next ? next->document.get() : nullptr;
  }
  return false;
}

}  // namespace engine::detail

namespace engine {

// The component must already be on an object, as that object's name goes into the error. Type Door
// and field SlideSpeed give Door.SlideSpeed; an unregistered type leaves the bare field.
void FailField(const Component& component, const std::string& field, const std::string& problem) {
  const std::string& type = component.TypeName();
  throw ContentError(component.sourceFile(), component.gameObject().name(), type.empty() ? field : type + "." + field,
                     problem);
}

}  // namespace engine
