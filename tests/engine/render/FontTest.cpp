// Fonts: damaged files are refused with one message, layouts share one atlas per font, and
// the atlas grows without breaking the layouts made after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/render/Font.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) { return std::string(FERROLUNE_TEST_FIXTURES) + "/render/damaged_fonts/" + name; }

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FontLoading, DamagedFontsAreRefusedNamingTheFile) {
  for (const char* name : {"font_garbage_DejaVuSans.ttf", "font_trunc50k_DejaVuSans-Bold.ttf", "font_trunc1k_DejaVuSans-Bold.ttf"}) {
    SCOPED_TRACE(name);
    try {
      engine::Font::Load(Fixture(name));
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(engine::Font::FromBytes({}, "empty.ttf"), engine::ContentError);
  EXPECT_THROW(engine::Font::Load(Fixture("missing.ttf")), engine::ContentError);
  EXPECT_THROW(engine::Font::Load(Fixture("")), engine::ContentError) << "a folder is not a font";
}

TEST(FontLoading, EveryCutOfARealFontIsRefusedOrUsable) {
  const auto whole = Bytes(engine::Font::FindDefaultFile(false));
  ASSERT_GT(whole.size(), 1000u);
  for (std::size_t size : {std::size_t{12}, std::size_t{500}, whole.size() / 3, whole.size() - 1}) {
    SCOPED_TRACE(size);
    try {
      auto font = engine::Font::FromBytes({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}, "cut.ttf");
      font->Layout("Any text ★ €", 30, 200, 50);
    } catch (const engine::ContentError&) {
    }
  }
}

TEST(FontAtlas, EverySizeSharesOneAtlasThatGrowsWhenFull) {
  auto font = engine::Font::FromBytes(Bytes(engine::Font::FindDefaultFile(false)), "DejaVuSans.ttf");
  const auto small = font->Layout("Points", 20, 400, 100);
  const auto large = font->Layout("Points", 60, 400, 100);
  EXPECT_EQ(small.atlas, large.atlas) << "one atlas for every size";
  EXPECT_EQ(small.atlasVersion, font->atlasVersion());
  const int side = font->atlas()->width();

  // Many big glyphs do not fit the first atlas: it grows, and the old layouts are stale.
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (int size = 120; size <= 256; size += 17) font->Layout(letters, static_cast<float>(size), 1e9f, 300);
  EXPECT_GT(font->atlas()->width(), side);
  EXPECT_NE(small.atlasVersion, font->atlasVersion());

  // A layout made now points inside the atlas it names.
  const auto again = font->Layout("Points", 20, 400, 100);
  EXPECT_EQ(again.atlas, font->atlas());
  ASSERT_FALSE(again.glyphs.empty());
  for (const auto& g : again.glyphs) {
    EXPECT_GE(g.uv.x, 0);
    EXPECT_LE(g.uv.x + g.uv.width, 1);
    EXPECT_GE(g.uv.y, 0);
    EXPECT_LE(g.uv.y + g.uv.height, 1);
  }
  // Same text, same size: the same quads as before the atlas grew.
  ASSERT_EQ(again.glyphs.size(), small.glyphs.size());
  for (std::size_t i = 0; i < again.glyphs.size(); ++i) EXPECT_EQ(again.glyphs[i].rect.x, small.glyphs[i].rect.x);
}

}  // namespace
