/*
 * Turns the drawn scene target into the frame, choosing between a shader pass and a plain blit.
 * RememberView should run before Apply, since DrawEffects reads the matrices and clip range it
 * stores. DrawEffects picks a shader variant from the active effects, uploads the uniforms for
 * that variant and draws one triangle over the bound frame. The scene's colour and depth textures
 * are its inputs, so scene and frame must be different targets.
 */
#include "engine/render/PostPass.h"

#include "engine/render/GL.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/FrameTargets.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Shader.h"

namespace engine {

PostPass::PostPass() : emptyVao_(GLObject::Kind::VertexArray) {}

void PostPass::RememberView(const Camera& camera, const Mat4& viewProj) {
  // On the first call there is no earlier view, so both matrices become the same and the camera
  // shows no motion. Later calls shift by one: after views A, B and C the pair is B and C.
  prevViewProj_ = havePrev_ ? lastViewProj_ : viewProj;
  lastViewProj_ = viewProj;
  havePrev_ = true;
  lastClip_ = {std::max(camera.nearClipPlane, 1e-4f), camera.farClipPlane};
}

// Effects, or a scaled copy (the post shader with no effect samples faster than a scaling
// blit on software rasterisers).
void PostPass::Apply(const FrameTarget& scene, const FrameTarget& frame, const PostProcessProfile& profile, RenderStats& stats) {
  if (profile.AnyActive() || scene.width != frame.width || scene.height != frame.height) {
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo.get());
    glViewport(0, 0, frame.width, frame.height);
    DrawEffects(scene, frame, profile, stats);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo.get());
    // Sizes are equal on this branch, so nearest filtering copies pixel for pixel.
    glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
}

void PostPass::DrawEffects(const FrameTarget& scene, const FrameTarget& frame, const PostProcessProfile& profile, RenderStats& stats) {
  auto post = Shader::Find("post");
  Shader& s = *post;
  const int v = (profile.motionBlur.active ? Shader::kMotionBlur : 0) | (profile.depthOfField.active ? Shader::kDepthOfField : 0) |
                (profile.colorAdjustments.active ? Shader::kColorAdjust : 0) | (profile.vignette.active ? Shader::kVignette : 0);
  glUseProgram(s.Program(v));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene.color.get());
  SetInt(s, "u_scene", 0, v);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, scene.depth.get());
  SetInt(s, "u_depth", 1, v);
  glActiveTexture(GL_TEXTURE0);
  SetVec2(s, "u_texel", Vec2(1.0f / static_cast<float>(scene.width), 1.0f / static_cast<float>(scene.height)), v);
  SetVec2(s, "u_clip", lastClip_, v);
  SetMat4(s, "u_invViewProj", glm::inverse(lastViewProj_), v);
  SetMat4(s, "u_prevViewProj", prevViewProj_, v);
  const auto& mb = profile.motionBlur;
  SetFloat(s, "u_motionBlur", mb.active ? std::clamp(mb.intensity, 0.0f, 1.0f) : 0.0f, v);
  SetFloat(s, "u_motionClamp", std::max(mb.clamp, 0.0f), v);
  const auto& dof = profile.depthOfField;
  // maxBlur counts full-resolution pixels, but the blur works on the scene target. A 960 wide
  // scene in a 1920 wide frame gives 0.5, so a blur of 6 becomes 3.
  const float scale = static_cast<float>(scene.width) / static_cast<float>(frame.width);
  SetVec4(s, "u_dof", dof.active ? Vec4(dof.focusDistance, dof.aperture, dof.focalLength, dof.maxBlur * scale) : Vec4(0), v);
  const auto& ca = profile.colorAdjustments;
  SetFloat(s, "u_exposure", ca.postExposure, v);
  SetFloat(s, "u_contrast", ca.contrast, v);
  SetVec4(s, "u_colorFilter", ca.colorFilter.ToVec4(), v);
  SetFloat(s, "u_hueShift", ca.hueShift, v);
  SetFloat(s, "u_saturation", ca.saturation, v);
  const auto& vg = profile.vignette;
  SetVec4(s, "u_vignetteColor", vg.color.ToVec4(), v);
  SetVec4(s, "u_vignette", vg.active ? Vec4(vg.center, std::clamp(vg.intensity, 0.0f, 1.0f), std::clamp(vg.smoothness, 0.01f, 1.0f)) : Vec4(0), v);
  SetFloat(s, "u_aspect", static_cast<float>(frame.width) / static_cast<float>(frame.height), v);
  glBindVertexArray(emptyVao_.get());
  // The draw reads no vertex buffer; the empty vertex array is bound because core profile GL
  // refuses to draw without one.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
}

}  // namespace engine
