/*
 * Stores one descriptor per component type and finds it by name or by C++ type. Lookups on a
 * descriptor climb the base chain, so a derived type inherits fields and methods without copying
 * them. Components receive a pointer to their descriptor from Create or Stamp, so the registry
 * must outlive their use of it.
 */
#include "engine/core/Registry.h"

#include <stdexcept>

namespace engine {

// The most derived type is searched first, so its field hides a base field of the same name.
const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == methodName) return &m;
  return nullptr;
}

bool ComponentType::IsA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

Registry::Registry() = default;

ComponentType& Registry::Add(std::string name, std::type_index type, const ComponentType* base) {
  if (byName_.count(name) || byType_.count(type)) throw std::logic_error("component type registered twice: " + name);
  auto t = std::make_unique<ComponentType>();
  t->name = std::move(name);
  t->type = type;
  t->base = base;
  ComponentType& ref = *t;
  // The key comes from ref.name because name has been moved from. The descriptor sits on the heap,
  // so this pointer stays valid as types_ grows.
  byName_[ref.name] = &ref;
  byType_[type] = &ref;
  types_.push_back(std::move(t));
  return ref;
}

const ComponentType* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::Create(const ComponentType& type) const {
  if (!type.create) throw std::logic_error("component type " + type.name + " cannot be created");
  std::unique_ptr<Component> c = type.create();
  c->type_ = &type;
  return c;
}

void Registry::Stamp(Component& component) const {
  // The match is on the exact type: a component whose class is not registered keeps its type_
  // unchanged, even if its base is registered.
  if (const ComponentType* t = Find(typeid(component))) component.type_ = t;
}

}  // namespace engine
