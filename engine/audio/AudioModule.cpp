/*
 * Owns the OpenAL output and drives the attached sources once per frame. The constructor tries the
 * default device, then a loopback device, and otherwise leaves device_ null, which the other
 * methods treat as silence. EndFrame follows the window state, advances the clock, ticks the
 * sources, applies the listener gain, mixes the loopback output and finally drops buffers of dead
 * clips. Sources call back for voices and for buffers shared per clip. OpenAL acts on the current
 * context, so MakeCurrent has to come before any of those calls.
 */
#include "engine/audio/AudioModule.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// A per-thread shortcut for Current(), which checks it against the running engine before using it.
thread_local AudioModule* g_current = nullptr;
constexpr int kRenderChunk = 4096;  // sample frames per loopback render call
// OpenAL caps a source's gain at 1 by default, so without this higher limit a volume above 1 would
// not amplify.
constexpr float kMaxSourceGain = 16;
// No effect sends: the game uses no effects, and each send costs every voice its filters.
constexpr ALCint kContextAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
}  // namespace

// The OpenAL device and its one context.
struct AudioModule::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  // Tells RenderSamples whether the device writes floats directly or 16-bit values that need
  // converting.
  bool floatSamples = false;
  int frequency = 0;
  LPALCRENDERSAMPLESSOFT render = nullptr;

  // A real device stops mixing while paused; a loopback device is simply not rendered.
  void SetPaused(bool paused) const {
    // Without the extension the device keeps running, but EndFrame still stops ticking sources
    // while paused.
    if (loopback || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return;
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    if (auto call = reinterpret_cast<void(ALC_APIENTRY*)(ALCdevice*)>(alcGetProcAddress(device, name))) call(device);
  }

  // The order matters: a context must not be current when destroyed, and a device can't be closed
  // while it still has a context. Null members are skipped, so a half-opened Device can be
  // destroyed too.
  ~Device() {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  bool OpenDefault() {
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, kContextAttributes);
    // Some implementations (the browser's) refuse the sends attribute; their default has none.
    if (!context) context = alcCreateContext(device, nullptr);
    // Clearing the pointer after closing keeps the destructor from closing it again and lets
    // OpenLoopback reuse this object.
    if (!context) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    frequency = rate;
    return true;
  }

  bool OpenLoopback(int rate) {
    // The loopback functions belong to no opened device, so they are looked up with a null device.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return false;
    device = open(nullptr);
    if (!device) return false;
    // Float output is preferred; when the device refuses it at this rate, 16-bit samples are
    // requested instead.
    floatSamples = supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
    const ALCint type = floatSamples ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT;
    // Plain stereo without a limiter, so what is rendered is what was mixed.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, type,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 ALC_MAX_AUXILIARY_SENDS, 0, 0};
    context = alcCreateContext(device, attributes);
    if (!context) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    loopback = true;
    frequency = rate;
    return true;
  }
};

AudioModule::AudioModule(AudioOptions options) : options_(options), engine_(Engine::TryCurrent()) {
  // Out-of-range rates are pulled in rather than refused: 0 becomes 8000.
  options_.frequency = std::clamp(options_.frequency, 8000, 192000);
  auto device = std::make_unique<Device>();
  // The empty branch leaves device_ null without the message, which is meant for outputs that
  // failed to open.
  if (!options_.output) {
  } else if ((options_.useDevice && device->OpenDefault()) || device->OpenLoopback(options_.frequency)) {
    device_ = std::move(device);
    MakeCurrent();
  } else {
    std::fprintf(stderr, "audio: no OpenAL output could be opened; the game runs silent\n");
  }
  g_current = this;
}

AudioModule::~AudioModule() {
  // Release clears each source's module pointer, so a source destroyed later does not call into
  // this module. Voices go before buffers because OpenAL refuses to delete a buffer still attached
  // to a source.
  if (device_) {
    MakeCurrent();
    // Sources still alive give their OpenAL sources back before the context goes.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->Release();
    sources_.clear();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    buffers_.clear();
  }
  device_.reset();
  if (g_current == this) g_current = nullptr;
}

// The cached module counts only if it belongs to the current engine; otherwise the engine is
// searched and the result, even null, replaces the cache.
AudioModule* AudioModule::Current() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  if (g_current && g_current->engine_ == e) return g_current;
  g_current = e->FindModule<AudioModule>();
  return g_current;
}

bool AudioModule::HasOutput() const { return device_ != nullptr; }
bool AudioModule::IsLoopback() const { return device_ && device_->loopback; }
int AudioModule::frequency() const { return device_ ? device_->frequency : 0; }

void AudioModule::MakeCurrent() {
  if (device_ && alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
}

// Acts only on a change of state. It uses device_ unchecked, so the caller must have made sure
// there is an output.
void AudioModule::FollowWindow() {
  const bool minimized = Application::isMinimized();
  if (minimized == paused_) return;
  paused_ = minimized;
  device_->SetPaused(paused_);
}

void AudioModule::EndFrame() {
  if (!device_) return;
  FollowWindow();
  // Returning before the clock advances keeps pending delayed plays from coming due during a
  // pause.
  if (paused_) return;
  MakeCurrent();
  const float dt = engine_ ? engine_->clock().unscaledDeltaTime : 0.0f;
  time_ += dt;
  // Sources tick before any mixing, so sounds started and settings changed this frame are in the
  // samples rendered below.
  for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Tick(time_);

  const float listener = AudioListener::volume();
  // The applied value starts at -1, which the listener volume never returns, so the first frame
  // sets the gain.
  if (listener != appliedListenerVolume_) {
    alListenerf(AL_GAIN, listener);
    appliedListenerVolume_ = listener;
  }

  if (device_->loopback && options_.renderEachFrame) {
    // The fraction is carried over so that sound keeps pace with frame time. At 44100 Hz a frame
    // of 1/144 second is 306.25 sample frames: 306 are mixed and 0.25 waits for the next frame.
    pendingFrames_ += static_cast<double>(dt) * device_->frequency;
    const int frames = static_cast<int>(std::floor(pendingFrames_));
    pendingFrames_ -= frames;
    // Sized for one stereo chunk of floats, which also has room for 16-bit output.
    scratch_.resize(static_cast<std::size_t>(kRenderChunk) * 2);
    for (int done = 0; done < frames; done += kRenderChunk) {
      // Tick has already filled the streams for the first chunk; later chunks need a refill or a
      // long frame could run them dry.
      if (done > 0) PumpStreams();
      device_->render(device_->device, scratch_.data(), std::min(kRenderChunk, frames - done));
    }
  }
  PruneBuffers();
}

std::vector<float> AudioModule::RenderSamples(int frames) {
  if (!IsLoopback() || frames <= 0) return {};
  if (paused_) return std::vector<float>(static_cast<std::size_t>(frames) * 2, 0.0f);
  MakeCurrent();
  // Repeated from EndFrame so that a volume set since the last frame is heard in these samples.
  const float listener = AudioListener::volume();
  if (listener != appliedListenerVolume_) {
    alListenerf(AL_GAIN, listener);
    appliedListenerVolume_ = listener;
  }
  const std::size_t count = static_cast<std::size_t>(frames) * 2;
  std::vector<float> out(count);
  std::vector<std::int16_t> pcm(device_->floatSamples ? 0 : count);
  // 10000 frames are mixed as 4096, 4096 and 1808, with streams refilled before each step.
  for (int done = 0; done < frames; done += kRenderChunk) {
    PumpStreams();
    const int n = std::min(kRenderChunk, frames - done);
    const auto at = static_cast<std::size_t>(done) * 2;
    device_->render(device_->device, device_->floatSamples ? static_cast<void*>(out.data() + at) : pcm.data() + at, n);
  }
  // Maps -32768 to -1 and 32767 to just under 1. With float output pcm is empty and the loop does
  // nothing.
  for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.0f;
  return out;
}

// Returns 0 without an output or a clip, or when OpenAL fails. Entries are keyed by address, so
// the weak pointer confirms that the entry is for this very clip.
unsigned AudioModule::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (!device_ || !clip) return 0;
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.id;
    alDeleteBuffers(1, &it->second.id);  // an older clip at the same address, gone
    buffers_.erase(it);
  }
  // Reading the error also clears it, so the check below sees only what alGenBuffers reports.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& data = clip->data();
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
               static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  // The weak pointer lets the clip die while listed here. The entry must last as long as the clip,
  // because its samples are released next and could not be uploaded again.
  buffers_[clip.get()] = {clip, id};
  // OpenAL copied them: the clip's own copy would only double the sound in memory.
  clip->ReleaseSamples();
  return id;
}

void AudioModule::PruneBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // Each voice shares ownership of its clip, so an expired clip has no voice still using the
    // buffer.
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

// Returns 0 when no source can be made; only successes are counted, and DeleteVoice ignores 0 to
// keep the count right.
unsigned AudioModule::CreateVoice() {
  if (!device_) return 0;
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  ++voices_;
  // Flat playback: the source sits on the listener.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0, 0, 0);
  alSourcef(id, AL_ROLLOFF_FACTOR, 0);
  alSourcef(id, AL_MAX_GAIN, kMaxSourceGain);
  return id;
}

void AudioModule::DeleteVoice(unsigned voice) {
  if (!device_ || !voice) return;
  ALuint id = voice;
  alDeleteSources(1, &id);
  --voices_;
}

void AudioModule::PumpStreams() {
  for (AudioSource* s : sources_) s->PumpStreams();
}

void AudioModule::Attach(AudioSource& source) { sources_.push_back(&source); }

void AudioModule::Detach(AudioSource& source) { std::erase(sources_, &source); }

AudioModule& CreateAudio(Engine& engine) {
  AudioOptions options;
  options.useDevice = !engine.options().headless;
  return CreateAudio(engine, options);
}

AudioModule& CreateAudio(Engine& engine, AudioOptions options) {
  // The check keeps types already in the registry from being registered twice.
  if (!engine.registry().Find<AudioSource>()) RegisterAudioTypes(engine.registry());
  RegisterAudioLoaders(engine.resources());
  return engine.AddModule<AudioModule>(options);
}

}  // namespace engine
