/*
 * Binds the authored names of the physics components to their C++ members, so that JSON data can
 * fill them in. Most names map straight to a member; a Property lambda stands in where a value
 * must pass through a setter, reach into a nested struct or be converted first. The two Codec
 * specialisations read values that may be written in several forms, and they stand ahead of
 * RegisterPhysicsTypes because a specialisation has to be declared before its first use.
 */
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <string_view>

#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
struct ConstraintName {
  std::string_view name;
  RigidbodyConstraints value;
};
// A flag missing from this table can't be given by name. The combined names are entries of their
// own: FreezePosition is 14, the same as 2 | 4 | 8.
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
constexpr int kAllConstraintBits = static_cast<int>(RigidbodyConstraints::FreezeAll);
}  // namespace

// Constraints are flags: a number, one name, or a list of names.
template <>
struct Codec<RigidbodyConstraints> {
  // Reads one number or name, never a list. It counts on c.Fail not returning: nothing follows the
  // last call.
  static RigidbodyConstraints One(const Json& j, ReadContext& c) {
    if (j.is_number_integer()) {
      const int bits = j.get<int>();
      // The mask is 126, so 6 passes as X and Y position, while 1, 128 and negative numbers are
      // refused.
      if (bits & ~kAllConstraintBits) c.Fail("unknown constraint bits");
      return static_cast<RigidbodyConstraints>(bits);
    }
    if (!j.is_string()) c.Fail("expected a constraint name, a number or a list of names");
    const std::string name = j.get<std::string>();
    // The match is exact, including case.
    for (const ConstraintName& n : kConstraintNames)
      if (n.name == name) return n.value;
    c.Fail("unknown constraint \"" + name + "\"");
  }
  static void Read(const Json& j, RigidbodyConstraints& v, ReadContext& c) {
    if (!j.is_array()) {
      v = One(j, c);
      return;
    }
    // Starting from None drops the earlier value, so an empty list clears all constraints. Items
    // may mix forms: ["FreezePositionX", 112] gives 2 | 112 = 114.
    v = RigidbodyConstraints::None;
    for (const Json& item : j) v = v | One(item, c);
  }
};

namespace {
// A capsule's axis: 0, 1, 2 or "X", "Y", "Z".
struct CapsuleAxis {
  int value = 1;
};
}  // namespace

// A type of its own lets the axis accept letters without changing how plain ints are read.
template <>
struct Codec<CapsuleAxis> {
  static void Read(const Json& j, CapsuleAxis& v, ReadContext& c) {
    // An integer such as 3 falls through both branches to the last Fail.
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2) {
      v.value = j.get<int>();
      return;
    }
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if (s == "X") v.value = 0;
      else if (s == "Y") v.value = 1;
      else if (s == "Z") v.value = 2;
      else c.Fail("expected 0, 1, 2 or \"X\", \"Y\", \"Z\"");
      return;
    }
    c.Fail("expected 0, 1, 2 or \"X\", \"Y\", \"Z\"");
  }
};

// Bodies one load may create: levels hold a few dozen; a thousand lying in one spot still fit
// in memory (every pair of them touches).
constexpr std::size_t kMaxBodiesPerLoad = 1000;

void RegisterPhysicsTypes(Registry& registry) {
  registry.Register<Rigidbody>("Rigidbody")
      .LimitPerLoad(kMaxBodiesPerLoad)
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Property<Vec3>("velocity", [](Rigidbody& rb, const Vec3& v) { rb.SetVelocity(v); })
      .Property<Vec3>("angularVelocity", [](Rigidbody& rb, const Vec3& w) { rb.SetAngularVelocity(w); });

  // "friction" and "bounciness" write into the same struct as "material", so the one applied last
  // wins.
  registry.Register<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("material", &Collider::material)
      .Property<float>("friction", [](Collider& c, const float& f) { c.material.friction = f; })
      .Property<float>("bounciness", [](Collider& c, const float& b) { c.material.bounciness = b; });
  registry.Register<SphereCollider, Collider>("SphereCollider")
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  registry.Register<BoxCollider, Collider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  registry.Register<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Property<CapsuleAxis>("direction", [](CapsuleCollider& c, const CapsuleAxis& a) { c.direction = a.value; });
  // Refresh is callable by name because Shape() sees only the array sizes and the revision: moving
  // a vertex in place changes neither.
  registry.Register<MeshCollider, Collider>("MeshCollider")
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles)
      .Method("Refresh", &MeshCollider::Refresh);
}

}  // namespace engine
