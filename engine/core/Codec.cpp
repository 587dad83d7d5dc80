/*
 * Holds the non-template half of the scene readers: number, colour, reference and event-call
 * parsing shared by the Codec templates. Problems in a value are reported through
 * ReadContext::Fail, and the code after such a call relies on it not returning. References are
 * handled in two phases: the JSON is checked at once, while the object lookup is pushed onto
 * c.deferred and runs later with the map of ids. Those callbacks run in the order they were
 * pushed, which event calls depend on.
 */
#include "engine/core/Codec.h"

#include <cmath>
#include <limits>

#include "engine/core/Registry.h"

namespace engine::detail {

double ReadFinite(const Json& j, ReadContext& c, double largest) {
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > largest) c.Fail(j.dump() + " is beyond the range of the field");
  return d;
}

bool FitsInteger(const Json& j, std::int64_t lo, std::uint64_t hi) {
  // Unsigned values are compared as they are: one above the int64 maximum would turn negative in
  // the signed path below.
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= hi;
  const std::int64_t n = j.get<std::int64_t>();
  // The sign is tested before the cast. For the range -128 to 127, -5 passes through n < 0; cast
  // to unsigned it would be a huge number and fail.
  return n >= lo && (n < 0 || static_cast<std::uint64_t>(n) <= hi);
}

// Needs room for count floats in out. The elements before a bad one have already been written when
// it fails.
void ReadNumberArray(const Json& j, float* out, int count, ReadContext& c) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    c.Fail("expected an array of " + std::to_string(count) + " numbers");
  for (int i = 0; i < count; ++i) {
    if (!j[static_cast<std::size_t>(i)].is_number()) c.Fail("expected an array of " + std::to_string(count) + " numbers");
    out[i] = static_cast<float>(ReadFinite(j[static_cast<std::size_t>(i)], c, std::numeric_limits<float>::max()));
  }
}

namespace {
// Returns 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

// [r, g, b] or [r, g, b, a] in 0 … 1, or "#RRGGBB" / "#RRGGBBAA".
Color ReadColor(const Json& j, ReadContext& c) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      int bytes[4] = {0, 0, 0, 255};
      bool ok = true;
      // Each step takes the two digits after position i: "#FF8000" gives i = 0, 2, 4 and the bytes
      // 255, 128, 0, with alpha left at 255. Nine characters add a fourth step for alpha.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        bytes[i / 2] = hi * 16 + lo;
      }
      // A bad digit skips this return and ends in the same message as a wrong length.
      if (ok)
        return Color::FromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                                static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
    }
    c.Fail("expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    c.Fail("expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
  // Three numbers leave the alpha at 1.
  float v[4] = {1, 1, 1, 1};
  ReadNumberArray(j, v, static_cast<int>(j.size()), c);
  return {v[0], v[1], v[2], v[3]};
}

void DeferReference(const Json& j, ReadContext& c,
                    std::function<void(GameObject*, const std::string&, const ReadContext::Location&)> resolve) {
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    c.Fail("expected a reference {\"ref\": \"id\"}");
  std::string component;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "ref") continue;
    if (it.key() != "component" || !it->is_string()) c.Fail("a reference holds \"ref\" and optionally \"component\"");
    component = it->get<std::string>();
  }
  // The type name can be checked now, without the objects; whether the object has such a component
  // is left to resolve.
  if (!component.empty() && !c.registry->Find(component)) c.Fail("unknown component type \"" + component + "\"");
  // The id is looked up only when the deferred list runs, so a reference may name an object that
  // comes later in the file. Here() records the place now, because c will have moved on to other
  // fields by then.
  c.deferred.push_back([id = j["ref"].get<std::string>(), component, at = c.Here(),
                        resolve = std::move(resolve)](const IdMap& ids) {
    auto it = ids.find(id);
    if (it == ids.end()) at.Fail("no object with id \"" + id + "\"");
    resolve(it->second, component, at);
  });
}

// Returns the first component whose type is the named one or derives from it; null when the type
// is unknown or the object has none.
Component* FindComponentByName(GameObject& go, const std::string& typeName, const Registry& registry) {
  const ComponentType* wanted = registry.Find(typeName);
  if (!wanted) return nullptr;
  for (auto& comp : go.components())
    if (comp->Type() && comp->Type()->IsA(*wanted)) return comp.get();
  return nullptr;
}

// [{"target": {"ref": "door"}, "component": "Door", "method": "OpenDoor", "argument": 1}, ...]
void ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, ReadContext& c) {
  if (!j.is_array()) c.Fail("expected an array of calls");
  calls.clear();
  // Sized once up front: the callbacks below keep the address of each element, so the vector must
  // not be resized or moved until they have run.
  calls.resize(j.size());
  const std::string field = c.field;
  for (std::size_t i = 0; i < j.size(); ++i) {
    c.field = field + "[" + std::to_string(i) + "]";
    const Json& call = j[i];
    if (!call.is_object()) c.Fail("expected a call {\"target\", \"component\", \"method\"}");
    PersistentCall& out = calls[i];
    for (auto it = call.begin(); it != call.end(); ++it) {
      const std::string& key = it.key();
      if (key == "component" || key == "method") {
        if (!it->is_string()) c.Fail("\"" + key + "\" must be a string");
        (key == "component" ? out.component : out.method) = it->get<std::string>();
      } else if (key == "argument") {
        const Json& a = *it;
        // The order of the tests picks the stored type: 3 stays an int, while 1.5 and 3000000000,
        // which is too large for an int, become floats.
        if (a.is_boolean()) out.argument.value = a.get<bool>();
        else if (a.is_number_integer() && FitsInteger(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
          out.argument.value = a.get<int>();
        else if (a.is_number())
          out.argument.value = static_cast<float>(ReadFinite(a, c, std::numeric_limits<float>::max()));
        else if (a.is_string()) out.argument.value = a.get<std::string>();
        else c.Fail("an argument is a boolean, a number or a string");
      } else if (key != "target") {
        c.Fail("unknown key \"" + key + "\" in a call");
      }
    }
    if (!call.contains("target")) c.Fail("a call needs a \"target\"");
    const ComponentType* type = c.registry->Find(out.component);
    if (!type) c.Fail("unknown component type \"" + out.component + "\"");
    const MethodInfo* method = type->FindMethod(out.method);
    if (!method) c.Fail(out.component + " has no callable method \"" + out.method + "\"");
    // Pushes its own deferred entry, which must come before the check pushed below.
    Codec<Ref<GameObject>>::Read(call["target"], out.target, c);
    const std::string componentName = out.component;
    const Registry* registry = c.registry;
    // Captures copies of the name and the registry pointer rather than c. A null target passes, as
    // there is no object to check.
    c.deferred.push_back([&out, componentName, registry, at = c.Here()](const IdMap&) {
      // Runs after the target is resolved (deferred in order).
      GameObject* go = out.target.Get();
      if (go && !FindComponentByName(*go, componentName, *registry))
        at.Fail("object \"" + go->name() + "\" has no " + componentName);
    });
  }
  c.field = field;
}

}  // namespace engine::detail
