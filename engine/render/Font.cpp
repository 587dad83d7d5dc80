/*
 * Loads font faces through FreeType and turns text into textured quads. A layout decodes the
 * UTF-8, puts the glyphs it needs into the atlas, breaks the code points into lines and places a
 * quad for each visible glyph. The steps share the state in Impl: the glyph cache, the atlas with
 * its packing position, and scratch lists that the next layout overwrites. Growing or restarting
 * the atlas makes a new texture and raises the version, so glyphs must be in place before a layout
 * records its atlas and computes texture coordinates.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/render/GLSetup.h"

namespace engine {
namespace {

// The side doubles from the first value to the largest, 512, 1024, 2048, 4096, so the largest must
// stay a power-of-two multiple of the first.
constexpr int kFirstAtlasSide = 512;
constexpr int kMaxAtlasSide = 4096;
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;
// A font must draw these to be used.
constexpr std::string_view kProbe = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz?";

// The atlas: white glyphs whose coverage is the alpha, one byte a pixel on the CPU and in GL
// (sampled as white with the coverage in alpha), bottom row first like every texture.
class AtlasTexture : public Texture {
 public:
  // Coverage starts at zero, so the gaps between glyphs are transparent.
  AtlasTexture(int side, int version)
      : Texture(side, side, NoPixels{}), coverage_(static_cast<std::size_t>(side) * side, 0) {
    mipmaps = false;
    wrapMode = WrapMode::Clamp;
    SetName("font atlas " + std::to_string(version));
  }
  // A coverage bitmap (top row first) with its top-left corner at (x, y) counted from the top.
  void Write(int x, int y, const FT_Bitmap& b) {
    // Rows are flipped on the way in: in an atlas 512 high, the first row of a bitmap at y = 1
    // lands in stored row 512 - 1 - 1 = 510. There is no bounds check; the rectangle must come
    // from Place.
    for (unsigned r = 0; r < b.rows; ++r) {
      const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch;
      std::memcpy(&coverage_[static_cast<std::size_t>(height_ - 1 - (y + static_cast<int>(r))) * width_ + x], src, b.width);
    }
    dirty_ = true;
  }
  // The rows of a smaller atlas, kept at the same distance from the top.
  void CopyFrom(const AtlasTexture& old) {
    // With the bottom row stored first, the old rows go to the end of the buffer: growing from 512
    // to 1024 moves old row 0 to row 512. Glyph positions count from the top, so they hold without
    // change.
    const auto row = static_cast<std::size_t>(old.width());
    for (int r = 0; r < old.height(); ++r)
      std::memcpy(&coverage_[static_cast<std::size_t>(height_ - old.height() + r) * width_],
                  &old.coverage_[static_cast<std::size_t>(r) * row], row);
    dirty_ = true;
  }

 protected:
  void Upload() override {
    // The rows are packed without padding, while GL's default expects each to start on a multiple
    // of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL has no texture swizzle: white texels with the coverage as alpha sample the same.
    rgba_.resize(coverage_.size() * 4);
    for (std::size_t i = 0; i < coverage_.size(); ++i) {
      rgba_[i * 4] = rgba_[i * 4 + 1] = rgba_[i * 4 + 2] = 255;
      rgba_[i * 4 + 3] = coverage_[i];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, coverage_.data());
    // Red, green and blue read as one and alpha reads the single stored channel, so a shader sees
    // white with coverage as alpha.
    const GLint white[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
#endif
    gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  }

 private:
  std::vector<std::uint8_t> coverage_;
#ifdef __EMSCRIPTEN__
  std::vector<std::uint8_t> rgba_;
#endif
};

struct Glyph {
  int x = 0, y = 0, width = 0, height = 0;  // in the atlas, from its top-left corner
  float left = 0, top = 0, advance = 0;     // pixels at the glyph's size
};

// The size sits in the upper 32 bits and the code point in the lower, so the same letter at 16 and
// 24 pixels gives two entries.
std::uint64_t GlyphKey(int pixelSize, char32_t c) { return (static_cast<std::uint64_t>(pixelSize) << 32) | c; }

// A laid-out line: a range of code points and its width.
struct Line {
  // end is exclusive and leaves out the newline or the space at which the line was broken.
  std::size_t begin, end;
  float width;
};

}  // namespace

struct Font::Impl {
  std::vector<std::uint8_t> data;  // FreeType reads the face from here while the font lives
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The size last set on the face, to skip setting it again; 0 before the first glyph.
  int sizeSet = 0;
  float unitsToHeight = 0;  // font units per pixel of ascent-to-descent height, inverted

  // Pointers to these entries survive later insertions, but not the clear in Restart.
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::shared_ptr<AtlasTexture> texture;
  int version = 0;
  int side = 0;
  // Glyphs are packed in rows called shelves: the next free x, the top of the current shelf, and
  // the height of its tallest glyph so far.
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  // Scratch lists of Layout, kept across calls.
  std::vector<char32_t> codePoints;
  std::vector<Line> lines;

  // The glyph of c at a size, else the replacement character's, else '?'.
  const Glyph* GlyphOf(int pixelSize, char32_t c);
  // Every glyph of codePoints, so a full atlas restarts while they go in, never later.
  void WarmGlyphs(int pixelSize);
  // codePoints into lines, with their widths in pixels of the layout (s per glyph pixel).
  void BreakLines(int pixelSize, float s, bool wrap, float rectWidth);
  // Quads for the lines, the block placed in the rectangle by the alignment.
  void PlaceLines(TextLayout& out, int pixelSize, float s, float lineSpacing, float rectWidth, float rectHeight,
                  TextAnchor alignment, int visibleCharacterLimit);

  ~Impl() {
    // The face goes before the library that owns it. The font bytes it reads are a member, so they
    // outlive this body.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  float Scale(float pixelSize) const { return pixelSize * unitsToHeight; }

  void Restart(int newSide) {
    // Cached positions refer to the old texture, so they are dropped with it. Layouts that hold
    // the old texture keep it alive through their own pointer.
    glyphs.clear();
    side = newSide;
    texture = std::make_shared<AtlasTexture>(side, ++version);
    shelfX = shelfY = 1;
    shelfHeight = 0;
  }

  // Keeps the cached glyphs and the shelf position, since both count from the top-left corner. The
  // version still rises, because texture coordinates are fractions of the side and the old ones no
  // longer fit.
  void Grow() {
    auto old = texture;
    side *= 2;
    texture = std::make_shared<AtlasTexture>(side, ++version);
    texture->CopyFrom(*old);
  }

  // A place for a w x h bitmap, growing or restarting the atlas when it is full.
  bool Place(int w, int h, int& x, int& y) {
    // Each glyph needs a free pixel on both sides, so a bitmap over 4094 in either direction
    // cannot fit even in an empty atlas of full size. Refusing it here is what lets the loop below
    // end.
    if (w + 2 > kMaxAtlasSide || h + 2 > kMaxAtlasSide) return false;
    // A glyph wider than the atlas would write past its rows: grow first.
    while (w + 2 > side) Grow();
    for (;;) {
      // Starts a new shelf when the row is full: at side 512 with shelfX 500, a glyph 20 wide
      // would need 521, so it moves to x = 1 below the tallest glyph of the shelf.
      if (shelfX + w + 1 > side) {
        shelfX = 1;
        shelfY += shelfHeight + 1;
        shelfHeight = 0;
      }
      if (shelfY + h + 1 <= side) break;
      if (side < kMaxAtlasSide) Grow();
      else Restart(kMaxAtlasSide);
    }
    x = shelfX;
    y = shelfY;
    // The extra pixel keeps linear filtering at a glyph's edge from picking up its neighbour.
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }

  // Rasterises a glyph into the atlas; null when the font has no usable glyph for c.
  const Glyph* Rasterise(int pixelSize, char32_t c) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Index 0 is FreeType's answer for a character the font lacks.
    if (index == 0) return nullptr;
    if (sizeSet != pixelSize) {
      // pixelSize means the height from ascent to descent, while FreeType takes the em size. With
      // 2000 units per em and 2400 from ascender to descender, 24 pixels give an em of 20. It is
      // passed in 64ths, as 1280, and at 72 dpi a point equals a pixel.
      const double em = static_cast<double>(pixelSize) * face->units_per_EM * unitsToHeight;
      if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) != 0) return nullptr;
      sizeSet = pixelSize;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    // A glyph with no rows, such as a space, passes whatever its pixel mode.
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.rows > 0) return nullptr;
    Glyph g;
    g.width = static_cast<int>(b.width);
    g.height = static_cast<int>(b.rows);
    g.left = static_cast<float>(slot->bitmap_left);
    g.top = static_cast<float>(slot->bitmap_top);
    // This advance is 16.16 fixed point; its fraction is kept so that scaled text keeps even
    // spacing.
    g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    if (g.width > 0 && g.height > 0) {
      if (!Place(g.width, g.height, g.x, g.y)) return nullptr;
      texture->Write(g.x, g.y, b);
    }
    // Stored after Place, because Place may restart the atlas and clear the map, which would drop
    // an entry added earlier.
    return &(glyphs[GlyphKey(pixelSize, c)] = g);
  }

  const Glyph* Find(int pixelSize, char32_t c) {
    const auto it = glyphs.find(GlyphKey(pixelSize, c));
    return it != glyphs.end() ? &it->second : Rasterise(pixelSize, c);
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  DecodeUtf8(text, out);
  return out;
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  // No sequence yields more code points than it has bytes, so this one reservation is enough.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    if (i + static_cast<std::size_t>(extra) >= text.size()) {  // cut short
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh and a plain
    // letter there is kept.
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::string read;
  try {
    read = ReadRegularFile(file, kMaxFontBytes);
  } catch (const FileReadError& e) {
    switch (e.kind()) {
      case FileReadError::Kind::Missing:
      case FileReadError::Kind::NotRegular: throw ContentError(file.string(), "", "", "missing font file");
      case FileReadError::Kind::TooLarge: throw ContentError(file.string(), "", "", "font file too large");
      case FileReadError::Kind::Unreadable: throw ContentError(file.string(), "", "", "cannot read the font");
    }
    throw;
  }
  return FromBytes(std::vector<std::uint8_t>(read.begin(), read.end()), file.string());
}

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, const std::string& name) {
  auto font = std::shared_ptr<Font>(new Font());
  Impl& f = *font->impl_;
  // The bytes must be in their final place before the face opens, because FreeType does not copy
  // them. If a check below throws, Impl's destructor frees what was opened.
  f.data = std::move(bytes);
  if (f.data.empty() || f.data.size() > kMaxFontBytes) throw ContentError(name, "", "", "not a TrueType font");
  if (FT_Init_FreeType(&f.library) != 0) throw ContentError(name, "", "", "the font library cannot start");
  if (FT_New_Memory_Face(f.library, f.data.data(), static_cast<FT_Long>(f.data.size()), 0, &f.face) != 0 ||
      !FT_IS_SCALABLE(f.face) || FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) != 0 || f.face->units_per_EM == 0 ||
      f.face->ascender <= f.face->descender)
    throw ContentError(name, "", "", "not a TrueType font");
  // The descender is normally negative, so the difference is the full height: 1900 and -500 give
  // 1/2400, and Scale(24) is then 0.01 pixels per font unit.
  f.unitsToHeight = 1.0f / static_cast<float>(f.face->ascender - f.face->descender);
  f.Restart(kFirstAtlasSide);
  // Also leaves these glyphs in the atlas at 16 pixels. '?' is among them because GlyphOf falls
  // back to it last.
  for (char c : kProbe)
    if (!f.Find(16, static_cast<char32_t>(c)))
      throw ContentError(name, "", "", std::string("the font cannot draw its letters (\"") + c +
                                           "\" is missing, broken or larger than the atlas)");
  return font;
}

std::filesystem::path Font::FindDefaultFile(bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> candidates;
  if (Engine* e = Engine::TryCurrent()) candidates.push_back(e->resources().root() / "fonts" / file);
  candidates.push_back(std::filesystem::path(FERROLUNE_SOURCE_ASSETS) / "fonts" / file);
  candidates.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file);
  for (auto& c : candidates) {
    // The error code form does not throw, so an unreadable place simply passes the turn to the
    // next candidate.
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) return c;
  }
  return {};
}

std::shared_ptr<Font> Font::Default(bool bold) {
  static std::shared_ptr<Font> cache[2];
  // One slot for regular and one for bold, held until the process ends. A failed load throws
  // before the slot is filled, so the next call searches again.
  auto& slot = cache[bold ? 1 : 0];
  if (!slot) {
    const auto path = FindDefaultFile(bold);
    if (path.empty()) throw ContentError("fonts/DejaVuSans.ttf", "", "", "DejaVu Sans not found (install fonts-dejavu-core)");
    slot = Load(path);
  }
  return slot;
}

Font::~Font() = default;

int Font::atlasVersion() const { return impl_->version; }
std::shared_ptr<Texture> Font::atlas() const { return impl_->texture; }

float Font::LineHeight(float fontSize) const {
  const FT_Face face = impl_->face;
  return static_cast<float>(face->height) * impl_->Scale(fontSize) * lineSpacing;
}

TextLayout Font::Layout(std::string_view text, float fontSize, float rectWidth, float rectHeight, TextAnchor alignment,
                        bool wrap, int visibleCharacterLimit) {
  TextLayout out;
  LayoutInto(out, text, fontSize, rectWidth, rectHeight, alignment, wrap, visibleCharacterLimit);
  return out;
}

const Glyph* Font::Impl::GlyphOf(int pixelSize, char32_t c) {
  const Glyph* g = Find(pixelSize, c);
  if (!g) g = Find(pixelSize, 0xFFFD);
  if (!g) g = Find(pixelSize, '?');
  return g;
}

void Font::Impl::WarmGlyphs(int pixelSize) {
  const int before = version;
  for (char32_t c : codePoints) GlyphOf(pixelSize, c);
  // A restart midway drops the glyphs that went in before it, so a second pass puts them back.
  // After mere growth this pass just finds them in the cache.
  if (version != before)
    for (char32_t c : codePoints) GlyphOf(pixelSize, c);
}

void Font::Impl::BreakLines(int pixelSize, float s, bool wrap, float rectWidth) {
  auto advance = [&](char32_t c) {
    if (c == '\n') return 0.0f;
    const auto* g = GlyphOf(pixelSize, c);
    return g ? g->advance * s : 0.0f;
  };
  const std::vector<char32_t>& cps = codePoints;
  lines.clear();
  std::size_t begin = 0;
  float width = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (c == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const float adv = advance(c);
    // A space does not cause a break and may hang past the edge. i > begin keeps a glyph wider
    // than the rectangle from leaving an empty line, and the 0.01 absorbs rounding.
    if (wrap && rectWidth > 0 && width + adv > rectWidth + 0.01f && i > begin && c != ' ') {
      // With glyphs 10 wide and a rectangle of 50, "abc defg" overflows at 'e': the line "abc"
      // closes with width 30, and the next begins at 'd' with width 10 before 'e' is added.
      // Without a usable space, the word is split before the current character.
      if (lastSpace != std::string::npos && lastSpace > begin) {
        // Break after the last space; the word moves down.
        float w = 0;
        for (std::size_t k = begin; k < lastSpace; ++k) w += advance(cps[k]);
        lines.push_back({begin, lastSpace, w});
        begin = lastSpace + 1;
        width = 0;
        for (std::size_t k = begin; k < i; ++k) width += advance(cps[k]);
      } else {
        lines.push_back({begin, i, width});
        begin = i;
        width = 0;
      }
      lastSpace = std::string::npos;
    }
    if (c == ' ') lastSpace = i;
    width += adv;
  }
  // The last line is added even when empty, so empty text counts as one line of width 0.
  lines.push_back({begin, cps.size(), width});
  // Trailing spaces do not count for alignment.
  for (auto& l : lines) {
    // The width alone shrinks; the spaces stay in the line's range.
    std::size_t e = l.end;
    while (e > l.begin && cps[e - 1] == ' ') l.width -= advance(cps[--e]);
  }
}

void Font::Impl::PlaceLines(TextLayout& out, int pixelSize, float s, float lineSpacing, float rectWidth, float rectHeight,
                            TextAnchor alignment, int visibleCharacterLimit) {
  const float scale = Scale(static_cast<float>(pixelSize));
  const float ascent = static_cast<float>(face->ascender) * scale;
  const float lineH = static_cast<float>(face->height) * scale * s * lineSpacing;
  const float blockH = lineH * static_cast<float>(lines.size());
  float maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, l.width);
  out.preferredSize = {maxW, blockH};
  out.lineCount = static_cast<int>(lines.size());

  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, giving row 1 and
  // column 2.
  const int v = static_cast<int>(alignment) / 3, h = static_cast<int>(alignment) % 3;
  float top = rectHeight;
  // y points up and top is the block's upper edge: a block 40 high centred in 100 has its top at
  // 70 and its bottom at 30.
  if (v == 1) top = (rectHeight + blockH) * 0.5f;
  else if (v == 2) top = blockH;

  const float texW = static_cast<float>(side), texH = static_cast<float>(side);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = 0;
    if (h == 1) x = (rectWidth - l.width) * 0.5f;
    else if (h == 2) x = rectWidth - l.width;
    const float baseline = top - ascent * s - lineH * static_cast<float>(li);
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const auto* g = GlyphOf(pixelSize, codePoints[i]);
      if (!g) continue;
      const int index = static_cast<int>(i);
      // Characters past the limit get no quad but still advance x, so text revealed step by step
      // does not shift.
      if (g->width > 0 && (visibleCharacterLimit < 0 || index < visibleCharacterLimit)) {
        const auto gw = static_cast<float>(g->width), gh = static_cast<float>(g->height);
        GlyphQuad q;
        q.index = index;
        q.rect = {x + g->left * s, baseline + (g->top - gh) * s, gw * s, gh * s};
        // Flips y into v upwards: in a 512 atlas, a glyph at y = 1 and 15 high starts at v = 1 -
        // 16/512 = 0.96875.
        q.uv = {static_cast<float>(g->x) / texW, 1.0f - (static_cast<float>(g->y) + gh) / texH, gw / texW, gh / texH};
        out.glyphs.push_back(q);
      }
      x += g->advance * s;
    }
  }
}

void Font::LayoutInto(TextLayout& out, std::string_view text, float fontSize, float rectWidth, float rectHeight,
                      TextAnchor alignment, bool wrap, int visibleCharacterLimit) {
  out.glyphs.clear();
  const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize)), 4, 256);
  Impl& f = *impl_;
  // Glyphs are rasterised at whole sizes from 4 to 256 and the quads are scaled to the rest: size
  // 300 uses glyphs of 256 with s = 1.171875.
  const float s = fontSize / static_cast<float>(pixelSize);
  out.pixelSize = static_cast<float>(pixelSize);
  DecodeUtf8(text, f.codePoints);
  out.characterCount = static_cast<int>(f.codePoints.size());
  // Must come before the atlas and version are recorded, since adding glyphs can replace both.
  f.WarmGlyphs(pixelSize);
  out.atlas = f.texture;
  out.atlasVersion = f.version;
  f.BreakLines(pixelSize, s, wrap, rectWidth);
  f.PlaceLines(out, pixelSize, s, lineSpacing, rectWidth, rectHeight, alignment, visibleCharacterLimit);
}

}  // namespace engine
