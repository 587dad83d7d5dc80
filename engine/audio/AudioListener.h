#pragma once
// The ear of the game. Sounds are not positioned (every source plays flat, as a 2D sound), so
// the component only marks the listening object in scene files; the volume is global and
// scales every sound on top of its source's volume.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // 0 = silent, 1 = as mixed; negative and non-finite values read as 0. Applied by the audio
  // module at the end of each frame; the value lasts for the whole process.
  static float volume();
  static void SetVolume(float value);
};

}  // namespace engine
