#include "engine/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// The character ranges every atlas holds.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7F}, {0xA0, 0x180}, {0x2010, 0x2030}, {0x20AC, 0x20AD}, {0x2190, 0x2194}, {0x2605, 0x2606}, {0xFFFD, 0xFFFE}};
}  // namespace

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

struct Font::Atlas {
  int pixelSize = 0;
  float ascent = 0, descent = 0, lineGap = 0;
  std::map<char32_t, stbtt_packedchar> glyphs;
  std::shared_ptr<Texture> texture;
  int width = 0, height = 0;
};

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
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
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), "", "", "missing font file");
  auto font = std::shared_ptr<Font>(new Font());
  font->impl_ = std::make_unique<Impl>();
  font->impl_->data.assign(std::istreambuf_iterator<char>(in), {});
  if (font->impl_->data.empty() ||
      !stbtt_InitFont(&font->impl_->info, font->impl_->data.data(), stbtt_GetFontOffsetForIndex(font->impl_->data.data(), 0)))
    throw ContentError(file.string(), "", "", "not a TrueType font");
  return font;
}

std::filesystem::path Font::FindDefaultFile(bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> candidates;
  if (Engine* e = Engine::TryCurrent()) candidates.push_back(e->resources().root() / "fonts" / file);
  candidates.push_back(std::filesystem::path(FERROLUNE_SOURCE_ASSETS) / "fonts" / file);
  candidates.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file);
  for (auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) return c;
  }
  return {};
}

std::shared_ptr<Font> Font::Default(bool bold) {
  static std::shared_ptr<Font> cache[2];
  auto& slot = cache[bold ? 1 : 0];
  if (!slot) {
    const auto path = FindDefaultFile(bold);
    if (path.empty()) throw ContentError("fonts/DejaVuSans.ttf", "", "", "DejaVu Sans not found (install fonts-dejavu-core)");
    slot = Load(path);
  }
  return slot;
}

Font::~Font() = default;

Font::Atlas& Font::AtlasFor(int pixelSize) {
  auto& slot = atlases_[pixelSize];
  if (slot) return *slot;
  slot = std::make_unique<Atlas>();
  Atlas& a = *slot;
  a.pixelSize = pixelSize;
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
  a.ascent = static_cast<float>(asc) * scale;
  a.descent = static_cast<float>(desc) * scale;
  a.lineGap = static_cast<float>(gap) * scale;

  std::vector<stbtt_pack_range> ranges;
  std::vector<std::vector<stbtt_packedchar>> chars;
  for (auto& r : kRanges) chars.emplace_back(r.second - r.first);
  for (int side = 256;; side *= 2) {
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(side) * side);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, bitmap.data(), side, side, 0, 1, nullptr)) break;
    ranges.clear();
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
      stbtt_pack_range pr{};
      pr.font_size = static_cast<float>(pixelSize);
      pr.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
      pr.num_chars = static_cast<int>(kRanges[i].second - kRanges[i].first);
      pr.chardata_for_range = chars[i].data();
      ranges.push_back(pr);
    }
    const int ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (!ok && side < 4096) continue;
    a.width = a.height = side;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // Bottom row first, like every texture.
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(side - 1 - y) * side + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = bitmap[static_cast<std::size_t>(y) * side + x];
      }
    a.texture = std::make_shared<Texture>(side, side, std::move(rgba));
    a.texture->mipmaps = false;
    a.texture->wrapMode = WrapMode::Clamp;
    a.texture->SetName("font atlas " + std::to_string(pixelSize));
    break;
  }
  for (std::size_t i = 0; i < std::size(kRanges); ++i)
    for (char32_t c = kRanges[i].first; c < kRanges[i].second; ++c) {
      const auto& pc = chars[i][c - kRanges[i].first];
      if (pc.x1 > pc.x0 || pc.xadvance > 0) a.glyphs[c] = pc;
    }
  return a;
}

float Font::LineHeight(float fontSize) const {
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, fontSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
  return static_cast<float>(asc - desc + gap) * scale * lineSpacing;
}

TextLayout Font::Layout(std::string_view text, float fontSize, float rectWidth, float rectHeight, TextAnchor alignment,
                        bool wrap, int visibleCharacterLimit) {
  TextLayout out;
  const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize)), 4, 256);
  Atlas& a = AtlasFor(pixelSize);
  const float s = fontSize / static_cast<float>(pixelSize);
  out.atlas = a.texture;
  out.pixelSize = static_cast<float>(pixelSize);
  const std::vector<char32_t> cps = DecodeUtf8(text);
  out.characterCount = static_cast<int>(cps.size());

  auto glyphOf = [&](char32_t c) -> const stbtt_packedchar* {
    auto it = a.glyphs.find(c);
    if (it == a.glyphs.end()) it = a.glyphs.find(0xFFFD);
    if (it == a.glyphs.end()) it = a.glyphs.find('?');
    return it == a.glyphs.end() ? nullptr : &it->second;
  };
  auto advance = [&](char32_t c) {
    if (c == '\n') return 0.0f;
    const auto* g = glyphOf(c);
    return g ? g->xadvance * s : 0.0f;
  };

  // Lines as index ranges into cps.
  struct Line { std::size_t begin, end; float width; };
  std::vector<Line> lines;
  {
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
      if (wrap && rectWidth > 0 && width + adv > rectWidth + 0.01f && i > begin && c != ' ') {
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
    lines.push_back({begin, cps.size(), width});
  }
  // Trailing spaces do not count for alignment.
  for (auto& l : lines) {
    std::size_t e = l.end;
    while (e > l.begin && cps[e - 1] == ' ') l.width -= advance(cps[--e]);
  }

  const float lineH = (a.ascent - a.descent + a.lineGap) * s * lineSpacing;
  const float blockH = lineH * static_cast<float>(lines.size());
  float maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, l.width);
  out.preferredSize = {maxW, blockH};
  out.lineCount = static_cast<int>(lines.size());

  const int v = static_cast<int>(alignment) / 3, h = static_cast<int>(alignment) % 3;
  float top = rectHeight;
  if (v == 1) top = (rectHeight + blockH) * 0.5f;
  else if (v == 2) top = blockH;

  const float texW = static_cast<float>(a.width), texH = static_cast<float>(a.height);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = 0;
    if (h == 1) x = (rectWidth - l.width) * 0.5f;
    else if (h == 2) x = rectWidth - l.width;
    const float baseline = top - a.ascent * s - lineH * static_cast<float>(li);
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const auto* g = glyphOf(cps[i]);
      if (!g) continue;
      const int index = static_cast<int>(i);
      if (g->x1 > g->x0 && (visibleCharacterLimit < 0 || index < visibleCharacterLimit)) {
        GlyphQuad q;
        q.index = index;
        q.rect = {x + g->xoff * s, baseline - g->yoff2 * s, (g->xoff2 - g->xoff) * s, (g->yoff2 - g->yoff) * s};
        q.uv = {g->x0 / texW, 1.0f - g->y1 / texH, (g->x1 - g->x0) / texW, (g->y1 - g->y0) / texH};
        out.glyphs.push_back(q);
      }
      x += g->xadvance * s;
    }
  }
  return out;
}

}  // namespace engine
