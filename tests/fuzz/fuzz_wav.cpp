// WAV files of any content: a clip, or one ContentError.

#include <span>

#include "FuzzTarget.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    engine::AudioClip::FromWav(std::span<const std::uint8_t>(data, size), "fuzz.wav");
  } catch (const engine::ContentError&) {
  }
  return 0;
}
