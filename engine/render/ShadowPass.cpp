#include "engine/render/ShadowPass.h"

#include "engine/render/GL.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/Frustum.h"
#include "engine/render/GLSetup.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Casters this far outside the view, towards the light, still throw shadows into it.
constexpr float kCasterMargin = 25;
// The light's matrix keeps the world's left-handed winding that the cameras' flip turns
// round: front faces wind the other way in the shadow pass.
constexpr GLenum kShadowFrontFace = GL_CCW;

// The world box of the shadow receivers the camera sees, clipped to the shadowed box (the
// shadow distance each way around a point half of it ahead of the camera).
void ReceiverBox(const Camera& camera, const Frustum& view, float range, const std::vector<DrawItem>& candidates, Vec3& lo,
                 Vec3& hi) {
  const Vec3 sliceCenter = camera.transform().position() + camera.transform().forward() * (range * 0.5f);
  const float sliceRadius = range;
  lo = Vec3(std::numeric_limits<float>::max());
  hi = Vec3(-std::numeric_limits<float>::max());
  for (const DrawItem& it : candidates)
    if (it.renderer->receiveShadows && !(it.transparent && it.opacity >= 1) && view.Sees(it.center, it.extents)) {
      lo = glm::min(lo, it.center - it.extents);
      hi = glm::max(hi, it.center + it.extents);
    }
  lo = glm::max(lo, sliceCenter - Vec3(sliceRadius));
  hi = glm::min(hi, sliceCenter + Vec3(sliceRadius));
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) lo = hi = sliceCenter;
}

}  // namespace

// The map covers what the camera sees of the shadow receivers in the shadowed box, at the
// preset's texel size: a view that sees less draws a smaller map. The covered square grows in
// whole metres, so it does not change size with every move of the camera.
ShadowPass::Fit ShadowPass::FitToView(const Camera& camera, const Mat4& viewProj, const Vec3& lightDir, const QualityPreset& q,
                                      const std::vector<DrawItem>& candidates) {
  const Frustum view(viewProj);
  Vec3 lo, hi;
  ReceiverBox(camera, view, q.shadowDistance, candidates, lo, hi);

  const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 axes = glm::lookAt(Vec3(0), lightDir, up);  // light space, through the origin
  Vec3 llo(std::numeric_limits<float>::max()), lhi(-std::numeric_limits<float>::max());
  for (const Vec3& corner : Corners(lo, hi)) {
    const Vec3 l = Vec3(axes * Vec4(corner, 1));
    llo = glm::min(llo, l);
    lhi = glm::max(lhi, l);
  }
  // Across the light, only the part of the box in view needs the map: what lies beside or
  // behind the camera is never looked up. The depth range stays the whole box's.
  Vec2 slo(std::numeric_limits<float>::max()), shi(-std::numeric_limits<float>::max());
  ForEachPointInView(view, viewProj, lo, hi, [&](const Vec3& p) {
    const Vec2 l = Vec2(axes * Vec4(p, 1));
    slo = glm::min(slo, l);
    shi = glm::max(shi, l);
  });
  if (slo.x <= shi.x) {
    llo = Vec3(glm::max(Vec2(llo), slo), llo.z);
    lhi = Vec3(glm::min(Vec2(lhi), shi), lhi.z);
  }
  // A square of whole metres; its centre snapped to whole texels so edges do not crawl.
  Fit fit;
  const float half = std::max(1.0f, std::ceil(std::max(lhi.x - llo.x, lhi.y - llo.y) * 0.5f));
  const float presetTexel = q.shadowDistance * 2.0f / static_cast<float>(q.shadowMapSize);
  fit.size = std::clamp(static_cast<int>(std::ceil(half * 2.0f / presetTexel / 64.0f)) * 64, 64, q.shadowMapSize);
  const float texel = half * 2.0f / static_cast<float>(fit.size);
  const Vec2 mid{std::floor((llo.x + lhi.x) * 0.5f / texel) * texel, std::floor((llo.y + lhi.y) * 0.5f / texel) * texel};
  // Light-space z runs towards the viewer of lookAt: the near side faces the light.
  const float nearZ = lhi.z + kCasterMargin, farZ = llo.z;
  fit.lightVP = glm::ortho(mid.x - half, mid.x + half, mid.y - half, mid.y + half, -nearZ, -farZ) * axes;
  return fit;
}

Mat4 ShadowPass::Draw(const Camera& camera, const Mat4& viewProj, const Vec3& lightDir, const QualityPreset& q,
                      const std::vector<DrawItem>& candidates, RenderStats& stats) {
  const Fit fit = FitToView(camera, viewProj, lightDir, q, candidates);
  Ensure(fit.size);
  stats.shadowMapSize = fit.size;
  texelSize_ = 1.0f / static_cast<float>(fit.size);
  DrawCasters(fit.lightVP, fit.size, candidates, stats);
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  return bias * fit.lightVP;
}

void ShadowPass::GatherCasters(const Mat4& lightVP, const std::vector<DrawItem>& candidates) {
  const Frustum lightBox(lightVP);
  casters_.clear();
  const Renderer* last = nullptr;
  for (const DrawItem& it : candidates) {
    // One shadow per renderer, from its first opaque material that casts.
    if (it.renderer == last) continue;
    if (!it.renderer->castShadows || (it.transparent && it.opacity >= 1) || !it.material->shader()->state().castsShadows) continue;
    last = it.renderer;
    if (it.dissolve.on && it.dissolve.value <= 0.0f) continue;
    // Outside the light's box a caster throws no shadow the camera can see.
    if (!lightBox.Sees(it.center, it.extents)) continue;
    // Half the depth writes: a closed caster's faces turned away from the light lie behind
    // its lit ones (a mirroring transform turns its winding round, so it keeps both).
    const bool cull = it.shadowMesh->closed && glm::determinant(glm::mat3(it.model)) > 0;
    casters_.push_back({&it, it.shadowMesh, cull});
  }
  // The map keeps the nearest depth whatever the order: casters of one mesh stand together.
  std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) {
    if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
    if (a.cull != b.cull) return a.cull < b.cull;
    return a.item->order < b.item->order;
  });
}

void ShadowPass::DrawCasters(const Mat4& lightVP, int size, const std::vector<DrawItem>& candidates, RenderStats& stats) {
  GatherCasters(lightVP, candidates);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  SetBlend(false);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glFrontFace(kShadowFrontFace);
  glCullFace(GL_BACK);

  // Runs of one mesh and culling: one instanced draw each; the casters alone in their run
  // draw plainly, before them.
  instances_.Clear();
  const std::size_t n = casters_.size();
  auto runEnd = [&](std::size_t i) {
    std::size_t j = i + 1;
    while (j < n && casters_[j].mesh == casters_[i].mesh && casters_[j].cull == casters_[i].cull) ++j;
    return j;
  };
  for (std::size_t i = 0, end = 0; i < n; i = end) {
    end = runEnd(i);
    if (end - i > 1)
      for (std::size_t k = i; k < end; ++k) instances_.Add(casters_[k].item->model, glm::mat3(0), Vec4(0));
  }
  instances_.Upload(stats);

  auto shadow = Shader::Find("shadow");
  bool culling = false;
  auto setCull = [&culling](bool cull) {
    if (cull == culling) return;
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    culling = cull;
  };
  for (const bool instanced : {false, true}) {
    bool begun = false;
    int modelLoc = -1;
    int firstInstance = 0;
    for (std::size_t i = 0; i < n;) {
      const std::size_t end = runEnd(i);
      const int count = static_cast<int>(end - i);
      const Caster& c = casters_[i];
      const bool drawn = (count > 1) == instanced;
      const int first = firstInstance;
      if (count > 1) firstInstance += count;
      i = end;
      if (!drawn) continue;
      if (!begun) {
        begun = true;
        const int variant = instanced ? Shader::kInstanced : Shader::kPlain;
        UseProgram(shadow->Program(variant), stats);
        SetMat4(*shadow, ID().viewProj, lightVP, variant);
        modelLoc = shadow->Location(ID().model, variant);
      }
      const int indices = c.mesh->Bind();
      if (!indices) continue;
      ++stats.bufferBinds;
      setCull(c.cull);
      if (instanced) {
        instances_.Attach(first);
        ++stats.bufferBinds;
        glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, count);
        InstanceBuffer::Detach();
      } else {
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(c.item->model));
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
      }
      ++stats.shadowDrawCalls;
      stats.vertices += static_cast<long long>(indices) * count;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

void ShadowPass::Bind(RenderStats& stats) {
  if (!texture_) Ensure(1);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  BindTexture(texture_.get(), stats);
  glActiveTexture(GL_TEXTURE0);
}

void ShadowPass::Ensure(int size) {
  if (fbo_ && size_ == size) return;
  fbo_.Reset();
  texture_.Reset();
  size_ = size;
  texture_ = GLObject(GLObject::Kind::Texture);
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  // 16 bits resolve the light's depth range to millimetres and halve what every shadow tap
  // reads and every caster writes.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  fbo_ = GLObject(GLObject::Kind::Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.get(), 0);
  glDrawBuffers(0, nullptr);
  glReadBuffer(GL_NONE);
}

}  // namespace engine

