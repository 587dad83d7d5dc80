/*
 * Plays sound entries through one audio source that Awake finds or adds. Play reconfigures that
 * source, while PlayOver sets nothing on it and passes volume and pitch along with the clip.
 * Entries can come from SoundAt or RandomSound, whose null result both players accept as silence.
 */
#include "game/foundation/SoundController.h"

#include "engine/core/Random.h"
#include "game/foundation/ComponentExtension.h"

namespace Audio {

void SoundController::Awake() {
  AudioSource = &Extension::ComponentExtension::GetAddComponentInChildren<engine::AudioSource>(gameObject(), true);
}

void SoundController::Play(const SoundData* data, std::optional<float> volume) {
  engine::AudioSource* source = AudioSource.Get();
  if (!data || !source) return;  // a source destroyed on its own leaves the object silent
  source->clip = data->Clip;
  // Tests whether a volume was given, not its value, so a given 0 is used as it is.
  source->volume = volume ? *volume : engine::Random::Range(data->Volume.x, data->Volume.y);
  source->pitch = engine::Random::Range(data->Pitch.x, data->Pitch.y);
  source->loop = data->Loop;
  source->Play();
}

void SoundController::PlayOver(const SoundData* data) {
  engine::AudioSource* source = AudioSource.Get();
  if (!data || !source) return;
  // Drawn ahead of the call because C++ leaves the evaluation order of arguments open, which could
  // swap the two draws.
  const float volume = engine::Random::Range(data->Volume.x, data->Volume.y);
  source->PlayOneShotAt(data->Clip, volume, engine::Random::Range(data->Pitch.x, data->Pitch.y));
}

const SoundData* SoundController::SoundAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Sounds.size())) return nullptr;
  return &Sounds[static_cast<std::size_t>(index)];
}

const SoundData* SoundController::RandomSound() const {
  if (Sounds.empty()) return nullptr;
  return SoundAt(engine::Random::Range(0, static_cast<int>(Sounds.size())));
}

}  // namespace Audio
