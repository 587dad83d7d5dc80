/*
 * Fills two settings rows from the stored preferences and writes changes back. The text size
 * slider holds a position in TEXT_SIZES, which SizeIndex and SizeAt convert to and from a
 * percentage; the motion slider holds 0 or 1.
 */
#include "game/menu/GUIAccessibility.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "game/foundation/AccessibilityPrefs.h"

namespace GUI::Menu {

namespace {

using Accessibility::TEXT_SIZES;

// A percentage that is not in the list gives position 0; 125 gives 1.
int SizeIndex(int percent) {
  const auto* it = std::find(std::begin(TEXT_SIZES), std::end(TEXT_SIZES), percent);
  return it == std::end(TEXT_SIZES) ? 0 : static_cast<int>(it - std::begin(TEXT_SIZES));
}

// Rounds first, then clamps, so the index stays inside the table: 1.4 gives 125, and 7 gives the
// last size, 150.
int SizeAt(float sliderValue) {
  const int last = static_cast<int>(std::size(TEXT_SIZES)) - 1;
  return TEXT_SIZES[std::clamp(static_cast<int>(std::lround(sliderValue)), 0, last)];
}

}  // namespace

std::string GUIAccessibility::TextSizeLabel(int percent) { return fmt::format("Text Size ({}%)", percent); }

std::string GUIAccessibility::ReducedMotionLabel(bool on) {
  return fmt::format("Reduced Motion ({})", on ? "Enabled" : "Disabled");
}

void GUIAccessibility::Awake() {
  const int size = Accessibility::TextSizePercent();
  if (TextSize.Text) TextSize.Text->text = TextSizeLabel(size);
  if (TextSize.Slider) {
    // Set before the listener is added, so showing the stored size does not store it again.
    TextSize.Slider->SetValue(static_cast<float>(SizeIndex(size)));
    TextSize.Slider->onValueChanged.AddListener([this](float v) {
      const int percent = SizeAt(v);
      if (TextSize.Text) TextSize.Text->text = TextSizeLabel(percent);
      Accessibility::SetTextSizePercent(percent);
    });
  }

  const bool still = Accessibility::ReducedMotion();
  if (ReducedMotion.Text) ReducedMotion.Text->text = ReducedMotionLabel(still);
  if (ReducedMotion.Slider) {
    ReducedMotion.Slider->SetValue(still ? 1.0f : 0.0f);
    ReducedMotion.Slider->onValueChanged.AddListener([this](float v) {
      // Rounding makes 0.5 and above count as on.
      const bool on = std::lround(v) != 0;
      if (ReducedMotion.Text) ReducedMotion.Text->text = ReducedMotionLabel(on);
      Accessibility::SetReducedMotion(on);
    });
  }
}

}  // namespace GUI::Menu
