/*
 * Checks that a SoundController plays the entries of its sound list through one AudioSource, and
 * that such lists load from scene JSON. Play puts an entry's clip, volume, pitch and loop flag on
 * the source and replaces what it was playing, while PlayOver leaves the source's clip alone and
 * sounds on top. The tests read the source's fields directly, or call Render and measure the
 * loudness with Rms. Sound advances in Render and game objects in RunFrame, so a test calls
 * whichever it needs before it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "game/GameTypes.h"
#include "game/foundation/SoundController.h"

using Audio::SoundController;
using Audio::SoundData;

namespace {

// Builds a mono 16-bit tone of 441 Hz; at 44100 samples a second one period is exactly 100
// samples. The RMS of a sine is its amplitude divided by the square root of 2, so 0.4 gives about
// 0.28, well above the 0.1 that the tests take as audible.
std::shared_ptr<engine::AudioClip> Sine(float seconds, float amplitude) {
  const int rate = 44100;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * std::numbers::pi * 441 * double(i) / rate));
  return std::make_shared<engine::AudioClip>("sine", 1, rate, std::move(pcm));
}

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  // An empty buffer counts as silence, which also avoids a division by zero.
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// The game on the audio fixtures, with sound rendered into memory by the tests.
class SoundControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions o;
    o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/audio/assets";
    o.fixedDeltaTime = 0.05f;
    // A fixed seed keeps the random draws repeatable from run to run.
    o.seed = 7;
    engine = std::make_unique<engine::Engine>(o);
    engine::AudioOptions a;
    // No device is used and frames do not render by themselves, so playback moves only by the
    // amounts a test asks for.
    a.useDevice = false;
    a.renderEachFrame = false;
    audio = &engine::CreateAudio(*engine, a);
    Game::RegisterGameTypes(*engine);
  }
  // The audio pointer was obtained through the engine and is not owned here, so it must not be
  // used after this.
  void TearDown() override { engine.reset(); }

  SoundController& Controller() { return engine->world().CreateObject("player").AddComponent<SoundController>(); }
  // Each call continues where the last one stopped, so a call whose result is ignored just skips
  // that much sound.
  std::vector<float> Render(double seconds) {
    return audio->RenderSamples(static_cast<int>(seconds * audio->frequency()));
  }
  // The returned roots are not in the world yet; a caller that wants them live hands them to
  // Adopt. Broken content surfaces here as an exception.
  std::vector<std::unique_ptr<engine::GameObject>> Build(const std::string& json) {
    return engine->scenes().builder().BuildScene(engine::ParseJson(json, "t.scene"), "t.scene");
  }

  std::unique_ptr<engine::Engine> engine;
  engine::AudioModule* audio = nullptr;
};

TEST_F(SoundControllerTest, FindsTheObjectsAudioSourceOrAddsOne) {
  SoundController& plain = Controller();
  ASSERT_TRUE(plain.AudioSource);
  EXPECT_EQ(&plain.AudioSource->gameObject(), &plain.gameObject());

  // A source on an inactive child counts.
  auto& parent = engine->world().CreateObject("door");
  auto& child = engine->world().CreateObject("speaker", &parent.transform());
  auto& childSource = child.AddComponent<engine::AudioSource>();
  child.SetActive(false);
  auto& withChild = parent.AddComponent<SoundController>();
  EXPECT_EQ(withChild.AudioSource.Get(), &childSource);
  // The child's source is enough, so no second one may be added to the parent.
  EXPECT_EQ(parent.GetComponent<engine::AudioSource>(), nullptr);
}

TEST_F(SoundControllerTest, PlayPutsTheEntryIntoTheSource) {
  SoundController& c = Controller();
  const SoundData music{Sine(1, 0.3f), {0.8f, 1}, {0.9f, 1.1f}, true};
  c.Play(music, 1.5f);  // a given volume is used exactly, even above one
  const engine::AudioSource& s = *c.AudioSource;
  EXPECT_EQ(s.clip, music.Clip);
  EXPECT_EQ(s.volume, 1.5f);
  // Only the volume was passed in, so the pitch is still drawn from the entry's range.
  EXPECT_GE(s.pitch, 0.9f);
  EXPECT_LE(s.pitch, 1.1f);
  EXPECT_TRUE(s.loop);
  EXPECT_TRUE(s.isPlaying());

  c.Play(nullptr, 0.2f);  // an absent entry changes nothing
  EXPECT_EQ(s.clip, music.Clip);
  EXPECT_EQ(s.volume, 1.5f);
  EXPECT_TRUE(s.isPlaying());

  // The source is checked after a full frame, and the controller's reference then reads as empty
  // rather than dangling.
  engine->world().Destroy(*c.AudioSource);
  engine->RunFrame();
  ASSERT_FALSE(c.AudioSource);
  c.Play(music);  // without its source the object is silent
  EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(SoundControllerTest, VolumeAndPitchAreDrawnFromTheEntrysRanges) {
  struct Case {
    const char* what;
    engine::Vec2 volume, pitch;
  };
  const Case cases[] = {
      {"defaults", SoundData{}.Volume, SoundData{}.Pitch},
      {"fixed values", {1, 1}, {1, 1}},
      {"wide", {0, 2}, {0.5f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundController& controller = Controller();
    const SoundData data{Sine(0.1f, 0.3f), c.volume, c.pitch, false};
    // The start values lie outside all the ranges used, so the first draw replaces them.
    float vMin = 10, vMax = -10, pMin = 10, pMax = -10;
    for (int i = 0; i < 300; ++i) {
      controller.Play(data);
      vMin = std::min(vMin, controller.AudioSource->volume);
      vMax = std::max(vMax, controller.AudioSource->volume);
      pMin = std::min(pMin, controller.AudioSource->pitch);
      pMax = std::max(pMax, controller.AudioSource->pitch);
    }
    // With 300 even draws, the chance that none falls in the lowest tenth of a range is 0.9^300,
    // about 2e-14. For the fixed values the range has width 0, and the same checks demand exact
    // equality.
    EXPECT_GE(vMin, c.volume.x);
    EXPECT_LE(vMax, c.volume.y);
    EXPECT_GE(pMin, c.pitch.x);
    EXPECT_LE(pMax, c.pitch.y);
    // Random, not one value: the draws cover most of each range.
    EXPECT_LE(vMin - c.volume.x, 0.1f * (c.volume.y - c.volume.x));
    EXPECT_GE(vMax - c.volume.x, 0.9f * (c.volume.y - c.volume.x));
    EXPECT_LE(pMin - c.pitch.x, 0.1f * (c.pitch.y - c.pitch.x));
    EXPECT_GE(pMax - c.pitch.x, 0.9f * (c.pitch.y - c.pitch.x));
  }
}

TEST_F(SoundControllerTest, ASecondEntryCutsOffAPlayingLoop) {
  SoundController& c = Controller();
  const SoundData loop{Sine(0.2f, 0.4f), {1, 1}, {1, 1}, true};
  const SoundData thud{Sine(0.1f, 0.4f), {1, 1}, {1, 1}, false};
  c.Play(loop);
  // 0.5 s is more than twice the clip's 0.2 s, so anything heard afterwards comes from looping.
  Render(0.5);
  ASSERT_GT(Rms(Render(0.05)), 0.1);  // still looping

  c.Play(thud);
  EXPECT_FALSE(c.AudioSource->loop);
  EXPECT_GT(Rms(Render(0.05)), 0.1);
  // Brings the thud to 0.15 s, past its end at 0.1 s. The 0.2 s measured next is a whole cycle of
  // the loop, which would be heard if it had returned.
  Render(0.1);
  EXPECT_LT(Rms(Render(0.2)), 1e-4);  // the thud is over and the loop did not come back
  engine->RunFrame();
  EXPECT_FALSE(c.AudioSource->isPlaying());
}

// The last level's refusal, then the press click: the click's own volume and pitch, set on the
// source, leave the refusal sounding as it began, over the click.
TEST_F(SoundControllerTest, AnEntryPlayedOverKeepsItsOwnVolumeAndPitch) {
  SoundController& c = Controller();
  const SoundData refusal{Sine(1, 0.4f), {0.5f, 0.5f}, {1, 1}, false};
  // A clip of amplitude 0 adds nothing to the measurement, so only its settings could show: the
  // refusal at volume 2 instead of 0.5 would measure four times as loud.
  const SoundData click{Sine(0.5f, 0), {2, 2}, {1.5f, 1.5f}, false};
  c.Play(refusal);
  // The first 0.02 s is skipped here and again after PlayOver, so both measurements cover the same
  // stretch of the sound.
  Render(0.02);
  const double asPlayed = Rms(Render(0.1));
  c.AudioSource->Stop();
  // Clears the source, so that the check after PlayOver can show whether a clip was written to it.
  c.AudioSource->clip.reset();

  c.PlayOver(&refusal);
  Render(0.02);
  EXPECT_NEAR(Rms(Render(0.1)) / asPlayed, 1.0, 0.02) << "at the entry's volume";
  EXPECT_EQ(c.AudioSource->clip, nullptr) << "played over, not in place of, the current sound";

  c.Play(click);
  // The frame gives the click's settings their chance to take effect. The refusal lasts 1 s and
  // only about 0.27 s of it has been rendered by the end, so it is still sounding when measured.
  engine->RunFrame();
  Render(0.05);
  EXPECT_NEAR(Rms(Render(0.1)) / asPlayed, 1.0, 0.02) << "the click changed nothing";
  c.PlayOver(nullptr);  // an absent entry plays nothing
}

TEST_F(SoundControllerTest, EntriesByPositionOrAtRandom) {
  SoundController& c = Controller();
  EXPECT_EQ(c.SoundAt(0), nullptr);
  EXPECT_EQ(c.RandomSound(), nullptr);
  c.Play(c.SoundAt(0));  // a list shorter than its user expects plays nothing
  EXPECT_FALSE(c.AudioSource->isPlaying());

  c.Sounds = {SoundData{Sine(0.1f, 0.1f)}, SoundData{Sine(0.1f, 0.2f)}, SoundData{Sine(0.1f, 0.3f)}};
  EXPECT_EQ(c.SoundAt(2), &c.Sounds[2]);
  EXPECT_EQ(c.SoundAt(3), nullptr);
  EXPECT_EQ(c.SoundAt(-1), nullptr);
  std::vector<int> picked(3);
  // RandomSound returns a pointer into Sounds, so subtracting data() gives the index, and
  // replacing the list would leave such a pointer stale. 300 even picks average 100 per entry, so
  // a limit of 50 leaves wide room for chance.
  for (int i = 0; i < 300; ++i) ++picked[static_cast<std::size_t>(c.RandomSound() - c.Sounds.data())];
  for (int n : picked) EXPECT_GT(n, 50);
}

TEST_F(SoundControllerTest, SoundListsComeFromSceneFiles) {
  auto roots = Build(R"({"objects": [{"name": "Crate", "components": [
      {"type": "SoundController", "Sounds": [
        {"Clip": "sounds/tone.wav"},
        {"Clip": "sounds/tone.ogg", "Volume": [0.2, 0.4], "Pitch": [1, 1], "Loop": true},
        {}
      ]},
      {"type": "AudioSource", "playOnAwake": false, "volume": 0.3}
    ]}]})");
  auto& crate = engine->world().Adopt(std::move(roots.front()));
  auto* c = crate.GetComponent<SoundController>();
  ASSERT_TRUE(c);
  ASSERT_EQ(c->Sounds.size(), 3u);
  EXPECT_EQ(c->Sounds[0].Clip->name(), "sounds/tone.wav");
  // The first entry names only a clip, so these are the defaults for volume, pitch and loop.
  EXPECT_EQ(c->Sounds[0].Volume, engine::Vec2(0.8f, 1));
  EXPECT_EQ(c->Sounds[0].Pitch, engine::Vec2(0.8f, 1.2f));
  EXPECT_FALSE(c->Sounds[0].Loop);
  EXPECT_EQ(c->Sounds[1].Volume, engine::Vec2(0.2f, 0.4f));
  EXPECT_TRUE(c->Sounds[1].Loop);
  EXPECT_EQ(c->Sounds[2].Clip, nullptr);
  // The authored source listed after the controller is the one it plays through.
  EXPECT_EQ(c->AudioSource.Get(), crate.GetComponent<engine::AudioSource>());
  // Taking over the source must not touch its authored volume; that changes when an entry is
  // played.
  EXPECT_EQ(crate.GetComponent<engine::AudioSource>()->volume, 0.3f);

  c->Play(c->SoundAt(1));
  EXPECT_GE(c->AudioSource->volume, 0.2f);
  EXPECT_LE(c->AudioSource->volume, 0.4f);
  EXPECT_TRUE(c->AudioSource->isPlaying());
  // A null entry would have left the second sound playing; this entry exists but has no clip, so
  // it replaces that sound with nothing.
  c->Play(c->SoundAt(2));  // an entry without a clip silences the object
  EXPECT_FALSE(c->AudioSource->isPlaying());
}

TEST_F(SoundControllerTest, BrokenSoundListsFailTheLoad) {
  // In order: a clip file that does not exist, a number where a pair is needed, an unknown key,
  // and an object where a list is needed. Each must stop the load instead of leaving a controller
  // with a partial list.
  for (const char* sounds : {R"([{"Clip": "sounds/missing.wav"}])", R"([{"Volume": 1}])", R"([{"Clips": null}])",
                             R"({"Clip": "sounds/tone.wav"})"}) {
    SCOPED_TRACE(sounds);
    const std::string scene =
        std::string(R"({"objects": [{"name": "A", "components": [{"type": "SoundController", "Sounds": )") + sounds +
        "}]}]}";
    EXPECT_THROW(Build(scene), engine::ContentError);
  }
}

}  // namespace
