/*
 * Builds trees of GameObjects from parsed scene and prefab JSON. BuildObject recurses through
 * children, and by way of BuildPrefabInstance into template files, while a Scope carries one
 * file's ids, error position and queued steps. Fields are applied first, then components, then
 * children; steps that need ids wait until the file's objects exist and Resolve runs them. One
 * LoadBudget is shared by the nested scopes of a load, so its limits hold across files. ParseCache
 * sits beside this and keeps parsed documents by asset path.
 */
#include "engine/core/SceneBuilder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
constexpr int kMaxDepth = 64;  // nesting of children and prefabs; also stops prefab cycles
// Objects one scene load or one instantiation may create: far above any level, far below
// what prefabs that multiply each other would ask for.
constexpr std::size_t kMaxObjectsPerLoad = 50000;
}

std::shared_ptr<const Json> ParseCache::Get(const std::filesystem::path& file, const std::string& assetPath) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = files_.find(assetPath); it != files_.end()) return it->second;
  }
  // Parsed outside the lock, so a long file doesn't hold up the other thread. Both threads may
  // then parse the same file; emplace keeps the first result, and both callers get that one. If
  // reading throws, nothing is stored and the next call tries again.
  auto doc = std::make_shared<const Json>(ReadJsonFile(file, assetPath));
  std::lock_guard lock(mutex_);
  return files_.emplace(assetPath, std::move(doc)).first->second;
}

void ParseCache::Clear() {
  std::lock_guard lock(mutex_);
  files_.clear();
}

std::size_t ParseCache::ReleaseUnused() {
  std::lock_guard lock(mutex_);
  // A count of 1 means only this map holds the document. Get copies the pointer under the same
  // lock, so no new holder can appear between the test and the erase.
  return std::erase_if(files_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t ParseCache::size() {
  std::lock_guard lock(mutex_);
  return files_.size();
}

// What one load has created so far, across the files it reads.
struct SceneBuilder::LoadBudget {
  std::string file;  // the scene or prefab being loaded
  std::size_t objects = 0;
  std::map<const ComponentType*, std::size_t> components;  // of the types with a limit
};

// One per file being built, so an id needs to be unique only within its file. The budget is the
// exception: it points at a local of BuildScene or BuildPrefab and is passed on to each nested
// template.
struct SceneBuilder::Scope {
  IdMap ids;
  ReadContext ctx;
  LoadBudget* budget = nullptr;
  std::vector<std::string> templates;  // the template files being built, outermost first
};

namespace {
// Spells out a cycle for the error text: files {a, b} and last a give "a → b → a".
std::string Chain(const std::vector<std::string>& files, const std::string& last) {
  std::string text;
  for (const auto& f : files) text += f + " → ";
  return text + last;
}
}  // namespace

SceneBuilder::SceneBuilder(const Registry& registry, Resources& resources, const ProjectSettings& project)
    : registry_(registry), resources_(resources), project_(project) {}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildScene(const Json& document, const std::string& file) {
  LoadBudget budget{file};
  Scope scope;
  scope.budget = &budget;
  scope.ctx.file = file;
  scope.ctx.resources = &resources_;
  scope.ctx.registry = &registry_;
  if (!document.is_object()) scope.ctx.Fail("a scene file holds an object {\"objects\": [...]}");
  // Only "objects" is accepted at the top level, so a misspelt key is an error and not an empty
  // scene. A document without the key is valid and yields no roots.
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "objects") {
      scope.ctx.field = it.key();
      scope.ctx.Fail("unknown key");
    }
  std::vector<std::unique_ptr<GameObject>> roots;
  if (document.contains("objects")) {
    const Json& objects = document["objects"];
    if (!objects.is_array()) {
      scope.ctx.field = "objects";
      scope.ctx.Fail("expected an array of objects");
    }
    for (const Json& entry : objects) roots.push_back(BuildObject(entry, scope, 0));
  }
  // Runs after the last root is built, because a queued step may look up an id that stands later
  // in the file.
  Resolve(scope);
  return roots;
}

std::unique_ptr<GameObject> SceneBuilder::BuildPrefab(const Prefab& prefab) {
  LoadBudget budget{prefab.path};
  Scope scope;
  scope.budget = &budget;
  scope.ctx.file = prefab.path;
  scope.ctx.resources = &resources_;
  scope.ctx.registry = &registry_;
  // The prefab's own path opens the chain, so a template that names itself is caught at the first
  // nested instance.
  scope.templates.push_back(prefab.path);
  if (!prefab.document) scope.ctx.Fail("empty prefab");
  auto root = BuildObject(*prefab.document, scope, 0);
  Resolve(scope);
  return root;
}

void SceneBuilder::Resolve(Scope& scope) {
  // Deferred steps may queue more (event-list checks after their targets).
  for (std::size_t i = 0; i < scope.ctx.deferred.size(); ++i) scope.ctx.deferred[i](scope.ids);
  scope.ctx.deferred.clear();
}

std::unique_ptr<GameObject> SceneBuilder::BuildObject(const Json& entry, Scope& scope, int depth) {
  ReadContext& c = scope.ctx;
  if (!entry.is_object()) c.Fail("expected an object entry");
  // Roots have depth 0, so depth 64 is still built and 65 fails. Entering a template adds a level
  // just as a child does, which keeps the recursion bounded through files as well.
  if (depth > kMaxDepth) {
    c.field = entry.contains("prefab") ? "prefab" : "children";
    c.Fail("objects nested more than " + std::to_string(kMaxDepth) + " levels deep" +
           (scope.templates.size() > 1 ? " (" + std::to_string(scope.templates.size()) + " template files: " +
                                             scope.templates.front() + " … " + scope.templates.back() + ")"
                                       : std::string()));
  }
  // Counted before the prefab branch, so an instance costs one for its entry and one for the
  // template's root: a template with two children adds 4. The error names the file the load began
  // with, and mentions the current one as the place where the limit was reached.
  if (++scope.budget->objects > kMaxObjectsPerLoad)
    throw ContentError(scope.budget->file, "", "",
                       "creates more than " + std::to_string(kMaxObjectsPerLoad) + " objects (reached in " + c.file + ")");
  if (entry.contains("prefab")) return BuildPrefabInstance(entry, scope, depth);

  // Errors are reported under c.object. It is put back at the end so that later messages name the
  // enclosing object again; after a throw that doesn't matter, as the whole load is given up.
  const std::string savedObject = c.object;
  const auto name = entry.find("name");
  auto go = std::make_unique<GameObject>(name != entry.end() && name->is_string() ? name->get<std::string>()
                                                                                 : std::string("GameObject"));
  c.object = go->name();
  ApplyObjectFields(*go, entry, scope, false);
  if (entry.contains("components")) ApplyComponents(*go, entry["components"], scope, false);
  if (entry.contains("children")) AddChildren(*go, entry["children"], scope, depth);
  c.object = savedObject;
  return go;
}

std::unique_ptr<GameObject> SceneBuilder::BuildPrefabInstance(const Json& entry, Scope& scope, int depth) {
  ReadContext& c = scope.ctx;
  const std::string savedObject = c.object;
  const auto name = entry.find("name");
  // A provisional name for messages, since the template's own name is not known until it has been
  // built.
  c.object = name != entry.end() && name->is_string() ? name->get<std::string>() : std::string("(prefab instance)");
  c.field = "prefab";
  if (!entry["prefab"].is_string()) c.Fail("expected a prefab path");
  std::shared_ptr<Prefab> prefab;
  try {
    prefab = resources_.Load<Prefab>(entry["prefab"].get<std::string>());
  } catch (const ContentError& e) {
    // Raised again through this context, so the message points to the object and field that asked
    // for the template.
    c.Fail(e.what());
  }
  if (std::find(scope.templates.begin(), scope.templates.end(), prefab->path) != scope.templates.end())
    c.Fail("the template contains itself: " + Chain(scope.templates, prefab->path));
  // The template resolves its own ids; the overrides below resolve against this file.
  Scope inner;
  inner.budget = scope.budget;
  inner.templates = scope.templates;
  inner.templates.push_back(prefab->path);
  inner.ctx.file = prefab->path;
  inner.ctx.resources = &resources_;
  inner.ctx.registry = &registry_;
  auto go = BuildObject(*prefab->document, inner, depth + 1);
  // The queued steps need inner.ids, which ends with this function, so they have to run here and
  // not with the outer file's.
  Resolve(inner);
  c.field.clear();
  // ApplyObjectFields only checks "name", so the instance's name is set here. Without one, the
  // template's name stays.
  if (name != entry.end() && name->is_string()) go->SetName(name->get<std::string>());
  c.object = go->name();
  ApplyObjectFields(*go, entry, scope, true);
  if (entry.contains("components")) ApplyComponents(*go, entry["components"], scope, true);
  if (entry.contains("children")) AddChildren(*go, entry["children"], scope, depth);
  if (entry.contains("overrides")) ApplyOverrides(*go, entry["overrides"], scope, depth);
  c.object = savedObject;
  return go;
}

void SceneBuilder::ApplyOverrides(GameObject& instance, const Json& overrides, Scope& scope, int depth) {
  ReadContext& c = scope.ctx;
  c.field = "overrides";
  if (!overrides.is_object()) c.Fail("expected an object of child paths");
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    // "Cap" or "Frame/Left Post": names of children, one level per step.
    GameObject* target = &instance;
    std::string_view path = it.key();
    // For "Frame/Left Post" the first turn finds "Frame" and leaves "Left Post"; the second finds
    // no slash, takes the rest whole and leaves an empty path, which ends the loop. An empty key
    // skips the loop and addresses the instance itself.
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      Transform* child = target->transform().Find(path.substr(0, slash));
      c.field = "overrides." + it.key();
      if (!child) c.Fail("the template has no child \"" + std::string(path.substr(0, slash)) + "\"");
      target = &child->gameObject();
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    if (!it.value().is_object()) c.Fail("expected an object entry");
    const std::string savedObject = c.object;
    c.object = target->name();
    // Passing false makes "prefab" and "overrides" unknown keys here: an override changes a child
    // but can't swap its template or nest more overrides.
    ApplyObjectFields(*target, it.value(), scope, false);
    if (it.value().contains("components")) ApplyComponents(*target, it.value()["components"], scope, true);
    if (it.value().contains("children")) AddChildren(*target, it.value()["children"], scope, depth);
    c.object = savedObject;
  }
  c.field.clear();
}

void SceneBuilder::ApplyObjectFields(GameObject& go, const Json& entry, Scope& scope, bool isPrefabInstance) {
  ReadContext& c = scope.ctx;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    c.field = key;
    if (key == "name") {
      if (!v.is_string()) c.Fail("expected a string");
    } else if (key == "id") {
      if (!v.is_string() || v.get<std::string>().empty()) c.Fail("expected a non-empty string");
      // emplace doesn't replace an entry, so a second use of an id is reported and not silently
      // redirected. An instance's id lands in the map of the file that places it, where that
      // file's other objects can refer to it.
      if (!scope.ids.emplace(v.get<std::string>(), &go).second) c.Fail("id used twice");
    } else if (key == "tag") {
      if (!v.is_string()) c.Fail("expected a string");
      if (!project_.HasTag(v.get<std::string>())) c.Fail("unknown tag \"" + v.get<std::string>() + "\"");
      go.SetTag(v.get<std::string>());
    } else if (key == "layer") {
      // Stays -1 for a value that is neither an integer nor a string, such as 2.5, so the range
      // check below refuses it too.
      int layer = -1;
      if (v.is_number_integer()) layer = v.get<int>();
      else if (v.is_string()) layer = project_.LayerIndex(v.get<std::string>());
      if (layer < 0 || layer > 31) c.Fail("expected a layer name or a number 0 to 31");
      go.SetLayer(layer);
    } else if (key == "active") {
      bool active = true;
      Codec<bool>::Read(v, active, c);
      go.SetActive(active);
    } else if (key == "position") {
      Vec3 p;
      Codec<Vec3>::Read(v, p, c);
      go.transform().SetLocalPosition(p);
    } else if (key == "rotation") {
      Quat q;
      Codec<Quat>::Read(v, q, c);
      go.transform().SetLocalRotation(q);
    } else if (key == "scale") {
      Vec3 s;
      Codec<Vec3>::Read(v, s, c);
      go.transform().SetLocalScale(s);
    } else if (key == "components" || key == "children" ||
               (isPrefabInstance && (key == "prefab" || key == "overrides"))) {
      // handled by the caller
    } else {
      c.Fail("unknown key");
    }
  }
  c.field.clear();
}

void SceneBuilder::ApplyComponents(GameObject& go, const Json& components, Scope& scope, bool mergeByType) {
  ReadContext& c = scope.ctx;
  c.field = "components";
  if (!components.is_array()) c.Fail("expected an array of components");
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Json& entry = components[i];
    c.field = "components[" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      c.Fail("a component needs a \"type\"");
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = registry_.Find(typeName);
    if (!type) c.Fail("unknown component type \"" + typeName + "\"");
    Component* target = nullptr;
    // When merging, the entry's fields go to the first component of exactly this type, and one is
    // created only if there is none. Otherwise each entry creates its own, so a plain object can
    // carry several of a type.
    if (mergeByType)
      for (auto& existing : go.components())
        if (existing->Type() == type) {
          target = existing.get();
          break;
        }
    const bool created = !target;
    if (created) {
      if (!type->create) c.Fail("component type \"" + typeName + "\" cannot be created");
      // A limit of 0 means none, and such types get no counter. With a limit of 3 the third
      // component passes and the fourth throws. Merged entries create nothing and aren't counted.
      if (type->maxPerLoad && ++scope.budget->components[type] > type->maxPerLoad)
        throw ContentError(scope.budget->file, c.object, typeName,
                           "creates more than " + std::to_string(type->maxPerLoad) + " " + typeName + " components" +
                               (c.file != scope.budget->file ? " (reached in " + c.file + ")" : std::string()));
      target = &go.AddComponent(registry_.Create(*type));
    }
    target->SetSourceFile(c.file);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() == "type") continue;
      c.field = typeName + "." + it.key();
      if (it.key() == "enabled") {
        auto* b = dynamic_cast<Behaviour*>(target);
        if (!b) c.Fail("this component cannot be switched off");
        bool enabled = true;
        Codec<bool>::Read(it.value(), enabled, c);
        b->SetEnabled(enabled);
        continue;
      }
      const FieldInfo* field = type->FindField(it.key());
      if (!field) c.Fail("unknown field");
      field->read(*target, it.value(), c);
    }
    // Only a new component must name its required fields; a merged one had this check when it was
    // created. The walk up the base types covers inherited fields, which the type's own list
    // leaves out.
    if (created)
      for (const ComponentType* t = type; t; t = t->base)
        for (const FieldInfo& field : t->fields)
          if (field.required && !entry.contains(field.name)) {
            c.field = typeName + "." + field.name;
            c.Fail("missing: this needs an asset");
          }
  }
  c.field.clear();
}

void SceneBuilder::AddChildren(GameObject& go, const Json& children, Scope& scope, int depth) {
  ReadContext& c = scope.ctx;
  c.field = "children";
  if (!children.is_array()) c.Fail("expected an array of objects");
  c.field.clear();
  for (const Json& child : children) go.AdoptChild(BuildObject(child, scope, depth + 1));
}

// Appends to out without clearing it and keeps duplicates. It takes each string under a "prefab"
// key at whatever depth, component data included, so callers must cope with paths that don't load.
void SceneBuilder::CollectPrefabPaths(const Json& document, std::vector<std::string>& out) {
  // A work list, not recursion: this runs before any depth is checked.
  std::vector<const Json*> pending{&document};
  while (!pending.empty()) {
    const Json& value = *pending.back();
    pending.pop_back();
    if (value.is_object()) {
      if (auto it = value.find("prefab"); it != value.end() && it->is_string()) out.push_back(it->get<std::string>());
    }
    // The list is taken from its end: for [A, B] this pushes B, then A, so A and all it contains
    // come out before B.
    if (value.is_structured())  // in reverse, so the paths come out in document order
      for (auto it = value.rbegin(); it != value.rend(); ++it) pending.push_back(&*it);
  }
}

}  // namespace engine
