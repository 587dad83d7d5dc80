/*
 * Draws the world's text components as blended, textured quads. For each visible text it refreshes
 * the cached glyph vertices if needed, sends them to one shared stream buffer and draws them with
 * the text's own matrix and colour. Shader, blend state and buffer are set up once, at the first
 * text that has glyphs, so a world without text costs no GL calls.
 */
#include "engine/render/WorldTextPass.h"

#include "engine/render/GL.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/GLSetup.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

// The glyph vertices of a world text, laid out again only when the text, its settings or the
// font's atlas changed.
const WorldText::Glyphs& GlyphsOf(WorldText& t, Font& font) {
  WorldText::Glyphs& g = t.glyphs;
  // Colour and opacity are not compared: they go to the shader as a uniform, so fading a text does
  // not lay it out again.
  if (g.atlasVersion == font.atlasVersion() && g.text == t.text && g.fontSize == t.fontSize &&
      g.characterSize == t.characterSize && g.anchor == t.anchor && g.alignment == t.alignment && g.bold == t.bold)
    return g;
  const float size = static_cast<float>(std::max(t.fontSize, 4));
  // The first layout only measures the block; the second aligns the lines within that measured
  // size.
  const TextLayout probe = font.Layout(t.text, size, 0, 0, TextAnchor::UpperLeft, false);
  const Vec2 block = probe.preferredSize;
  const TextLayout layout = font.Layout(t.text, size, block.x, block.y, t.alignment, false);
  // Splits the anchor into row and column. Value 4 gives row 1 and column 1, so a 200 x 50 block
  // moves by (−100, −25) and is centred on the origin. Row 0 puts the block below the origin, as y
  // points up.
  const int av = static_cast<int>(t.anchor) / 3, ah = static_cast<int>(t.anchor) % 3;
  const Vec2 offset{ah == 0 ? 0 : (ah == 1 ? -block.x * 0.5f : -block.x), av == 0 ? -block.y : (av == 1 ? -block.y * 0.5f : 0)};
  // World units per layout pixel: a line height of 60 with characterSize 1.5 gives 0.025. The
  // minimum of 1 avoids dividing by zero.
  const float unit = t.characterSize / std::max(font.LineHeight(size), 1.0f);
  g.vertices.clear();
  for (auto& q : layout.glyphs) {
    const float x0 = (q.rect.x + offset.x) * unit, y0 = (q.rect.y + offset.y) * unit;
    const float x1 = x0 + q.rect.width * unit, y1 = y0 + q.rect.height * unit;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
    const float quad[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    // Eight floats a vertex, with the normal along −z; the count in Draw and the stream's
    // attribute layout depend on this order.
    for (auto& p : quad) g.vertices.insert(g.vertices.end(), {p[0], p[1], 0, 0, 0, -1, p[2], p[3]});
  }
  g.text = t.text;
  g.fontSize = t.fontSize;
  g.characterSize = t.characterSize;
  g.anchor = t.anchor;
  g.alignment = t.alignment;
  g.bold = t.bold;
  g.atlas = layout.atlas;
  // The version these uvs were laid out with, so a later atlas change fails the test above.
  g.atlasVersion = layout.atlasVersion;
  return g;
}

}  // namespace

WorldTextPass::WorldTextPass() : stream_([] { gl::SetMeshVertexLayout(); }) {}

void WorldTextPass::Draw(World& world, const Camera& camera, const FrameData& f, ProgramStamps& stamps, RenderStats& stats,
                         std::vector<std::string>& problems) {
  bool begun = false;
  std::shared_ptr<Shader> shader;
  world.ForEachObjectOfType<WorldText>([&](WorldText& t) {
    if (!t.enabled() || t.text.empty() || camera.CullsLayer(t.gameObject().layer())) return;
    Font* font = nullptr;
    try {
      font = Font::Default(t.bold).get();
    } catch (const std::exception& e) {
      problems.push_back(e.what());  // reported once, which stops the run
      return;
    }
    const WorldText::Glyphs& glyphs = GlyphsOf(t, *font);
    if (glyphs.vertices.empty()) return;
    if (!begun) {
      // Set even if the shader cannot be used, so later texts return at the null test instead of
      // trying again.
      begun = true;
      shader = Shader::Find("text");
      if (!stamps.UseFrame(*shader, Shader::kPlain, f, stats)) shader.reset();
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      SetBlend(true);
      stream_.Bind(stats);
    }
    if (!shader) return;
    const auto& v = glyphs.vertices;
    // New storage for each text, so data that an earlier draw may still be reading is not
    // overwritten.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    SetMat4(*shader, ID().model, t.transform().localToWorldMatrix());
    Vec4 color = t.color.ToVec4();
    // Scales alpha only: 0.8 at opacity 0.5 draws at 0.4.
    color.w *= std::clamp(t.opacity, 0.0f, 1.0f);
    SetVec4(*shader, ID().color, color);
    glActiveTexture(GL_TEXTURE0);
    BindTexture(glyphs.atlas->GLHandle(), stats);
    SetInt(*shader, ID().mainTex, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 8));
    ++stats.drawCalls;
    stats.vertices += static_cast<long long>(v.size() / 8);
  });
}

}  // namespace engine
