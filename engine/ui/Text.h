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

  // Every label's size is multiplied by this (the player's text size). Above 1 a label grows
  // only as far as its rectangle still holds the whole text, and never below its own size.
  static void SetSizeScale(float scale);
  static float sizeScale() { return sizeScale_; }
  // The pixel size the label is drawn at inside a rectangle of that many pixels.
  float DrawnPixelSize(float basePixels, const Vec2& rectPixels);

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
  bool FitsAt(Font& f, float pixels, const Vec2& rectPixels);

  // The last size worked out for a grown label, with what it was worked out from.
  struct Fitted {
    std::string text;
    float base = 0, scale = 0;
    Vec2 rect{0, 0};
    bool wrap = true, bold = false;
    float pixels = 0;
    bool valid = false;
  };

  static inline float sizeScale_ = 1;
  Cached drawn_, measuredWidth_, measuredHeight_;
  Fitted fitted_;
  TextLayout fitScratch_;
  Key prewarmed_{};
};

}  // namespace engine
