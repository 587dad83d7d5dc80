#pragma once
// Text drawn in the world, in the plane of its transform (readable looking along +z), like a
// text mesh. A line is characterSize world units high; fontSize sets the raster sharpness.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

class WorldText : public Behaviour {
 public:
  std::string text;
  int fontSize = 48;
  float characterSize = 1;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;     // which point of the block sits at the origin
  TextAnchor alignment = TextAnchor::MiddleCenter;  // line alignment within the block
  bool bold = false;
  // Multiplies the colour's alpha (a text faded with the board it is written on).
  float opacity = 1;

  // Kept by the renderer across frames: the glyph vertices of the text as last laid out, and
  // what they were laid out from.
  struct Glyphs {
    std::string text;
    int fontSize = 0;
    float characterSize = 0;
    TextAnchor anchor{}, alignment{};
    bool bold = false;
    int atlasVersion = -1;
    std::shared_ptr<Texture> atlas;
    std::vector<float> vertices;  // position, normal, uv per vertex; six per glyph
  };
  Glyphs glyphs;
};

}  // namespace engine
