#pragma once
// The player's accessibility choices, read from the preference store: the text size (100, 125
// or 150 %) and reduced motion (no camera shake, camera cuts as a short cross-fade, windows
// that appear instead of bouncing or sliding in). A stored value the game does not know keeps
// the default, with one warning line naming the key.

namespace Accessibility {

inline constexpr const char* TEXT_SIZE_KEY = "TextSize";
inline constexpr const char* REDUCED_MOTION_KEY = "ReducedMotion";
inline constexpr int TEXT_SIZES[] = {100, 125, 150};

// The stored text size in percent, 100 when absent or unknown.
int TextSizePercent();
// Whether the player asked for reduced motion (stored 1; 0 or absent: off).
bool ReducedMotion();

// Stores and flushes a choice; the text size is applied to every label at once.
void SetTextSizePercent(int percent);
void SetReducedMotion(bool on);
// Labels take the stored text size (at start).
void ApplyTextSize();

// Forgets the warnings given, so that the next run says them again.
void ResetRunState();

}  // namespace Accessibility
