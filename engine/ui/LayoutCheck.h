#pragma once
// Checks a shown canvas as a player would see it on the current screen: every widget stays on
// the screen with a margin (or spans it edge to edge), a text stays inside the panel it sits
// on, no two texts overlap, and every text reaches a contrast of 4.5:1 against what is drawn
// behind it (3:1 for large text: 24 px, or 18.66 px bold). Where the canvas's own layers do
// not cover the point behind a text, the scene below could be anything, so the worse of a
// black and a white background counts. Textured images count as their colour.

#include <string>
#include <vector>

namespace engine {

class Canvas;

namespace ui {

struct LayoutCheckOptions {
  // Pixels a widget keeps from the screen's edges; negative: 2% of the shorter side.
  float margin = -1;
  float minContrast = 4.5f;
  float minContrastLarge = 3.0f;
};

// WCAG contrast ratio of two opaque colours (1 … 21).
float ContrastRatio(float luminanceA, float luminanceB);
// Relative luminance of an sRGB colour given in 0 … 1.
float RelativeLuminance(float r, float g, float b);

// One line per problem found, naming the objects by their path below the canvas.
std::vector<std::string> CheckLayout(const Canvas& canvas, const LayoutCheckOptions& options = {});

}  // namespace ui
}  // namespace engine
