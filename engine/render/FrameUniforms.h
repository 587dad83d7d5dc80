#pragma once
// What the renderer's passes share: the uniforms every scene shader gets once per camera
// pass, the ids they are set by, and the draw counters.

#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Shader;

struct FrameData {
  Mat4 viewProj{1};
  Vec3 cameraPos{0};
  float time = 0;
  Vec3 lightDir{0, -1, 0};
  Vec3 lightColor{0};
  Vec3 ambient{0};
  Vec4 fog{0};
  Mat4 shadowMatrix{1};
  float shadowStrength = 0;
  int shadowSamples = 1;
  Vec2 shadowTexel{0};
  int pass = 0;
};

struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int shadowMapSize = 0;  // texels along a side of the last shadow map drawn
};

// The texture unit the shadow map is bound to while the scene draws.
constexpr int kShadowUnit = 7;

// Uniform and property ids, looked up once.
struct UniformIds {
  int model, normalMatrix, viewProj, cameraPos, time, lightDir, lightColor, ambient, fog;
  int shadowMatrix, shadowTexel, shadowMap, shadowStrength;
  int dissolve, dissolveEdgeColor, dissolveEdgeWidth, dissolveScale;
  int mainTex, glossiness, color, dissolveProp, edgeColorProp, edgeWidthProp, noiseProp;
};
const UniformIds& ID();

void SetMat4(Shader& s, int id, const Mat4& m, int variant = 0);
void SetVec4(Shader& s, int id, const Vec4& v, int variant = 0);
void SetVec3(Shader& s, int id, const Vec3& v, int variant = 0);
void SetVec2(Shader& s, int id, const Vec2& v, int variant = 0);
void SetFloat(Shader& s, int id, float v, int variant = 0);
void SetInt(Shader& s, int id, int v, int variant = 0);
// By name, for the few uniforms set once a frame.
void SetMat4(Shader& s, const char* name, const Mat4& m, int variant = 0);
void SetVec4(Shader& s, const char* name, const Vec4& v, int variant = 0);
void SetVec3(Shader& s, const char* name, const Vec3& v, int variant = 0);
void SetVec2(Shader& s, const char* name, const Vec2& v, int variant = 0);
void SetFloat(Shader& s, const char* name, float v, int variant = 0);
void SetInt(Shader& s, const char* name, int v, int variant = 0);

// Alpha blending over what is drawn, or none.
void SetBlend(bool on);

// Which programs already have a camera pass's frame uniforms.
class ProgramStamps {
 public:
  void Clear() { stamps_.clear(); }
  // Binds a program and, once per camera pass, its frame uniforms. False when the program
  // cannot be had (its failure was reported when it first failed).
  bool UseFrame(Shader& s, int variant, const FrameData& f);

 private:
  std::vector<std::pair<unsigned, int>> stamps_;
};

}  // namespace engine
