// Ogg files of any content, decoded whole and as a stream: a clip, or one ContentError.

#include <memory>
#include <span>
#include <vector>

#include "FuzzTarget.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    engine::AudioClip::FromOgg(std::span<const std::uint8_t>(data, size), "fuzz.ogg");
  } catch (const engine::ContentError&) {
  }
  try {
    engine::AudioClip::StreamOgg(std::make_shared<const std::vector<std::uint8_t>>(data, data + size), "fuzz.ogg");
  } catch (const engine::ContentError&) {
  }
  return 0;
}
