#pragma once
// A text label in DejaVu Sans: size, colour, alignment inside its rectangle, wrapping, and a
// limit on how many characters show (typewriter reveals).

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;   // break lines at the rectangle's width
  bool bold = false;
  // How many characters (code points) show; negative: all.
  int maxVisibleCharacters = -1;
  // Characters a changing text will show (a clock's digits): their glyphs are made with the
  // first draw at a size, so later changes find them ready.
  std::string prewarm;

  // The unwrapped width and the height at the current width, in canvas units.
  float preferredWidth();
  float preferredHeight();
  // Code points in the text.
  int characterCount() const;

  void Paint(Overlay& overlay, const UiFrame& frame, float canvasScale) override;

  // The layout of the last draw (glyph quads in pixels), for tests and tools.
  const TextLayout* lastLayout() const { return drawn_.valid ? &drawn_.layout : nullptr; }

 private:
  // What a layout depends on besides the text itself.
  struct Key {
    float fontSize = 0, width = 0, height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true, bold = false;
    int limit = -1;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Cached {
    std::string text;
    Key key;
    TextLayout layout;
    bool valid = false;
  };
  const TextLayout* LayoutFor(Cached& cache, const Key& key);
  Font* font();

  Cached drawn_, measuredWidth_, measuredHeight_;
  Key prewarmed_{};
};

}  // namespace engine
