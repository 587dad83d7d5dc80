/*
 * Turns the overlay's list of quads into one vertex stream and draws it in as few calls as
 * submission order allows. BuildVertices places the corners, drops quads that cannot be seen and
 * records the rest in shown_; DrawRuns then groups neighbours in shown_ that can share a texture
 * and scissor box. The two are tied by position: entry i of shown_ owns the six vertices from i *
 * 6 on.
 */
#include "engine/render/OverlayPass.h"

#include "engine/render/GL.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/render/FrameUniforms.h"
#include "engine/render/Overlay.h"
#include "engine/render/Rect.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

OverlayPass::OverlayPass()
    : stream_([] {
        const GLsizei stride = 16 * sizeof(float);
        // Must match what BuildVertices writes. The sizes add up to the 16 floats of the stride,
        // with attributes starting at floats 0, 3, 6, 8 and 12: position; local offset and corner
        // radius; uv; colour; half size, kind and a zero.
        const int sizes[] = {3, 3, 2, 4, 4};
        std::size_t offset = 0;
        for (GLuint i = 0; i < 5; ++i) {
          glEnableVertexAttribArray(i);
          glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
          offset += static_cast<std::size_t>(sizes[i]);
        }
      }) {}

void OverlayPass::Draw(const Overlay& overlay, int width, int height, unsigned whiteTexture, RenderStats& stats) {
  if (overlay.draws().empty()) return;
  auto ui = Shader::Find("ui");
  Shader& s = *ui;
  UseProgram(s.Program(), stats);
  SetVec2(s, "u_screenSize", Vec2(static_cast<float>(width), static_cast<float>(height)));
  SetInt(s, "u_texture", 0);
  SetBlend(true);
  // Every quad lies at z = 0, so submission order alone must decide what covers what.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Comes before glBufferData, which fills whichever array buffer is bound.
  stream_.Bind(stats);
  BuildVertices(overlay, width, height);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  DrawRuns(whiteTexture, stats);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  SetBlend(false);
}

namespace {

// What the ui shader does with a quad's texture: 0 multiplies the colour by it, 1 takes its
// alpha as the glyphs' coverage, 2 reads none (a plain quad).
float Kind(const OverlayDraw& d) { return d.text ? 1.0f : d.texture ? 0.0f : 2.0f; }

}  // namespace

void OverlayPass::BuildVertices(const Overlay& overlay, int width, int height) {
  const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  vertices_.clear();
  shown_.clear();
  for (const OverlayDraw& d : overlay.draws()) {
    const Vec2 half{d.rect.width * 0.5f, d.rect.height * 0.5f};
    const Vec2 corners[4] = {{d.rect.xMin(), d.rect.yMin()}, {d.rect.xMax(), d.rect.yMin()}, {d.rect.xMax(), d.rect.yMax()}, {d.rect.xMin(), d.rect.yMax()}};
    Vec2 placed[4];
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int k = 0; k < 4; ++k) {
      placed[k] = d.transform ? d.transform->Apply(corners[k]) : corners[k];
      lo = glm::min(lo, placed[k]);
      hi = glm::max(hi, placed[k]);
    }
    const Rect reach = d.clip ? Rect::Intersect(*d.clip, screen) : screen;
    // Tests the box around the placed corners, so a rotated quad may be kept though only its box
    // reaches the screen. Touching an edge is not enough: on a screen 800 wide, a quad starting at
    // x = 800 is dropped.
    if (hi.x <= reach.xMin() || hi.y <= reach.yMin() || lo.x >= reach.xMax() || lo.y >= reach.yMax()) continue;
    // Points into the overlay's own list, so it holds only while that list is unchanged.
    shown_.push_back(&d);
    const Vec2 uvs[4] = {{d.uv.xMin(), d.uv.yMin()}, {d.uv.xMax(), d.uv.yMin()}, {d.uv.xMax(), d.uv.yMax()}, {d.uv.xMin(), d.uv.yMax()}};
    // Offsets from the centre before any transform, so they span -half to half even on a rotated
    // quad.
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
      const Vec2 p = placed[k];
      vertices_.insert(vertices_.end(), {p.x, p.y, 0, local[k].x, local[k].y, d.cornerRadius, uvs[k].x, uvs[k].y, d.color.r,
                                         d.color.g, d.color.b, d.color.a, half.x, half.y, Kind(d), 0});
    }
  }
}

// A plain quad reads no texture, so it joins a run of any texture and clip: panels and the
// text on them are one draw.
void OverlayPass::DrawRuns(unsigned whiteTexture, RenderStats& stats) {
  std::size_t i = 0;
  while (i < shown_.size()) {
    const OverlayDraw& first = *shown_[i];
    Texture* texture = first.texture.get();
    std::size_t j = i + 1;
    // Clips must be equal, or both absent, since the scissor is set once per run. The run takes
    // the first texture it meets: plain, text A, plain, image B under one clip gives a run of
    // three with A, then one with B.
    for (; j < shown_.size() && shown_[j]->clip == first.clip; ++j) {
      Texture* t = shown_[j]->texture.get();
      if (t && texture && t != texture) break;
      if (t) texture = t;
    }
    glActiveTexture(GL_TEXTURE0);
    BindTexture(texture ? texture->GLHandle() : whiteTexture, stats);
    if (first.clip) {
      const Rect& c = *first.clip;
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(c.width))), static_cast<GLsizei>(std::max(0.0f, std::ceil(c.height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // A run with i = 2 and j = 5 draws 18 vertices from vertex 12.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
    ++stats.drawCalls;
    stats.vertices += static_cast<long long>((j - i) * 6);
    i = j;
  }
}

}  // namespace engine
