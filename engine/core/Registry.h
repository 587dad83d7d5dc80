#pragma once
// Every component type the scene files can name: a factory, its authored fields and the
// methods that event lists and delayed calls may call. Filled by one explicit registration
// function per module.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Component.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, ReadContext&)> read;
  bool required = false;  // a component of a file must name it
};

struct MethodInfo {
  std::string name;
  bool takesArgument = false;
  std::function<void(Component&, const Argument&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  const ComponentType* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::uint8_t frameHooks = kAllFrameHooks;  // of a behaviour type: the hooks it overrides
  std::size_t maxPerLoad = 0;                // components of this type one load may create; 0: any

  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
  bool IsA(const ComponentType& other) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  TypeBuilder& Field(std::string name, V Owner::*member) {
    type_.fields.push_back({std::move(name),
                            [member](Component& c, const Json& j, ReadContext& ctx) {
                              Codec<V>::Read(j, static_cast<T&>(c).*member, ctx);
                            },
                            false});
    return *this;
  }
  // A field whose value must pass a check (engine/core/FieldChecks.h) when its file loads.
  template <class V, class Owner, class Check>
    requires std::is_base_of_v<Owner, T> && std::invocable<const Check&, const V&, ReadContext&>
  TypeBuilder& Field(std::string name, V Owner::*member, Check check) {
    bool required = false;
    if constexpr (requires { Check::required; }) required = Check::required;
    type_.fields.push_back({std::move(name),
                            [member, check = std::move(check)](Component& c, const Json& j, ReadContext& ctx) {
                              V& value = static_cast<T&>(c).*member;
                              Codec<V>::Read(j, value, ctx);
                              check(value, ctx);
                            },
                            required});
    return *this;
  }
  // At most n components of this type in one scene load or instantiation (bodies that would
  // all touch each other take memory by the square of their number).
  TypeBuilder& LimitPerLoad(std::size_t n) {
    type_.maxPerLoad = n;
    return *this;
  }
  // A field applied through a setter.
  template <class V>
  TypeBuilder& Property(std::string name, std::function<void(T&, const V&)> set) {
    type_.fields.push_back({std::move(name), [set](Component& c, const Json& j, ReadContext& ctx) {
                              V value{};
                              Codec<V>::Read(j, value, ctx);
                              set(static_cast<T&>(c), value);
                            },
                            false});
    return *this;
  }
  template <class Owner>
    requires std::is_base_of_v<Owner, T>
  TypeBuilder& Method(std::string name, void (Owner::*method)()) {
    type_.methods.push_back({std::move(name), false, [method](Component& c, const Argument&) {
                               (static_cast<T&>(c).*method)();
                             }});
    return *this;
  }
  template <class A, class Owner>
    requires std::is_base_of_v<Owner, T>
  TypeBuilder& Method(std::string name, void (Owner::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    type_.methods.push_back({std::move(name), true, [method](Component& c, const Argument& arg) {
                               (static_cast<T&>(c).*method)(ArgumentAs<Plain>(arg));
                             }});
    return *this;
  }

 private:
  template <class A>
  static A ArgumentAs(const Argument& arg) {
    if (auto* v = std::get_if<A>(&arg.value)) return *v;
    if constexpr (std::is_arithmetic_v<A>) {
      if (auto* i = std::get_if<int>(&arg.value)) return static_cast<A>(*i);
      if (auto* f = std::get_if<float>(&arg.value)) return static_cast<A>(*f);
      if (auto* b = std::get_if<bool>(&arg.value)) return static_cast<A>(*b);
    }
    return A{};
  }
  ComponentType& type_;
};

class Registry {
 public:
  Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Registers a concrete component type; Base (already registered) lends its fields and methods.
  template <class T, class Base = void>
  TypeBuilder<T> Register(std::string name) {
    ComponentType& type = Add(std::move(name), typeid(T), BaseType<Base>());
    if constexpr (!std::is_abstract_v<T>) type.create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<Behaviour, T>) type.frameHooks = FrameHooksOf<T>();
    return TypeBuilder<T>(type);
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  template <class T>
  const ComponentType* Find() const {
    return Find(typeid(T));
  }
  // Makes a component of a registered type, stamped with its type.
  std::unique_ptr<Component> Create(const ComponentType& type) const;
  // Looks the type of a component up and stamps it (for components added in code).
  void Stamp(Component& component) const;

 private:
  template <class Base>
  const ComponentType* BaseType() const {
    if constexpr (std::is_void_v<Base>) {
      return nullptr;
    } else {
      const ComponentType* base = Find(typeid(Base));
      if (!base) throw std::logic_error("base type registered after its derived type");
      return base;
    }
  }
  ComponentType& Add(std::string name, std::type_index type, const ComponentType* base);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::map<std::string, ComponentType*, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine
