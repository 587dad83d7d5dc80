#pragma once
// One entry of a sound list: a clip and the ranges its playback volume and pitch are drawn
// from, and whether it repeats.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Codec.h"
#include "engine/core/Math.h"

namespace Audio {

struct SoundData {
  std::shared_ptr<engine::AudioClip> Clip;
  engine::Vec2 Volume{0.8f, 1.0f};  // min, max
  engine::Vec2 Pitch{0.8f, 1.2f};   // min, max
  bool Loop = false;

  static void Describe(engine::RecordFields<SoundData>& f);
};

}  // namespace Audio
