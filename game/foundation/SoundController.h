#pragma once
// The sound player of an object: its authored list of sounds, played one at a time through
// the object's audio source with a random volume and pitch from each entry's ranges. Users
// address entries by list position; the order is part of each object's authoring.

#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/foundation/SoundData.h"

namespace Audio {

class SoundController : public engine::Behaviour {
 public:
  // Found (or added) on creation: the first audio source on this object or below it.
  engine::Ref<engine::AudioSource> AudioSource;
  std::vector<SoundData> Sounds;

  void Awake() override;

  // Plays one entry, cutting off what this object was playing. `volume`, when given, is used
  // exactly; otherwise the volume is drawn from the entry's range. An absent entry, or an
  // audio source that was destroyed, plays nothing.
  void Play(const SoundData* data, std::optional<float> volume = std::nullopt);
  void Play(const SoundData& data, std::optional<float> volume = std::nullopt) { Play(&data, volume); }

  // Plays one entry over what this object is playing, at a volume and pitch drawn from the
  // entry's ranges that stay its own: a sound played next on this object does not change them.
  void PlayOver(const SoundData* data);

  // The entry at a list position, or null when the list is shorter.
  const SoundData* SoundAt(int index) const;
  // An entry picked at random, or null for an empty list.
  const SoundData* RandomSound() const;
};

}  // namespace Audio
