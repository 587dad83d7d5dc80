#pragma once
// A part of a GameObject. The engine calls the creation hooks; Behaviour adds the rest.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct ComponentType;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }
  const ComponentType* Type() const { return type_; }
  // The registered type name, or "" for a type that is not registered.
  const std::string& TypeName() const;
  // The content file that last set this component's fields ("" for one made in code).
  const std::string& sourceFile() const;
  void SetSourceFile(const std::string& file);

  // Enabled flag: always true for plain components; Behaviour makes it switchable.
  virtual bool IsEnabled() const { return true; }
  bool IsActiveAndEnabled() const;

  // Creation and teardown hooks, run by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Bits that a module works out once from the component's dynamic type and keeps here, so
  // walks that ask every frame skip the work (the UI's part kinds); 0 until then.
  std::uint32_t typeBits() const { return typeBits_; }
  void SetTypeBits(std::uint32_t bits) const { typeBits_ = bits; }

 private:
  friend class GameObject;
  friend class World;
  friend class Registry;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept here for the walks that ask every step
  const ComponentType* type_ = nullptr;
  const std::string* sourceFile_ = nullptr;  // interned: one copy per file name
  bool awoken_ = false;
  bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not
  mutable std::uint32_t typeBits_ = 0;
};

}  // namespace engine
