/*
 * Converts between UTF-8 strings and UTF-16 little-endian bytes, one code point at a time.
 * EncodeUtf16Le decodes each UTF-8 sequence and writes one or two units through PutUnit;
 * DecodeUtf16Le joins units into code points that PutUtf8 writes. Both throw at the first
 * malformed input, so no partial result gets out.
 */
#include "game/progress/Utf16.h"

#include "game/progress/SaveFormatError.h"

namespace System {

namespace {

void PutUnit(std::vector<std::uint8_t>& out, std::uint32_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

void PutUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeUtf16Le(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::uint32_t cp = 0;
    std::size_t length = 0;
    // The smallest code point that needs this many bytes. C0 80 would decode to 0 in two bytes,
    // below 0x80, and is refused as overlong.
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
      cp = lead, length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F, length = 2, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F, length = 3, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07, length = 4, minimum = 0x10000;
    } else {
      throw SaveFormatError("text is not UTF-8");
    }
    if (i + length > text.size()) throw SaveFormatError("text is not UTF-8");
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) throw SaveFormatError("text is not UTF-8");
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw SaveFormatError("text is not UTF-8");
    if (cp < 0x10000) {
      PutUnit(out, cp);
    } else {
      // U+1F600 leaves 0xF600: its upper bits 0x3D and lower ten bits 0x200 give the units D83D
      // DE00.
      cp -= 0x10000;
      PutUnit(out, 0xD800 | (cp >> 10));
      PutUnit(out, 0xDC00 | (cp & 0x3FF));
    }
    i += length;
  }
  return out;
}

std::string DecodeUtf16Le(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() % 2 != 0) throw SaveFormatError("UTF-16 text has an odd number of bytes");
  std::string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const std::uint32_t unit = bytes[i] | (static_cast<std::uint32_t>(bytes[i + 1]) << 8);
    // A low surrogate seen here has no high one before it, because a pair is consumed whole below.
    if (unit >= 0xDC00 && unit <= 0xDFFF) throw SaveFormatError("UTF-16 text has an unpaired surrogate");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) throw SaveFormatError("UTF-16 text has an unpaired surrogate");
      const std::uint32_t low = bytes[i + 2] | (static_cast<std::uint32_t>(bytes[i + 3]) << 8);
      if (low < 0xDC00 || low > 0xDFFF) throw SaveFormatError("UTF-16 text has an unpaired surrogate");
      PutUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      // Skips the low surrogate; with the loop's own step, a pair takes 4 bytes.
      i += 2;
    } else {
      PutUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace System
