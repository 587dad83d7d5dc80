// What textures leave in GL: their mipmap levels, and the glyph atlas sampled as white.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

std::vector<std::uint8_t> Level(unsigned texture, int level, int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// Each smaller level holds the rounded mean of the 2 x 2 texels it covers, down to 1 x 1.
TEST_F(RenderTest, MipmapLevelsAverageTheLevelAbove) {
  // 4 x 2: red values 0, 100, 200, 255 on the bottom row, 10, 20, 30, 41 above; the other
  // channels fixed.
  const std::array<std::uint8_t, 8> red = {0, 100, 200, 255, 10, 20, 30, 41};
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t r : red) rgba.insert(rgba.end(), {r, 50, 255, 255});
  auto texture = std::make_shared<engine::Texture>(4, 2, rgba);
  const unsigned id = texture->GLHandle();
  ASSERT_NE(id, 0u);

  const auto one = Level(id, 1, 2, 1);
  EXPECT_EQ(one[0], (0 + 100 + 10 + 20 + 2) / 4);
  EXPECT_EQ(one[4], (200 + 255 + 30 + 41 + 2) / 4);
  EXPECT_EQ(one[1], 50);
  EXPECT_EQ(one[2], 255);
  const auto two = Level(id, 2, 1, 1);
  EXPECT_EQ(two[0], (one[0] + one[4] + one[0] + one[4] + 2) / 4);
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
}

// The atlas keeps one byte a texel: coverage, read back as red; sampling turns it into white
// with the coverage in alpha, which the text drawn by the UI relies on.
TEST_F(RenderTest, TheGlyphAtlasIsOneChannelSampledAsWhite) {
  auto font = engine::Font::Default();
  font->Layout("Ag", 32, 0, 0, engine::TextAnchor::UpperLeft, false);
  const unsigned id = font->atlas()->GLHandle();
  ASSERT_NE(id, 0u);
  glBindTexture(GL_TEXTURE_2D, id);
  GLint format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  EXPECT_EQ(format, GL_R8);
  std::array<GLint, 4> swizzle{};
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle.data());
  EXPECT_EQ(swizzle, (std::array<GLint, 4>{GL_ONE, GL_ONE, GL_ONE, GL_RED}));
  const int side = font->atlas()->width();
  const auto pixels = Level(id, 0, side, side);
  bool covered = false;
  for (std::size_t i = 0; i < pixels.size() && !covered; i += 4) covered = pixels[i] > 200;
  EXPECT_TRUE(covered) << "no glyph in the atlas";
}

}  // namespace
}  // namespace rendertest
