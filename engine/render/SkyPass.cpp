/*
 * Draws the sky as three vertices without attributes, coloured from a gradient texture on unit 0.
 * Each draw compares the sky's colours and exponent with those last baked and makes a new 1024 x 1
 * strip only when they differ. Opaque depth must already be in the bound framebuffer.
 */
#include "engine/render/SkyPass.h"

#include "engine/render/GL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

SkyPass::SkyPass() : emptyVao_(GLObject::Kind::VertexArray) {}
SkyPass::~SkyPass() = default;

// The sky's colours by the height of the view direction, −1 (straight down) to 1 (up): the
// horizon colour at 0, the top colour above along the sky's exponent, the bottom one below.
void SkyPass::BakeGradient(const EnvironmentSettings& env) {
  const std::array<float, 10> key{env.skyTopColor.r,     env.skyTopColor.g,     env.skyTopColor.b,
                                  env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b,
                                  env.skyBottomColor.r,  env.skyBottomColor.g,  env.skyBottomColor.b,
                                  env.skyExponent};
  // Without the pointer test, a first sky whose ten values are all 0 would match the initial key
  // and leave no texture to bind.
  if (gradient_ && key == gradientKey_) return;
  gradientKey_ = key;
  constexpr int kSize = 1024;
  std::vector<std::uint8_t> rgba(kSize * 4);
  const Vec3 top(env.skyTopColor.r, env.skyTopColor.g, env.skyTopColor.b);
  const Vec3 horizon(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b);
  const Vec3 bottom(env.skyBottomColor.r, env.skyBottomColor.g, env.skyBottomColor.b);
  for (int i = 0; i < kSize; ++i) {
    // Taken at texel centres: i = 0 gives about −0.999 and i = 512 about 0.001, so no texel falls
    // exactly on the horizon.
    const float y = (static_cast<float>(i) + 0.5f) / kSize * 2.0f - 1.0f;
    // Below the horizon the curve is fixed: y = −0.25 is already half the bottom colour.
    const Vec3 c = y >= 0 ? glm::mix(horizon, top, std::pow(y, std::max(env.skyExponent, 0.01f)))
                          : glm::mix(horizon, bottom, std::sqrt(-y));
    for (int k = 0; k < 3; ++k)
      rgba[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(k)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
  }
  gradient_ = std::make_shared<Texture>(kSize, 1, std::move(rgba));
  // Set before the first GLHandle, whose upload reads them. Clamping keeps the straight-up colour
  // from filtering into the straight-down one at the strip's ends.
  gradient_->mipmaps = false;
  gradient_->wrapMode = WrapMode::Clamp;
}

void SkyPass::Draw(const Camera& camera, const Mat4& viewProj, const EnvironmentSettings& env, RenderStats& stats) {
  BakeGradient(env);
  auto sky = Shader::Find("sky");
  glUseProgram(sky->Program());
  SetMat4(*sky, "u_invViewProj", glm::inverse(viewProj));
  SetVec3(*sky, "u_cameraPos", camera.transform().position());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gradient_->GLHandle());
  SetInt(*sky, "u_skyGradient", 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Still off on return: a later pass that writes depth has to turn the mask on itself.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  SetBlend(false);
  glBindVertexArray(emptyVao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

}  // namespace engine
