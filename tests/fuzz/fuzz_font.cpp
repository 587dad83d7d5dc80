// Font files of any content: a font that lays text out, or one ContentError.

#include <vector>

#include "FuzzTarget.h"
#include "engine/core/ContentError.h"
#include "engine/render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto font = engine::Font::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz.ttf");
    const char* text = "Ferrolune: 1234 gems \xC3\xA9\xC3\xBC\n\xE2\x86\x92 done";
    font->Layout(text, 24, 200, 100);
    // Large glyphs grow the atlas.
    font->Layout(text, 120, 600, 300);
  } catch (const engine::ContentError&) {
  }
  return 0;
}
