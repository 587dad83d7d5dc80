#pragma once
// A sound player on an object: one current sound (Play, PlayDelayed, Stop) plus any number
// of one-shots layered over it (PlayOneShot). Playback is flat (not positioned) and runs on
// real time: the time scale does not slow it down. Settings changed while a sound plays take
// effect at the end of the frame; a new clip takes effect at the next Play.
//
// Without an audio module in the engine nothing sounds and isPlaying() stays false.

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/StreamedVoice.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioModule;

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // gain of this source's sounds; above 1 amplifies, below 0 is silent
  float pitch = 1;   // playback speed; 0 or less holds the sound still
  bool loop = false;  // the current sound repeats until replaced or stopped
  bool playOnAwake = true;  // Play when the source becomes active and enabled

  // Starts `clip` from its beginning, replacing the current sound (one-shots go on).
  void Play();
  // Play after `delay` seconds of real time: the current sound goes on until then, when the
  // clip held at that moment starts over it as Play would. Play and Stop cancel the wait.
  void PlayDelayed(float delay);
  // Plays a clip once over whatever is playing, at volume × volumeScale and this pitch.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // Plays a clip once over whatever is playing at its own volume and pitch, which later
  // changes to this source's volume and pitch leave alone (the listener volume still applies).
  void PlayOneShotAt(const std::shared_ptr<AudioClip>& oneShot, float ownVolume, float ownPitch);
  // The clip of the latest one-shot asked of this source while it was active (also one that
  // found no device or voice to sound on); none before the first.
  const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }
  // Ends the current sound, a pending delayed play and every one-shot.
  void Stop();
  // Whether the current sound, a one-shot or a pending delayed play is under way.
  bool isPlaying() const;
  // Seconds into the current sound.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioModule;
  struct Voice {
    unsigned id = 0;  // OpenAL source
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    std::unique_ptr<StreamedVoice> stream;  // streamed clips: the ring of buffers
    std::optional<float> ownVolume, ownPitch;  // in place of the source's settings
  };

  AudioModule* Module();
  void StartMain();
  // A sounding voice for a clip, its buffer bound or its stream queued; no id when OpenAL
  // has no source left.
  Voice StartVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool isMain);
  void StartOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale,
                    std::optional<float> ownVolume, std::optional<float> ownPitch);
  // End of frame: start a due delayed play, push settings, drop finished one-shots.
  void Tick(double now);
  // Refills the buffers of streamed voices, between the module's mixing steps.
  void PumpStreams();
  void Apply(const Voice& voice, bool isMain) const;
  // Refills a streamed voice; false once the voice has finished.
  bool Pump(Voice& voice, bool isMain);
  bool VoicePlaying(const Voice& voice) const;
  void StopVoice(Voice& voice);
  void StopMain();
  // Deletes every OpenAL source; the module calls it when it goes first.
  void Release();
  // Release, then leave the module.
  void Disconnect();

  AudioModule* module_ = nullptr;  // attached module, cleared when it goes
  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  std::shared_ptr<AudioClip> lastOneShot_;
  std::optional<double> startAt_;  // module time of a pending delayed play
};

}  // namespace engine
