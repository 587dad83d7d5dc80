#pragma once
// The colours of the menu's dialog buttons.

#include "engine/core/Math.h"

namespace GUI::Menu::Palette {

inline constexpr engine::Color CONFIRM{0.6784314f, 0.7960784f, 0.8901961f, 1};  // "OK" of the exit dialog
inline constexpr engine::Color CANCEL{0.3882353f, 0.6745098f, 0.8980392f, 1};   // every "Cancel"
inline constexpr engine::Color PURCHASE{0.9647059f, 0.8039216f, 0.3803922f, 1};
inline constexpr engine::Color DELETE{1, 0, 0, 1};
// The dark ink of texts on the light colours.
inline constexpr engine::Color INK{0.106f, 0.2f, 0.314f, 1};

}  // namespace GUI::Menu::Palette
