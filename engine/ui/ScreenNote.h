#pragma once
// A short note at the top of the screen, over every canvas, for a few seconds of real time
// ("Screenshot saved"): dark ink panel, white text, sized from the screen.

#include <string>

namespace engine {

class Overlay;

class ScreenNote {
 public:
  static constexpr double kSeconds = 2.0;

  void Show(std::string text, double now);
  // The text shown at that time; empty when none is.
  const std::string& shown(double now) const;
  void Paint(Overlay& overlay, double now) const;

 private:
  std::string text_;
  double until_ = -1;
};

}  // namespace engine
