#pragma once
// Sound output as an engine module, on OpenAL Soft. It opens the default sound device or,
// when there is none (or the caller asks for it), a loopback device that mixes into memory:
// each frame it renders and discards the frame's worth of samples so that sounds advance in
// time as they would on a speaker, and tests can render samples themselves to measure them.
//
// Wiring a game (once, before any scene loads):
//   engine::CreateAudio(engine);   // registers AudioSource / AudioListener and the clip loader
// At the end of each frame the module starts due delayed plays, applies source and listener
// settings and ends finished one-shots. While the window is minimised (Application) the output
// is paused: nothing sounds and no sound moves on, and it all goes on where it was once the
// window is back.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class AudioClip;
class AudioSource;
class Engine;

struct AudioOptions {
  // Try the default device first; false goes straight to the loopback device.
  bool useDevice = true;
  // Mixing rate of the loopback device.
  int frequency = 44100;
  // Loopback only: mix (and drop) each frame's worth of samples in EndFrame. Tests that
  // render samples themselves turn it off so frames do not consume the sound.
  bool renderEachFrame = true;
  // False opens no output at all: every source stays silent (runs that neither draw nor play).
  bool output = true;
};

class AudioModule : public EngineModule {
 public:
  explicit AudioModule(AudioOptions options = {});
  ~AudioModule() override;
  AudioModule(const AudioModule&) = delete;
  AudioModule& operator=(const AudioModule&) = delete;

  // The audio module of the current engine, or null.
  static AudioModule* Current();

  void EndFrame() override;

  // Whether any output is open; without one every source stays silent and never plays.
  bool HasOutput() const;
  // Whether the output is the loopback device.
  bool IsLoopback() const;
  int frequency() const;
  // Whether the output is paused because the window is minimised.
  bool paused() const { return paused_; }
  // Seconds of output time since the module started (the unscaled frame times, pauses left out).
  double time() const { return time_; }

  // Loopback only: mixes the next `frames` sample frames and returns them interleaved
  // (left, right) as floats in −1 … 1 (silence, mixing nothing, while paused); empty when the
  // output is a real device.
  std::vector<float> RenderSamples(int frames);

  // OpenAL objects alive now: sources of sounding voices, and buffers of decoded clips still
  // in use (streamed clips hold a small ring of their own per voice).
  int voiceCount() const { return voices_; }
  int bufferCount() const { return static_cast<int>(buffers_.size()); }

  // For AudioSource: the buffer of a clip (made once, kept while the clip lives), a new
  // source with flat (non-positional) playback, and making this module's context current.
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  unsigned CreateVoice();
  void DeleteVoice(unsigned voice);
  void MakeCurrent();
  void Attach(AudioSource& source);
  void Detach(AudioSource& source);

 private:
  struct Device;
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned id = 0;
  };
  void PruneBuffers();
  // Follows the window: paused while it is minimised.
  void FollowWindow();
  // Keeps streamed sounds fed while the loopback device mixes ahead.
  void PumpStreams();

  AudioOptions options_;
  std::unique_ptr<Device> device_;
  Engine* engine_ = nullptr;
  std::map<const AudioClip*, Buffer> buffers_;
  std::vector<AudioSource*> sources_;  // attached, not owned; each detaches when destroyed
  double time_ = 0;
  bool paused_ = false;
  int voices_ = 0;
  double pendingFrames_ = 0;
  float appliedListenerVolume_ = -1;
  std::vector<float> scratch_;
};

// Registers the audio types and the clip loader with the engine and adds the module. With
// the default options a headless engine uses the loopback device, so it never makes a noise.
AudioModule& CreateAudio(Engine& engine);
AudioModule& CreateAudio(Engine& engine, AudioOptions options);

}  // namespace engine
