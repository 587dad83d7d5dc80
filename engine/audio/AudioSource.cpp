/*
 * Plays one main sound and a list of one-shots through voices borrowed from the audio module. A
 * source attaches to the module the first time it needs output, and from then on Tick runs at each
 * frame's end to start due delayed plays, refill streams, push settings and return finished
 * voices. Voices do not free their OpenAL source themselves, so each must pass through StopVoice
 * before it is dropped. Release and Disconnect cover the two orders of destruction, module first
 * or source first.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/StreamedVoice.h"

namespace engine {

namespace {
// Asks for the frame count, not data(), which is empty for streamed clips and for those already
// uploaded.
bool Playable(const std::shared_ptr<AudioClip>& c) { return c && c->samples() > 0; }
// Turns NaN and infinities into 0 as well as negatives.
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
}  // namespace

AudioSource::~AudioSource() { Disconnect(); }

void AudioSource::Disconnect() {
  // Release clears module_, so the pointer is kept here for Detach. A second call, from the
  // destructor after OnDestroy, finds null and does nothing.
  if (AudioModule* m = module_) {
    Release();
    m->Detach(*this);
  }
}

// Attaches on first use and returns null while there is no output, so a later call tries again. On
// success the module's context is current.
AudioModule* AudioSource::Module() {
  if (!module_) {
    AudioModule* m = AudioModule::Current();
    if (!m || !m->HasOutput()) return nullptr;
    module_ = m;
    m->Attach(*this);
  }
  module_->MakeCurrent();
  return module_;
}

void AudioSource::Play() {
  startAt_.reset();
  if (!IsActiveAndEnabled() || !Module()) return;
  StartMain();
}

void AudioSource::PlayDelayed(float delay) {
  // Written as a negation so that a NaN delay also plays at once.
  if (!(delay > 0)) {
    Play();
    return;
  }
  startAt_.reset();
  if (!IsActiveAndEnabled() || !Module()) return;
  // Measured on the module's clock: a delay of 0.5 asked at 12.0 comes due at 12.5.
  startAt_ = module_->time() + static_cast<double>(delay);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  StartOneShot(oneShot, volumeScale, std::nullopt, std::nullopt);
}

void AudioSource::PlayOneShotAt(const std::shared_ptr<AudioClip>& oneShot, float ownVolume, float ownPitch) {
  StartOneShot(oneShot, 1, ownVolume, ownPitch);
}

void AudioSource::StartOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale,
                               std::optional<float> ownVolume, std::optional<float> ownPitch) {
  if (!Playable(oneShot) || !IsActiveAndEnabled()) return;
  lastOneShot_ = oneShot;
  if (!Module()) return;
  Voice v = StartVoice(oneShot, volumeScale, false);
  if (!v.id) return;  // out of OpenAL sources: the sound is dropped
  v.ownVolume = ownVolume;
  v.ownPitch = ownPitch;
  // Settings go in before playback starts, so the first samples already have the right gain and
  // pitch.
  Apply(v, false);
  alSourcePlay(v.id);
  oneShots_.push_back(std::move(v));
}

void AudioSource::Stop() {
  startAt_.reset();
  if (!module_) return;
  module_->MakeCurrent();
  StopMain();
  for (Voice& v : oneShots_) StopVoice(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (startAt_) return true;
  if (!module_) return false;
  module_->MakeCurrent();
  if (main_ && VoicePlaying(*main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return VoicePlaying(v); });
}

float AudioSource::time() const {
  if (!module_ || !main_) return 0;
  module_->MakeCurrent();
  ALfloat seconds = 0;
  alGetSourcef(main_->id, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Disconnect(); }

// The old sound ends even when the new clip is missing or empty. Callers must have an attached
// module.
void AudioSource::StartMain() {
  StopMain();
  if (!Playable(clip)) return;
  Voice v = StartVoice(clip, 1, true);
  if (!v.id) return;
  Apply(v, true);
  alSourcePlay(v.id);
  main_ = std::move(v);
}

AudioSource::Voice AudioSource::StartVoice(const std::shared_ptr<AudioClip>& c, float volumeScale, bool isMain) {
  Voice v{module_->CreateVoice(), c, volumeScale, nullptr, std::nullopt, std::nullopt};
  if (!v.id) return v;
  if (!c->streamed()) {
    alSourcei(v.id, AL_BUFFER, static_cast<ALint>(module_->BufferFor(c)));
    return v;
  }
  // If the decoder or its buffers fail, the OpenAL source has to be given back here, since no
  // caller ever sees the voice.
  try {
    v.stream = std::make_unique<StreamedVoice>(*c, v.id, isMain && loop);
  } catch (...) {
    module_->DeleteVoice(v.id);
    throw;
  }
  return v;
}

bool AudioSource::Pump(Voice& voice, bool isMain) {
  // A stream reporting its end finishes the voice without asking OpenAL for its state.
  if (voice.stream && !voice.stream->Pump(isMain && loop)) return false;
  return VoicePlaying(voice);
}

void AudioSource::PumpStreams() {
  if (main_ && main_->stream) main_->stream->Pump(loop);
  for (Voice& v : oneShots_)
    if (v.stream) v.stream->Pump(false);
}

void AudioSource::Tick(double now) {
  // The tolerance starts a play due at 0.5 when the clock reads 0.4999995, instead of one frame
  // late.
  if (startAt_ && now + 1e-6 >= *startAt_) {  // frame times summed in float steps
    startAt_.reset();
    if (IsActiveAndEnabled()) StartMain();
  }
  // A finished sound gives its OpenAL source back: only sounding voices hold one.
  if (main_) {
    if (Pump(*main_, true)) Apply(*main_, true);
    else StopMain();
  }
  std::erase_if(oneShots_, [this](Voice& v) {
    if (Pump(v, false)) {
      Apply(v, false);
      return false;
    }
    StopVoice(v);
    return true;
  });
}

void AudioSource::Apply(const Voice& voice, bool isMain) const {
  // A voice's own volume replaces the product entirely; otherwise a volume of 0.5 with a scale of
  // 0.5 gives a gain of 0.25.
  alSourcef(voice.id, AL_GAIN, NonNegative(voice.ownVolume.value_or(volume * voice.volumeScale)));
  alSourcef(voice.id, AL_PITCH, NonNegative(voice.ownPitch.value_or(pitch)));
  // A stream loops by rewinding its decoder, not through OpenAL.
  alSourcei(voice.id, AL_LOOPING, isMain && loop && !voice.stream ? AL_TRUE : AL_FALSE);
}

bool AudioSource::VoicePlaying(const Voice& voice) const {
  // Starts as stopped, so a query that writes nothing reads as a finished voice.
  ALint state = AL_STOPPED;
  alGetSourcei(voice.id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioSource::StopMain() {
  if (!main_) return;
  StopVoice(*main_);
  main_.reset();
}

void AudioSource::StopVoice(Voice& voice) {
  if (!voice.id) return;
  voice.stream.reset();
  alSourceStop(voice.id);
  alSourcei(voice.id, AL_BUFFER, 0);
  module_->DeleteVoice(voice.id);
  // A zero id marks the voice as returned, which makes a repeated stop harmless.
  voice.id = 0;
}

void AudioSource::Release() {
  if (!module_) return;
  module_->MakeCurrent();
  if (main_) StopVoice(*main_);
  for (Voice& v : oneShots_) StopVoice(v);
  main_.reset();
  oneShots_.clear();
  startAt_.reset();
  // Cleared last because StopVoice still needs the module. The source stays in the module's list,
  // which the caller must tidy.
  module_ = nullptr;
}

}  // namespace engine
