#pragma once
// A coloured rectangle, optionally textured, with rounded corners; "Filled" images show a
// part of themselves (progress bars).

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  std::shared_ptr<Texture> sprite;  // null: plain colour
  float cornerRadius = 0;           // canvas units
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: from the left or bottom, 1: from the right or top
  float fillAmount = 1;

  void Paint(Overlay& overlay, const UiFrame& frame, float canvasScale) override;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void Paint(Overlay& overlay, const UiFrame& frame, float canvasScale) override;
};

}  // namespace engine
