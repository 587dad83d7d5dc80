#pragma once
// DejaVu Sans (regular and bold) rasterised with FreeType, glyph by glyph as text needs them,
// into one atlas per font that holds every size in use; and text layout into glyph quads.
// Used by the UI's Text and by world-space text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct GlyphQuad {
  Rect rect;   // in pixels, relative to the lower-left corner of the layout rectangle
  Rect uv;     // in the atlas, 0 … 1, v up
  int index;   // index of the character in the text (code points), for visible limits
};

struct TextLayout {
  std::shared_ptr<Texture> atlas;  // one-channel coverage stored in alpha, white RGB
  std::vector<GlyphQuad> glyphs;
  Vec2 preferredSize{0, 0};        // width of the widest line, height of all lines
  int lineCount = 0;
  int characterCount = 0;          // code points in the text
  float pixelSize = 0;             // the glyph size the quads are scaled from
  int atlasVersion = 0;            // the font's atlasVersion() the quads were made for
};

class Font {
 public:
  // Reads a TrueType file; throws ContentError on failure.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);
  // A font from the bytes of a TrueType file; throws ContentError naming `name` unless the
  // font opens and draws the basic Latin letters.
  static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, const std::string& name);
  // DejaVu Sans from assets/fonts, else from the system's fonts-dejavu-core; cached.
  static std::shared_ptr<Font> Default(bool bold = false);
  // Where the default font files are found; empty when missing.
  static std::filesystem::path FindDefaultFile(bool bold);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Lays UTF-8 text out in a rectangle of rectWidth x rectHeight pixels. '\n' breaks lines;
  // with wrap, words that pass rectWidth go to the next line. Only the first
  // visibleCharacterLimit code points get quads (negative: all). The alignment places the
  // block inside the rectangle; text may overflow it.
  TextLayout Layout(std::string_view text, float fontSize, float rectWidth, float rectHeight,
                    TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true,
                    int visibleCharacterLimit = -1);
  // The same into a layout kept by the caller: its glyph list keeps its capacity, so laying
  // out a changed text of the same length allocates nothing.
  void LayoutInto(TextLayout& out, std::string_view text, float fontSize, float rectWidth, float rectHeight,
                  TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true, int visibleCharacterLimit = -1);
  // Line height in pixels at a size.
  float LineHeight(float fontSize) const;
  float lineSpacing = 1.0f;

  // Changes when the atlas is rebuilt (grown or restarted): layouts made before it are
  // stale and must be laid out again.
  int atlasVersion() const;
  // The atlas texture now (for tests and figures).
  std::shared_ptr<Texture> atlas() const;

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes UTF-8 into code points; bad bytes read as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// The same into a list kept by the caller (cleared first).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
