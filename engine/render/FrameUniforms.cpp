/*
 * Uploads uniforms and keeps the values shared by a whole camera pass from being sent again for
 * each draw. UseFrame binds a shader variant's program and compares the pass stored for it with
 * the one in FrameData; only on a mismatch does it send the frame's values, through the Set
 * functions and the ids from ID(). Those functions write to whichever program is bound, so the
 * variant must be in use before they are called.
 */
#include "engine/render/FrameUniforms.h"

#include "engine/render/GL.h"
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/render/Shader.h"

namespace engine {

const UniformIds& ID() {
  // Filled by position: the order here must match the members of UniformIds, or ids land in the
  // wrong fields without a compile error. Being a function static, it is built on the first call.
  static const UniformIds ids{
      Shader::PropertyToID("u_model"),
      Shader::PropertyToID("u_normalMatrix"),
      Shader::PropertyToID("u_viewProj"),
      Shader::PropertyToID("u_cameraPos"),
      Shader::PropertyToID("u_time"),
      Shader::PropertyToID("u_lightDir"),
      Shader::PropertyToID("u_lightColor"),
      Shader::PropertyToID("u_ambient"),
      Shader::PropertyToID("u_fog"),
      Shader::PropertyToID("u_shadowMatrix"),
      Shader::PropertyToID("u_shadowTexel"),
      Shader::PropertyToID("u_shadowMap"),
      Shader::PropertyToID("u_shadowStrength"),
      Shader::PropertyToID("u_dissolve"),
      Shader::PropertyToID("u_dissolveEdgeColor"),
      Shader::PropertyToID("u_dissolveEdgeWidth"),
      Shader::PropertyToID("u_dissolveScale"),
      Shader::PropertyToID("_MainTex"),
      Shader::PropertyToID("_Glossiness"),
      Shader::PropertyToID("_Color"),
      Shader::PropertyToID("_Dissolve"),
      Shader::PropertyToID("_EdgeColor"),
      Shader::PropertyToID("_EdgeWidth"),
      Shader::PropertyToID("_NoiseScale"),
  };
  return ids;
}

// A negative location skips the upload, so callers can set a uniform that a variant does not have.
void SetMat4(Shader& s, int id, const Mat4& m, int variant) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec4(Shader& s, int id, const Vec4& v, int variant) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
}
void SetVec3(Shader& s, int id, const Vec3& v, int variant) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}
void SetVec2(Shader& s, int id, const Vec2& v, int variant) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform2fv(loc, 1, glm::value_ptr(v));
}
void SetFloat(Shader& s, int id, float v, int variant) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform1f(loc, v);
}
void SetInt(Shader& s, int id, int v, int variant) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform1i(loc, v);
}
// The name is turned into an id on each call, which the id overloads avoid.
void SetMat4(Shader& s, const char* name, const Mat4& m, int variant) { SetMat4(s, Shader::PropertyToID(name), m, variant); }
void SetVec4(Shader& s, const char* name, const Vec4& v, int variant) { SetVec4(s, Shader::PropertyToID(name), v, variant); }
void SetVec3(Shader& s, const char* name, const Vec3& v, int variant) { SetVec3(s, Shader::PropertyToID(name), v, variant); }
void SetVec2(Shader& s, const char* name, const Vec2& v, int variant) { SetVec2(s, Shader::PropertyToID(name), v, variant); }
void SetFloat(Shader& s, const char* name, float v, int variant) { SetFloat(s, Shader::PropertyToID(name), v, variant); }
void SetInt(Shader& s, const char* name, int v, int variant) { SetInt(s, Shader::PropertyToID(name), v, variant); }

void SetBlend(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque 1 stays 0.5 + 1
    // * 0.5 = 1, where SRC_ALPHA for both would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

bool ProgramStamps::UseFrame(Shader& s, int variant, const FrameData& f) {
  const unsigned program = s.Program(variant);
  if (!program) return false;
  glUseProgram(program);
  auto it = std::find_if(stamps_.begin(), stamps_.end(), [program](auto& p) { return p.first == program; });
  if (it == stamps_.end()) {
    // Starts at pass 0, which the renderer does not hand out first since it increments its counter
    // before use; a new program therefore gets its uniforms.
    stamps_.emplace_back(program, 0);
    it = stamps_.end() - 1;
  }
  // Uniform values stay with their program, so switching away and back within a pass needs only
  // the bind above.
  if (it->second == f.pass) return true;
  it->second = f.pass;
  const UniformIds& id = ID();
  SetMat4(s, id.viewProj, f.viewProj, variant);
  SetVec3(s, id.cameraPos, f.cameraPos, variant);
  SetFloat(s, id.time, f.time, variant);
  SetVec3(s, id.lightDir, f.lightDir, variant);
  SetVec3(s, id.lightColor, f.lightColor, variant);
  SetVec3(s, id.ambient, f.ambient, variant);
  SetVec4(s, id.fog, f.fog, variant);
  SetMat4(s, id.shadowMatrix, f.shadowMatrix, variant);
  SetVec2(s, id.shadowTexel, f.shadowTexel, variant);
  // A sampler takes the index of a texture unit, not a texture name.
  SetInt(s, id.shadowMap, kShadowUnit, variant);
  return true;
}

}  // namespace engine
