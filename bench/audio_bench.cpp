// Audio costs: one frame of mixing on the loopback device with many sounds playing, one-shot
// churn, and decoding clips.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

std::string Assets() { return std::string(FERROLUNE_TEST_FIXTURES) + "/audio/assets"; }

std::shared_ptr<AudioClip> Tone(float seconds, float hz) {
  const int rate = 44100;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
  return std::make_shared<AudioClip>("tone", 1, rate, std::move(pcm));
}

std::unique_ptr<Engine> AudioEngine() {
  EngineOptions o;
  o.assets = Assets();
  o.fixedDeltaTime = 1.0f / 60.0f;
  auto e = std::make_unique<Engine>(o);
  AudioOptions a;
  a.useDevice = false;  // the loopback device mixes every frame's samples
  CreateAudio(*e, a);
  return e;
}

// A 60 Hz frame with N looping sounds mixed into the loopback device.
void BM_AudioFrame(benchmark::State& state) {
  auto e = AudioEngine();
  auto clip = Tone(2, 441);
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = e->world().CreateObject("s" + std::to_string(i)).AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = true;
    s.pitch = 0.8f + 0.01f * static_cast<float>(i % 40);
    s.Play();
  }
  for (auto _ : state) e->RunFrame();
  state.counters["sounds"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AudioFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// A frame in which eight short impact sounds start over a looping track.
void BM_OneShotChurn(benchmark::State& state) {
  auto e = AudioEngine();
  auto music = Tone(4, 220);
  auto impact = Tone(0.05f, 880);
  auto& s = e->world().CreateObject("ball").AddComponent<AudioSource>();
  s.clip = music;
  s.loop = true;
  s.Play();
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) s.PlayOneShot(impact, 0.5f);
    e->RunFrame();
  }
  state.counters["voices"] = static_cast<double>(AudioModule::Current()->voiceCount());
}
BENCHMARK(BM_OneShotChurn)->Unit(benchmark::kMicrosecond);

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoding speed in seconds of sound per wall second.
template <bool Ogg>
void BM_Decode(benchmark::State& state) {
  const auto bytes = ReadFile(Assets() + (Ogg ? "/sounds/tone.ogg" : "/sounds/tone.wav"));
  double seconds = 0;
  for (auto _ : state) {
    AudioClip clip = Ogg ? AudioClip::FromOgg(bytes, "tone") : AudioClip::FromWav(bytes, "tone");
    seconds += clip.length();
    benchmark::DoNotOptimize(clip.data().data());
  }
  state.counters["soundSecondsPerSecond"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode<true>)->Name("BM_DecodeOgg")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode<false>)->Name("BM_DecodeWav")->Unit(benchmark::kMicrosecond);

}  // namespace
