/*
 * Registers the fields of a sound entry by name, each with its member pointer.
 */
#include "game/foundation/SoundData.h"

namespace Audio {

void SoundData::Describe(engine::RecordFields<SoundData>& f) {
  f.Field("Clip", &SoundData::Clip)
      .Field("Volume", &SoundData::Volume)
      .Field("Pitch", &SoundData::Pitch)
      .Field("Loop", &SoundData::Loop);
}

}  // namespace Audio
