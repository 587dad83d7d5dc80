#pragma once
// Checks an authored field must pass when its file loads, so that a value the code cannot
// use (a null template, a frozen speed, a grid no machine can build) fails the load naming
// the file, the object and the field instead of failing later or never.
//   r.Register<Door>("Door").Field("SlideSpeed", &Door::SlideSpeed, engine::check::Positive());

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/ReadContext.h"

namespace engine {

struct ComponentType;
class Component;

namespace detail {
// Whether the root object of a template carries a component of that type (directly or
// through the template it instantiates).
bool PrefabRootHas(const Prefab& prefab, const ComponentType& wanted, ReadContext& c);
const ComponentType* FindType(const ReadContext& c, const std::string& name);
}  // namespace detail

// Refuses the value of a component's field found wrong once the scene runs: the line names
// the file that set it, the object and Type.Field, as the checks at load do.
[[noreturn]] void FailField(const Component& component, const std::string& field, const std::string& problem);

namespace check {

// The side of a picture drawn at run time (a render target), in pixels.
inline constexpr std::int64_t kMaxPictureSide = 4096;

// An asset (template, clip, …) that must be named: null, or a list with a null entry, is
// refused; a component that leaves the field out is refused too.
struct Required {
  static constexpr bool required = true;
  template <class T>
  void operator()(const std::shared_ptr<T>& v, ReadContext& c) const {
    if (!v) c.Fail("null: this needs an asset");
  }
  template <class T>
  void operator()(const std::vector<std::shared_ptr<T>>& v, ReadContext& c) const {
    if (v.empty()) c.Fail("an empty list: this needs at least one asset");
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!v[i]) {
        c.field += "[" + std::to_string(i) + "]";
        c.Fail("null: this needs an asset");
      }
  }
};

// A required template whose root object must carry a component of the named type.
struct TemplateWith {
  static constexpr bool required = true;
  std::string component;
  void operator()(const std::shared_ptr<Prefab>& v, ReadContext& c) const {
    Required{}(v, c);
    const ComponentType* wanted = detail::FindType(c, component);
    if (wanted && !detail::PrefabRootHas(*v, *wanted, c))
      c.Fail(v->path + " is not a template of the right kind: its root has no " + component);
  }
};

// A speed or rate: above zero (zero or less would freeze what it drives).
struct Positive {
  void operator()(float v, ReadContext& c) const {
    if (!(v > 0)) c.Fail(Json(v).dump() + " is not above 0");
  }
};

// A whole number, or each one of a pair, within [lo, hi].
struct Between {
  std::int64_t lo, hi;
  void operator()(std::int64_t v, ReadContext& c) const {
    if (v < lo || v > hi) c.Fail(std::to_string(v) + " is outside " + std::to_string(lo) + " … " + std::to_string(hi));
  }
  void operator()(const glm::ivec2& v, ReadContext& c) const {
    (*this)(v.x, c);
    (*this)(v.y, c);
  }
};

}  // namespace check
}  // namespace engine
