#include "engine/render/ScenePass.h"

#include "engine/render/GL.h"
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkyPass.h"

namespace engine {
namespace {

// The world box of a local box under a model matrix.
void WorldBox(const Mat4& m, const Bounds& local, Vec3& center, Vec3& extents) {
  center = Vec3(m * Vec4(local.center, 1));
  extents = Vec3(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) extents[i] += std::abs(m[j][i]) * local.extents[j];
}

// The dissolve of a renderer whose materials include a dissolve overlay.
Dissolve DissolveOf(const Renderer& r) {
  Dissolve d;
  const UniformIds& id = ID();
  for (auto& m : r.sharedMaterials())
    if (m && m->shader() && m->shader()->state().dissolveMask) {
      d.on = true;
      d.value = m->GetFloat(id.dissolveProp);
      if (m->HasProperty(id.edgeColorProp)) d.edgeColor = m->GetVector(id.edgeColorProp);
      if (m->HasProperty(id.edgeWidthProp)) d.edgeWidth = m->GetFloat(id.edgeWidthProp);
      if (m->HasProperty(id.noiseProp)) d.scale = m->GetFloat(id.noiseProp);
      break;
    }
  return d;
}

// unit0 is the texture this pass last bound on unit 0, 0 when not known: the white texture of
// one untextured material after another is bound once.
void ApplyMaterial(Shader& s, int variant, const Material& m, unsigned whiteTexture, unsigned& unit0, RenderStats& stats) {
  int unit = 1;
  glActiveTexture(GL_TEXTURE0);
  if (unit0 != whiteTexture || !unit0) {
    BindTexture(whiteTexture, stats);
    unit0 = whiteTexture;
  }
  if (int loc = s.Location(ID().mainTex, variant); loc >= 0) glUniform1i(loc, 0);
  for (auto& [id, value] : m.properties()) {
    const int loc = s.Location(id, variant);
    if (loc < 0) continue;
    if (auto* f = std::get_if<float>(&value)) {
      glUniform1f(loc, *f);
    } else if (auto* v = std::get_if<Vec4>(&value)) {
      glUniform4fv(loc, 1, glm::value_ptr(*v));
    } else if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) {
      if (!*t) continue;
      // _MainTex on unit 0; other textures from unit 1 up, below the shadow map's.
      const int u = id == ID().mainTex ? 0 : unit++;
      if (u >= kShadowUnit) continue;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
      const unsigned handle = (*t)->GLHandle();  // binds it on the active unit when it uploads
      BindTexture(handle, stats);
      if (u == 0) unit0 = handle;
      glUniform1i(loc, u);
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// What a lit or unlit draw leaves out of its shader for the same picture: the texture read of
// a material without a texture (it reads white), the highlight at no gloss, the fog of a
// scene without fog. Software rasterisers pay for every line of a shader, whatever it adds.
int OmittedFeatures(const Material& m, const Vec4& fog) {
  int v = 0;
  if (!m.GetTexture(ID().mainTex)) v |= Shader::kNoTexture;  // white
  if (m.GetFloat(ID().glossiness) == 0.0f) v |= Shader::kNoSpecular;
  if (fog.w <= 0.0f) v |= Shader::kNoFog;
  return v;
}

// The normal matrix of a model matrix.
glm::mat3 NormalMatrix(const Mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

// A draw that may share an instanced draw: a shader with an instanced form, a renderer of one
// material (a second one is an overlay that must follow it), neither dissolving nor faded.
bool Instanceable(const DrawItem& it) {
  return it.material->shader()->state().instances && !it.dissolve.on && it.opacity >= 1 &&
         it.renderer->sharedMaterials().size() == 1;
}

// The same material but for its colour, which each instance brings along.
bool SameButColor(const Material& a, const Material& b) {
  if (&a == &b) return true;
  if (a.shader() != b.shader()) return false;
  const auto& pa = a.properties();
  const auto& pb = b.properties();
  if (pa.size() != pb.size()) return false;
  const int color = ID().color;
  for (auto ia = pa.begin(), ib = pb.begin(); ia != pa.end(); ++ia, ++ib)
    if (ia->first != ib->first || (ia->first != color && ia->second != ib->second)) return false;
  return true;
}

// Two instanceable draws one instanced draw can take: one mesh, queue, program and state.
bool SharesDraw(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.queue == b.queue && a.transparent == b.transparent &&
         a.renderer->receiveShadows == b.renderer->receiveShadows && SameButColor(*a.material, *b.material);
}

// Two draws that Draw gives the same program: shader and variant.
bool SameProgram(const DrawItem& a, bool aInstanced, const DrawItem& b, bool bInstanced) {
  const Shader* shader = a.material->shader().get();
  if (shader != b.material->shader().get() || aInstanced != bInstanced || a.dissolve.on != b.dissolve.on ||
      a.renderer->receiveShadows != b.renderer->receiveShadows)
    return false;
  if (!shader->state().omitsUnused) return true;
  const UniformIds& id = ID();
  return !a.material->GetTexture(id.mainTex) == !b.material->GetTexture(id.mainTex) &&
         (a.material->GetFloat(id.glossiness) == 0.0f) == (b.material->GetFloat(id.glossiness) == 0.0f);
}

}  // namespace

void ScenePass::Collect(World& world, const Camera& camera, int targetHeight) {
  candidates_.clear();
  const Vec3 camPos = camera.transform().position();
  const Vec3 camForward = camera.transform().forward();
  // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
  const float pixelsPerUnit =
      static_cast<float>(targetHeight) * 0.5f /
      (camera.orthographic ? std::max(camera.orthographicSize, 1e-3f)
                           : std::tan(glm::radians(camera.effectiveFieldOfView()) * 0.5f));
  int order = 0;
  world.ForEachObjectOfType<Renderer>([&](Renderer& renderer) {
    Renderer* r = &renderer;
    if (!r->enabled() || camera.CullsLayer(r->gameObject().layer())) return;
    auto mesh = r->DrawMesh();
    if (!mesh || mesh->indices.empty()) return;
    const Mat4 model = r->transform().localToWorldMatrix();
    Vec3 center, extents;
    WorldBox(model, mesh->bounds(), center, extents);
    const Dissolve d = DissolveOf(*r);
    const float dist = glm::dot(center - camPos, camForward);
    Mesh* drawn = mesh.get();
    Mesh* shadowMesh = mesh->coarse ? mesh->coarse.get() : mesh.get();
    if (mesh->coarse) {
      const float radius = glm::length(extents) * pixelsPerUnit /
                           (camera.orthographic ? 1.0f : std::max(dist, std::max(camera.nearClipPlane, 1e-3f)));
      while (drawn->coarse && radius < drawn->coarseBelowPixels) drawn = drawn->coarse.get();
    }
    const float opacity = std::clamp(r->opacity, 0.0f, 1.0f);
    const bool faded = opacity < 1;
    for (auto& m : r->sharedMaterials()) {
      if (!m || !m->shader()) continue;
      const int queue = faded ? std::max(m->RenderQueueValue(), static_cast<int>(RenderQueue::Transparent)) : m->RenderQueueValue();
      candidates_.push_back({r, drawn, shadowMesh, m.get(), model, center, extents, queue, order++, dist, d,
                             m->shader()->state().blend || faded, opacity});
    }
  });
}

void ScenePass::CullAndSort(const Mat4& viewProj) {
  // A renderer's materials stay in order, so a later one draws over an earlier one.
  const Frustum frustum(viewProj);
  items_.clear();
  for (const DrawItem& it : candidates_)
    if (frustum.Sees(it.center, it.extents)) items_.push_back(it);
  // The submission order breaks every tie, so this sort is as stable as a stable one, and it
  // needs no buffer.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.renderer != b.renderer && a.distance != b.distance)
      return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    return a.order < b.order;
  });
  Gather();
}

// Opaque draws that share an instanced draw join the first of their kind in the sorted list,
// and the groups of one program the first of them, so that they stay in front-to-back order
// of their nearest member as far as the programs allow; the order among opaque
// draws of one queue decides only which of two equally deep fragments shows, and draws of one
// renderer stay in material order (a renderer of several materials draws on its own).
// Transparent draws blend in back-to-front order: only neighbours in that order are joined,
// which draws them in the same order.
void ScenePass::Gather() {
  const int n = static_cast<int>(items_.size());
  groupOf_.resize(static_cast<std::size_t>(n));
  groupHead_.clear();
  int segmentStart = 0;  // the first group of the current queue and kind
  for (int i = 0; i < n; ++i) {
    const DrawItem& it = items_[static_cast<std::size_t>(i)];
    if (i > 0) {
      const DrawItem& prev = items_[static_cast<std::size_t>(i - 1)];
      if (prev.queue != it.queue || prev.transparent != it.transparent) segmentStart = static_cast<int>(groupHead_.size());
    }
    const int groups = static_cast<int>(groupHead_.size());
    int group = -1;
    if (Instanceable(it)) {
      auto joins = [&](int g) {
        const DrawItem& head = items_[static_cast<std::size_t>(groupHead_[static_cast<std::size_t>(g)])];
        return Instanceable(head) && SharesDraw(head, it);
      };
      if (it.transparent) {
        if (groups > segmentStart && groupOf_[static_cast<std::size_t>(i - 1)] == groups - 1 && joins(groups - 1)) group = groups - 1;
      } else {
        for (int g = segmentStart; g < groups && group < 0; ++g)
          if (joins(g)) group = g;
      }
    }
    if (group < 0) {
      group = groups;
      groupHead_.push_back(i);
    }
    groupOf_[static_cast<std::size_t>(i)] = group;
  }
  const std::size_t groups = groupHead_.size();
  groupSize_.assign(groups, 0);
  for (int g : groupOf_) ++groupSize_[static_cast<std::size_t>(g)];
  // Opaque groups of one program follow the first of them, so that each program is bound
  // once; programs keep the order in which they first come, transparent groups their place,
  // and the draws of a renderer of several materials their order.
  groupLead_.resize(groups);
  groupOrder_.resize(groups);
  for (std::size_t g = 0; g < groups; ++g) {
    groupOrder_[g] = static_cast<int>(g);
    groupLead_[g] = static_cast<int>(g);
    const DrawItem& head = items_[static_cast<std::size_t>(groupHead_[g])];
    if (head.transparent || head.renderer->sharedMaterials().size() != 1) continue;
    for (std::size_t h = 0; h < g; ++h) {
      const DrawItem& other = items_[static_cast<std::size_t>(groupHead_[h])];
      if (other.queue == head.queue && !other.transparent && other.renderer->sharedMaterials().size() == 1 &&
          SameProgram(other, groupSize_[h] > 1, head, groupSize_[g] > 1)) {
        groupLead_[g] = groupLead_[h];
        break;
      }
    }
  }
  std::sort(groupOrder_.begin(), groupOrder_.end(), [this](int a, int b) {
    const int la = groupLead_[static_cast<std::size_t>(a)], lb = groupLead_[static_cast<std::size_t>(b)];
    return la != lb ? la < lb : a < b;
  });
  // Each group's members in their sorted order.
  groupStart_.resize(groups);
  batches_.clear();
  int start = 0;
  for (int g : groupOrder_) {
    groupStart_[static_cast<std::size_t>(g)] = start;
    batches_.push_back({start, groupSize_[static_cast<std::size_t>(g)], 0});
    start += groupSize_[static_cast<std::size_t>(g)];
  }
  gathered_.resize(items_.size());
  for (int i = 0; i < n; ++i)
    gathered_[static_cast<std::size_t>(groupStart_[static_cast<std::size_t>(groupOf_[static_cast<std::size_t>(i)])]++)] =
        items_[static_cast<std::size_t>(i)];
  items_.swap(gathered_);
}

std::vector<int> ScenePass::BatchSizes() const {
  std::vector<int> sizes;
  for (const Batch& b : batches_) sizes.push_back(b.count);
  return sizes;
}

void ScenePass::Draw(const Camera& camera, const FrameData& f, const EnvironmentSettings& env, SkyPass& sky, ProgramStamps& stamps,
                     unsigned whiteTexture, RenderStats& stats, std::vector<std::string>& problems) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  stamps.Clear();
  DrawState state;
  // Every instanced draw's instances, sent to GL at once.
  instances_.Clear();
  const int colorId = ID().color;
  for (Batch& b : batches_) {
    if (b.count < 2) continue;
    b.firstInstance = instances_.size();
    for (int k = 0; k < b.count; ++k) {
      const DrawItem& it = items_[static_cast<std::size_t>(b.first + k)];
      instances_.Add(it.model, NormalMatrix(it.model), it.material->GetVector(colorId));
    }
  }
  instances_.Upload(stats);
  bool skyDrawn = camera.clearFlags != CameraClearFlags::Skybox;
  for (const Batch& b : batches_) {
    const DrawItem& it = items_[static_cast<std::size_t>(b.first)];
    if (!skyDrawn && it.queue >= static_cast<int>(RenderQueue::Transparent)) {
      sky.Draw(camera, f.viewProj, env, stats);
      skyDrawn = true;
      state = {};
    }
    const Shader& s = *it.material->shader();
    const bool shadowed = it.renderer->receiveShadows && f.shadowStrength > 0;
    const int variant = (it.dissolve.on ? Shader::kDissolve : Shader::kPlain) |
                        (shadowed ? Shader::ShadowVariant(f.shadowSamples) : Shader::kPlain) |
                        (s.state().omitsUnused ? OmittedFeatures(*it.material, f.fog) : Shader::kPlain) |
                        (b.count > 1 ? Shader::kInstanced : Shader::kPlain);
    if (!Prepare(it, variant, f, stamps, state, stats, problems)) continue;
    Submit(it, variant, shadowed, f, whiteTexture, state, stats, b.count, b.firstInstance);
  }
  if (!skyDrawn) sky.Draw(camera, f.viewProj, env, stats);
}

bool ScenePass::Prepare(const DrawItem& it, int variant, const FrameData& f, ProgramStamps& stamps, DrawState& state,
                        RenderStats& stats, std::vector<std::string>& problems) {
  Shader& s = *it.material->shader();
  const ShaderState& st = s.state();
  if (&s != state.current || variant != state.variant) {
    bool ready = false;
    try {
      ready = stamps.UseFrame(s, variant, f, stats);
    } catch (const std::exception& e) {
      problems.push_back(e.what());  // reported once; its draws are skipped
    }
    state.current = ready ? &s : nullptr;
    state.variant = variant;
    if (!ready) return false;
  }
  if (state.cull != st.cull) {
    if (st.cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    state.cull = st.cull;
  }
  const bool faded = it.opacity < 1;
  const int writesDepth = st.zWrite && !faded;
  const int blends = st.blend || faded;
  if (state.zWrite != writesDepth) {
    glDepthMask(writesDepth ? GL_TRUE : GL_FALSE);
    state.zWrite = writesDepth;
  }
  if (state.blend != blends) {
    SetBlend(blends);
    state.blend = blends;
  }
  return true;
}

void ScenePass::Submit(const DrawItem& it, int variant, bool shadowed, const FrameData& f, unsigned whiteTexture, DrawState& state,
                       RenderStats& stats, int instances, int firstInstance) {
  const int count = it.mesh->Bind();
  if (!count) return;
  ++stats.bufferBinds;
  Shader& s = *it.material->shader();
  const UniformIds& id = ID();
  if (instances > 1) {
    instances_.Attach(firstInstance);
    ++stats.bufferBinds;
  } else {
    SetMat4(s, id.model, it.model, variant);
    SetMat4(s, id.normalMatrix, Mat4(NormalMatrix(it.model)), variant);
  }
  if (shadowed) SetFloat(s, id.shadowStrength, f.shadowStrength, variant);
  if (it.dissolve.on) {
    SetFloat(s, id.dissolve, it.dissolve.value, variant);
    SetVec4(s, id.dissolveEdgeColor, it.dissolve.edgeColor, variant);
    SetFloat(s, id.dissolveEdgeWidth, it.dissolve.edgeWidth, variant);
    SetFloat(s, id.dissolveScale, it.dissolve.scale, variant);
  }
  ApplyMaterial(s, variant, *it.material, whiteTexture, state.unit0, stats);
  if (it.opacity < 1) {
    Vec4 c = it.material->HasProperty(id.color) ? it.material->GetVector(id.color) : Vec4(1);
    c.w *= it.opacity;
    SetVec4(s, id.color, c, variant);
  }
  if (instances > 1) {
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instances);
    InstanceBuffer::Detach();
  } else {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  }
  ++stats.drawCalls;
  stats.vertices += static_cast<long long>(count) * instances;
  if (flushEvery_ && stats.drawCalls % flushEvery_ == 0) glFlush();
}

}  // namespace engine
