/*
 * Maps each kind of field to a reader chosen at compile time by the field's type. A record lists
 * its members through Describe, and its reader matches JSON keys against that list and hands each
 * value to the member's own Codec, so nested types recurse. ReadContext travels along, carrying
 * the path of the current field for messages, the registry, the resources and the list of deferred
 * lookups. References and event calls are complete only after that list has run, so the objects
 * being filled must stay at the same address until then.
 */
#pragma once
// How authored field values are read from scene JSON, one specialisation per kind of value.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Resources.h"

namespace engine {

// Left undefined on purpose of use: a field type that matches no specialisation below does not
// compile.
template <class T>
struct Codec;

// Names for an enum's values, so scene files can spell them: specialise with a static
// `names` array indexed by value.
template <class E>
struct EnumNames {
  // While this is false, an enum is read from whole numbers only and a string is refused.
  static constexpr bool defined = false;
};

// A plain record read field by field: the type declares
//   static void Describe(engine::RecordFields<T>& f) { f.Field("Clip", &T::Clip); ... }
template <class R>
class RecordFields {
 public:
  // The lambda hides the member's type V, so fields of different types fit in one list.
  template <class V>
  RecordFields& Field(std::string name, V R::*member) {
    entries_.push_back({std::move(name),
                        [member](R& r, const Json& j, ReadContext& c) { Codec<V>::Read(j, r.*member, c); },
                        false});
    return *this;
  }
  // A field whose value must pass a check (engine/core/FieldChecks.h).
  template <class V, class Check>
    requires std::invocable<const Check&, const V&, ReadContext&>
  RecordFields& Field(std::string name, V R::*member, Check check) {
    bool required = false;
    // A check type may declare a static `required`; without one the field is optional.
    if constexpr (requires { Check::required; }) required = Check::required;
    entries_.push_back({std::move(name),
                        [member, check = std::move(check)](R& r, const Json& j, ReadContext& c) {
                          Codec<V>::Read(j, r.*member, c);
                          // Runs after the value is stored. A reference is still empty at this
                          // point, since its lookup is deferred.
                          check(r.*member, c);
                        },
                        required});
    return *this;
  }
  struct Entry {
    std::string name;
    std::function<void(R&, const Json&, ReadContext&)> read;
    bool required = false;  // a file must name it
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// Selects the record reader for a type with a static Describe taking RecordFields of itself, such
// as Keyframe.
template <class R>
concept Record = requires(RecordFields<R>& f) { R::Describe(f); };

namespace detail {
// A number that stays finite in the field's type (1e39 would read into a float as infinity).
double ReadFinite(const Json& j, ReadContext& c, double largest);
// The low bound is signed and the high one unsigned, so one function covers the ranges of both
// int64 and uint64.
bool FitsInteger(const Json& j, std::int64_t lo, std::uint64_t hi);
void ReadNumberArray(const Json& j, float* out, int count, ReadContext& c);
Color ReadColor(const Json& j, ReadContext& c);
void ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, ReadContext& c);
// The object and, optionally, component type named by {"ref": id, "component": type}.
void DeferReference(const Json& j, ReadContext& c,
                    std::function<void(GameObject*, const std::string& component,
                                       const ReadContext::Location&)> resolve);
Component* FindComponentByName(GameObject& go, const std::string& typeName, const Registry& registry);
}  // namespace detail

template <>
struct Codec<bool> {
  static void Read(const Json& j, bool& v, ReadContext& c) {
    // Numbers do not stand in for booleans: 0 and 1 are refused.
    if (!j.is_boolean()) c.Fail("expected true or false");
    v = j.get<bool>();
  }
};

template <class N>
  requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
struct Codec<N> {
  static void Read(const Json& j, N& v, ReadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    if constexpr (std::is_integral_v<N>) {
      // The JSON library keeps 2.0 as a floating-point number, so an integer field refuses it.
      if (!j.is_number_integer()) c.Fail("expected a whole number");
      // Checked before the conversion, which would otherwise wrap: 256 for a std::uint8_t field is
      // refused as outside 0 … 255.
      if (!detail::FitsInteger(j, std::numeric_limits<N>::min(), std::numeric_limits<N>::max()))
        c.Fail(j.dump() + " is outside " + std::to_string(std::numeric_limits<N>::min()) + " … " +
               std::to_string(std::numeric_limits<N>::max()));
      v = j.get<N>();
    } else {
      v = static_cast<N>(detail::ReadFinite(j, c, std::numeric_limits<N>::max()));
    }
  }
};

template <>
struct Codec<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& c) {
    if (!j.is_string()) c.Fail("expected a string");
    v = j.get<std::string>();
  }
};

template <class E>
  requires std::is_enum_v<E>
struct Codec<E> {
  static void Read(const Json& j, E& v, ReadContext& c) {
    if (j.is_number_integer()) {
      if constexpr (EnumNames<E>::defined) {
        const std::int64_t n = j.get<std::int64_t>();
        if (j.is_number_unsigned() || n < 0 || n >= static_cast<std::int64_t>(std::size(EnumNames<E>::names)))
          c.Fail(j.dump() + " is not a value from 0 to " + std::to_string(std::size(EnumNames<E>::names) - 1));
        Accept(static_cast<E>(n), v, c);
      } else {
        v = static_cast<E>(j.get<int>());
      }
      return;
    }
    if constexpr (EnumNames<E>::defined) {
      if (j.is_string()) {
        const auto name = j.get<std::string>();
        // The position of the name is the value: a match at names[2] yields the enumerator with
        // value 2. The array must therefore follow the enum's values from 0 without gaps.
        for (std::size_t i = 0; i < std::size(EnumNames<E>::names); ++i)
          if (name == EnumNames<E>::names[i]) {
            Accept(static_cast<E>(i), v, c);
            return;
          }
        c.Fail("unknown value \"" + name + "\"");
      }
    }
    c.Fail("expected an enumeration value");
  }

 private:
  // EnumNames may hold `static constexpr const char* Refuse(E)`: why a file may not hold
  // that value (one set only in code), or null.
  static void Accept(E value, E& v, ReadContext& c) {
    // Refuse is optional; an enum whose EnumNames lacks it skips this test. The field is assigned
    // only after the value has passed.
    if constexpr (requires { EnumNames<E>::Refuse(value); }) {
      if (const char* why = EnumNames<E>::Refuse(value)) c.Fail(why);
    }
    v = value;
  }
};

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  static void Read(const Json& j, glm::vec<N, float, glm::defaultp>& v, ReadContext& c) {
    // Writes through the address of the first component, relying on the vector's floats lying next
    // to each other.
    detail::ReadNumberArray(j, &v[0], N, c);
  }
};

template <glm::length_t N>
struct Codec<glm::vec<N, int, glm::defaultp>> {
  static void Read(const Json& j, glm::vec<N, int, glm::defaultp>& v, ReadContext& c) {
    // One message serves a wrong length, a fraction and a number too large for an int.
    const std::string expected = "expected an array of " + std::to_string(N) + " whole numbers";
    if (!j.is_array() || j.size() != N) c.Fail(expected);
    for (glm::length_t i = 0; i < N; ++i) {
      if (!j[static_cast<std::size_t>(i)].is_number_integer() ||
          !detail::FitsInteger(j[static_cast<std::size_t>(i)], std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        c.Fail(expected);
      v[i] = j[static_cast<std::size_t>(i)].get<int>();
    }
  }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static void Read(const Json& j, Quat& v, ReadContext& c) {
    Vec3 e;
    // Exactly three angles; the four numbers of a raw quaternion are refused.
    detail::ReadNumberArray(j, &e[0], 3, c);
    v = math::Euler(e);
  }
};

template <>
struct Codec<Color> {
  static void Read(const Json& j, Color& v, ReadContext& c) { v = detail::ReadColor(j, c); }
};

template <class V>
struct Codec<std::vector<V>> {
  static void Read(const Json& j, std::vector<V>& v, ReadContext& c) {
    if (!j.is_array()) c.Fail("expected an array");
    // The file's list replaces the elements the field held before, rather than adding to them.
    v.clear();
    v.resize(j.size());  // sized first: deferred references point into the elements
    const std::string field = c.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
      // Builds the path shown in messages. With a record inside, the third element's time reads as
      // "keys[2].time" after the name of the outer field.
      c.field = field + "[" + std::to_string(i) + "]";
      Codec<V>::Read(j[i], v[i], c);
    }
    c.field = field;
  }
};

template <Record R>
struct Codec<R> {
  // Describe runs once per record type, on first use; later reads share the same list.
  static const RecordFields<R>& Fields() {
    static const RecordFields<R> fields = [] {
      RecordFields<R> f;
      R::Describe(f);
      return f;
    }();
    return fields;
  }
  static void Read(const Json& j, R& v, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected an object");
    const std::string field = c.field;
    // Walks the file's keys, not the record's fields, so a field the file omits keeps the value it
    // had. A Keyframe given only time and value keeps both tangents at 0.
    for (auto it = j.begin(); it != j.end(); ++it) {
      c.field = field + "." + it.key();
      const auto& entries = Fields().entries();
      auto e = std::find_if(entries.begin(), entries.end(), [&](auto& x) { return x.name == it.key(); });
      // An unknown key is an error, so a misspelt field name is not silently ignored.
      if (e == entries.end()) c.Fail("unknown field");
      e->read(v, it.value(), c);
    }
    // Only the presence of the key is tested here; its value already went through the field's
    // check in the loop above.
    for (const auto& e : Fields().entries())
      if (e.required && !j.contains(e.name)) {
        c.field = field + "." + e.name;
        c.Fail("missing: this needs an asset");
      }
    // Puts the caller's path back, since the next sibling field is built on it.
    c.field = field;
  }
};

// A reference to another object of the same file: {"ref": "id"} or null.
template <class T>
struct Codec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
    v.Reset();
    // Null leaves the reference empty and queues no lookup.
    if (j.is_null()) return;
    const Registry* registry = c.registry;
    // Keeps the address of v for later, so the object holding it must not move or be destroyed
    // before the deferred list runs.
    detail::DeferReference(j, c, [&v, registry](GameObject* go, const std::string& component,
                                                const ReadContext::Location& at) {
      (void)registry;  // only components are looked up by name
      if constexpr (std::is_same_v<T, GameObject>) {
        if (!component.empty()) at.Fail("a GameObject reference names no component");
        v = Ref<GameObject>(go);
      } else if constexpr (std::is_same_v<T, Transform>) {
        v = Ref<Transform>(&go->transform());
      } else {
        T* target = nullptr;
        if (component.empty()) {
          // Without a component name, the object's own lookup by T decides.
          target = go->GetComponent<T>();
        } else {
          // A name picks among several components that would fit T. If the named one is not a T,
          // the cast gives null and fails below like a missing component.
          target = dynamic_cast<T*>(detail::FindComponentByName(*go, component, *registry));
        }
        if (!target) at.Fail("object \"" + go->name() + "\" has no component of the referenced type");
        v = Ref<T>(target);
      }
    });
  }
};

// An asset by its path under assets/, or null.
template <class T>
struct Codec<std::shared_ptr<T>> {
  static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& c) {
    v.reset();
    if (j.is_null()) return;
    if (!j.is_string()) c.Fail("expected an asset path");
    try {
      // The field may hold a pointer to const, while Load is asked for the plain type.
      v = c.resources->Load<std::remove_const_t<T>>(j.get<std::string>());
    } catch (const ContentError& e) {
      // Reported again through the context, so that a loading error is tied to the field that
      // named the asset.
      c.Fail(e.what());
    }
  }
};

template <class... Args>
struct Codec<EventList<Args...>> {
  static void Read(const Json& j, EventList<Args...>& v, ReadContext& c) {
    // Fills only the authored calls of the list. Their deferred checks point into v.calls, which
    // must stay unchanged until they have run.
    detail::ReadPersistentCalls(j, v.calls, c);
  }
};

}  // namespace engine
