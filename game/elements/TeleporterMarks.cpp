/*
 * Marks teleporter pads so that linked ones can be told by shape as well as colour.
 * TeleporterLinkMarks::Start numbers the links among the pads below its object and hands each
 * linked pad to MarkPad, which writes the shape and tints the face. ShapeForHue picks from the
 * same list of shapes by a colour's hue.
 */
#include "game/elements/TeleporterMarks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/LayoutCheck.h"
#include "game/elements/Teleporter.h"

namespace Elements::Teleporter {

namespace {

const engine::Color kDarkInk{0.106f, 0.2f, 0.314f, 1};  // the hint boards' navy

// Navy on light faces, white on dark ones: whichever contrasts more.
engine::Color InkFor(const engine::Color& face) {
  const float lum = engine::ui::RelativeLuminance(face.r, face.g, face.b);
  const float dark = engine::ui::ContrastRatio(lum, engine::ui::RelativeLuminance(kDarkInk.r, kDarkInk.g, kDarkInk.b));
  // 1 is the relative luminance of white. A tie goes to navy.
  const float white = engine::ui::ContrastRatio(lum, 1.0f);
  return dark >= white ? kDarkInk : engine::Color::White();
}

}  // namespace

// The face is expected as the second child, so the order of a pad's children matters when
// recolourFace is set. The ink follows the given face colour even when the face is not repainted.
void MarkPad(engine::GameObject& pad, const std::string& shape, const engine::Color& face, bool recolourFace) {
  engine::Transform& root = pad.transform();
  if (recolourFace && root.childCount() > 1)
    if (auto* look = root.GetChild(1)->gameObject().GetComponent<engine::Renderer>()) {
      // The face keeps its own transparency; only red, green and blue are replaced.
      const float alpha = look->material()->color().a;
      look->material()->SetColor(engine::Color{face.r, face.g, face.b, alpha});
    }
  for (const char* side : {"Mark Front", "Mark Back"})
    if (engine::Transform* mark = root.Find(side))
      if (auto* text = mark->gameObject().GetComponent<engine::WorldText>()) {
        text->text = shape;
        text->color = InkFor(face);
      }
}

// Greys have no hue and stay at 0, so they share the shape of red. The list must hold at least six
// shapes.
const std::string& ShapeForHue(const engine::Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  float hue = 0;  // degrees
  if (hi > lo) {
    const float d = hi - lo;
    // Adding 6 before the remainder keeps the hue from going negative: (1, 0, 0.5) gives 5.5,
    // hence 330 degrees, and the shift by 30 below wraps it to sector 0.
    if (hi == c.r) hue = 60.0f * std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (hi == c.g) hue = 60.0f * ((c.b - c.r) / d + 2.0f);
    else hue = 60.0f * ((c.r - c.g) / d + 4.0f);
  }
  // Centred on red, yellow, green, cyan, blue and magenta.
  const int sector = static_cast<int>(std::floor(std::fmod(hue + 30.0f, 360.0f) / 60.0f)) % 6;
  return MarkShapes()[static_cast<std::size_t>(sector)];
}

void TeleporterLinkMarks::Start() {
  std::vector<Teleporter*> pads = gameObject().GetComponentsInChildren<Teleporter>(true);
  std::map<const Teleporter*, int> linkOf;
  int links = 0;
  for (Teleporter* pad : pads) {
    Teleporter* to = pad->Destination.Get();
    // Such a pad starts no link, but can still join one as another pad's destination.
    if (!to || to == pad) continue;
    // A pad several others lead to keeps the link it got first.
    auto found = linkOf.find(to);
    // For A and B leading to each other, A opens link 0 for both, and B then finds A and reuses 0.
    const int link = found != linkOf.end() ? found->second : links++;
    linkOf.emplace(pad, link);
    linkOf.emplace(to, link);
  }
  // Runs parallel to pads, with -1 for a pad without a link.
  _links.clear();
  for (Teleporter* pad : pads) {
    auto found = linkOf.find(pad);
    _links.push_back(found == linkOf.end() ? -1 : found->second);
    if (found == linkOf.end() || Colors.empty()) continue;
    // Shapes and colours wrap separately: with three colours, link 4 takes Colors[1].
    const auto i = static_cast<std::size_t>(found->second);
    MarkPad(pad->gameObject(), MarkShapes()[i % MarkShapes().size()], Colors[i % Colors.size()], true);
  }
}

}  // namespace Elements::Teleporter
