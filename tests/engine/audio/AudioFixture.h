#pragma once
// A running engine on the audio fixture assets with the audio module on the loopback device.
// Frames do not consume sound here: tests render the samples they measure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace audiotest {

inline std::string FixtureAssets() { return std::string(FERROLUNE_TEST_FIXTURES) + "/audio/assets"; }

// A mono sine of the given peak amplitude (0 … 1).
inline std::shared_ptr<engine::AudioClip> Sine(float seconds, float amplitude, float hz = 441, int rate = 44100) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 *
                                                   std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  return std::make_shared<engine::AudioClip>("sine", 1, rate, std::move(pcm));
}

// Root mean square of interleaved samples from frame `from` on.
inline double Rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, samples.size() / 2);
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from * 2; i < to * 2; ++i, ++n) sum += double(samples[i]) * samples[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioListener::SetVolume(1);
    engine::EngineOptions o;
    o.assets = FixtureAssets();
    o.fixedDeltaTime = 0.05f;
    engine = std::make_unique<engine::Engine>(o);
    engine::AudioOptions a;
    a.useDevice = false;
    a.renderEachFrame = false;
    audio = &engine::CreateAudio(*engine, a);
    ASSERT_TRUE(audio->IsLoopback());
  }
  void TearDown() override {
    engine.reset();
    engine::AudioListener::SetVolume(1);
  }

  engine::AudioSource& Source(const std::string& name = "source") {
    auto& go = engine->world().CreateObject(name);
    auto& s = go.AddComponent<engine::AudioSource>();
    return s;
  }
  // Sample frames for a number of seconds at the mixing rate.
  int Frames(double seconds) const { return static_cast<int>(seconds * audio->frequency()); }
  std::vector<float> Render(double seconds) { return audio->RenderSamples(Frames(seconds)); }

  std::unique_ptr<engine::Engine> engine;
  engine::AudioModule* audio = nullptr;
};

}  // namespace audiotest
