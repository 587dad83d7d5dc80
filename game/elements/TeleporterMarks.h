#pragma once
// A second cue besides colour for teleporter pads: a shape on the pad's face, drawn on both
// sides ("Mark Front" and "Mark Back", children of the pad). TeleporterLinkMarks, on the object
// that holds a level's pads, gives each link (a pad and the pad it sends to) a colour and a
// shape of its own, so that the two ends of a link look alike in colour and in shape. The
// teleporter grid colours its pads at random and marks each with the shape of its hue.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Elements::Teleporter {

// The shapes, in the order links take them; hues take them round the colour circle.
inline const std::vector<std::string>& MarkShapes() {
  static const std::vector<std::string> shapes = {"\u25CF", "\u25A0", "\u25B2", "\u25C6", "\u2605", "\u271A"};
  return shapes;
}

// Colours the pad's face (its second child, keeping the face's own opacity) and writes the
// shape on its marks, in an ink that reads on that colour.
void MarkPad(engine::GameObject& pad, const std::string& shape, const engine::Color& face, bool recolourFace);
// The shape of a colour's hue: six hues round the circle, one shape each.
const std::string& ShapeForHue(const engine::Color& color);

class TeleporterLinkMarks : public engine::Behaviour {
 public:
  // Colours that stay apart for every kind of colour vision (Okabe and Ito's palette).
  std::vector<engine::Color> Colors = {
      {0.90f, 0.62f, 0.00f, 1}, {0.34f, 0.71f, 0.91f, 1}, {0.00f, 0.62f, 0.45f, 1},
      {0.94f, 0.89f, 0.26f, 1}, {0.00f, 0.45f, 0.70f, 1}, {0.80f, 0.47f, 0.65f, 1}};

  void Start() override;

  // The link each pad below belongs to after Start, in hierarchy order (-1: none).
  const std::vector<int>& links() const { return _links; }

 private:
  std::vector<int> _links;
};

}  // namespace Elements::Teleporter
