#include <gtest/gtest.h>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

using audiotest::Rms;
using audiotest::Sine;

// Gain ramps settle within the first few hundred frames of a new sound.
constexpr std::size_t kSettle = 512;

class AudioSourceTest : public audiotest::AudioTest {};

TEST_F(AudioSourceTest, VolumeAndListenerVolumeScaleTheRenderedAmplitude) {
  struct Case {
    const char* what;
    float volume;
    float listener;
    double ratio;  // of the amplitude at volume 1, listener 1
  };
  const Case cases[] = {
      {"half volume", 0.5f, 1, 0.5},
      {"half listener volume", 1, 0.5f, 0.5},
      {"both multiply", 0.5f, 0.5f, 0.25},
      {"above one amplifies", 1.5f, 1, 1.5},
      {"zero is silent", 0, 1, 0},
      {"negative is silent", -1, 1, 0},
      {"muted listener", 1, 0, 0},
  };
  auto clip = Sine(1, 0.4f);
  auto& source = Source();
  source.clip = clip;
  source.Play();
  const double full = Rms(Render(0.2), kSettle);
  ASSERT_GT(full, 0.05);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    source.volume = c.volume;
    engine::AudioListener::SetVolume(c.listener);
    source.Play();
    EXPECT_NEAR(Rms(Render(0.2), kSettle) / full, c.ratio, 0.02);
  }
}

// Once the device holds a sound, the clip lets its own samples go and keeps its length; the
// sound still plays, from any source.
TEST_F(AudioSourceTest, AClipHandedToTheDeviceKeepsPlayingWithoutItsSamples) {
  auto clip = Sine(1, 0.4f);
  const int frames = clip->samples();
  auto& first = Source();
  first.clip = clip;
  first.Play();
  const double rms = Rms(Render(0.2), kSettle);
  ASSERT_GT(rms, 0.05);
  EXPECT_TRUE(clip->data().empty());
  EXPECT_EQ(clip->samples(), frames);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  first.Stop();
  auto& second = Source("second");
  second.clip = clip;
  second.Play();
  EXPECT_NEAR(Rms(Render(0.2), kSettle), rms, 0.01);
}

TEST_F(AudioSourceTest, PlayOfASecondClipReplacesTheFirst) {
  auto loud = Sine(1, 0.5f);
  auto quiet = Sine(1, 0.1f);
  auto& source = Source();
  source.clip = loud;
  source.Play();
  const double loudRms = Rms(Render(0.1), kSettle);
  source.clip = quiet;
  source.Play();
  const double quietRms = Rms(Render(0.1), kSettle);
  // Only the second clip sounds: a fifth of the first, not the sum of both.
  EXPECT_NEAR(quietRms / loudRms, 0.2, 0.01);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverASoundThatKeepsPlaying) {
  auto music = Sine(2, 0.2f, 441);
  auto chime = Sine(0.1f, 0.2f, 1323);
  auto& source = Source();
  source.clip = music;
  source.loop = true;
  source.Play();
  const double alone = Rms(Render(0.1), kSettle);

  source.PlayOneShot(chime);
  const auto both = Render(0.1);
  // Two uncorrelated sines of equal amplitude: the RMS grows by √2.
  EXPECT_NEAR(Rms(both, kSettle) / alone, std::sqrt(2.0), 0.05);

  engine->RunFrame();  // the finished one-shot is let go, the music plays on
  EXPECT_NEAR(Rms(Render(0.1), kSettle) / alone, 1.0, 0.02);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio->voiceCount(), 1);
}

TEST_F(AudioSourceTest, OneShotUsesItsVolumeScaleAndPlayDoesNotCutIt) {
  auto& source = Source();
  source.volume = 0.5f;
  source.PlayOneShot(Sine(1, 0.4f), 0.5f);
  const double shot = Rms(Render(0.1), kSettle);
  source.clip = Sine(1, 0.4f, 1323);
  source.Play();
  const double withMain = Rms(Render(0.1), kSettle);
  // The one-shot sounds at 0.25 of full, the new main sound at 0.5: both together.
  EXPECT_NEAR(withMain / shot, std::sqrt(1.0 + 4.0), 0.1);
}

TEST_F(AudioSourceTest, OneShotsFollowTheirSourcesVolume) {
  auto& music = Source();
  music.PlayOneShot(Sine(2, 0.4f));
  const double full = Rms(Render(0.1), kSettle);
  music.volume = 0.25f;  // a music slider moved while the track plays
  engine->RunFrame();
  // A change to a sounding voice fades in over about 2048 frames.
  EXPECT_NEAR(Rms(Render(0.1), 2048) / full, 0.25, 0.02);
}

// A sound played over the next click: the click's volume and pitch, set on the source just
// after, leave it as it was started.
TEST_F(AudioSourceTest, AOneShotAtItsOwnVolumeAndPitchKeepsThem) {
  auto& source = Source();
  source.PlayOneShot(Sine(1, 0.4f));
  const double full = Rms(Render(0.1), kSettle);
  source.Stop();

  source.PlayOneShotAt(Sine(0.4f, 0.4f), 0.5f, 2);  // lasts 0.2 s at pitch 2
  source.volume = 0.25f;
  source.pitch = 0.5f;
  engine->RunFrame();
  const auto out = Render(0.4);
  EXPECT_NEAR(Rms(out, kSettle, static_cast<std::size_t>(Frames(0.15))) / full, 0.5, 0.03);
  EXPECT_LT(Rms(out, static_cast<std::size_t>(Frames(0.2)) + 200), 1e-4) << "over after 0.2 s";
}

TEST_F(AudioSourceTest, LoopRepeatsAndAPlainSoundEnds) {
  auto clip = Sine(0.1f, 0.4f);
  auto& looped = Source("looped");
  looped.clip = clip;
  looped.loop = true;
  looped.Play();
  Render(0.35);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_GT(Rms(Render(0.1)), 0.1);

  looped.loop = false;  // takes effect at the end of the frame
  engine->RunFrame();
  Render(0.2);
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_LT(Rms(Render(0.1)), 1e-4);
}

TEST_F(AudioSourceTest, PitchChangesThePlaybackSpeed) {
  struct Case {
    float pitch;
    double endsAfter;  // seconds of a 0.2 s clip
  };
  for (const Case& c : {Case{1, 0.2}, Case{2, 0.1}, Case{0.5f, 0.4}}) {
    SCOPED_TRACE(c.pitch);
    auto& source = Source();
    source.clip = Sine(0.2f, 0.4f);
    source.pitch = c.pitch;
    source.Play();
    const auto out = Render(0.5);
    const std::size_t end = static_cast<std::size_t>(Frames(c.endsAfter));
    EXPECT_GT(Rms(out, end - 1000, end - 200), 0.1);
    EXPECT_LT(Rms(out, end + 200), 1e-4);
    source.Stop();
  }
}

TEST_F(AudioSourceTest, PlayDelayedWaitsForRealTime) {
  auto& source = Source();
  source.clip = Sine(1, 0.4f);
  engine->clock().timeScale = 0;  // a paused game still plays delayed sounds
  source.PlayDelayed(0.12f);
  EXPECT_TRUE(source.isPlaying());
  engine->RunFrame(0.05f);
  engine->RunFrame(0.05f);
  EXPECT_LT(Rms(Render(0.05)), 1e-4);
  engine->RunFrame(0.05f);
  EXPECT_GT(Rms(Render(0.05), kSettle), 0.1);

  // A delay set while a sound plays lets it go on, then starts the clip over from the top.
  source.clip = Sine(0.2f, 0.4f);
  source.Play();
  source.PlayDelayed(0.1f);
  const double before = source.time();
  engine->RunFrame(0.05f);
  Render(0.05);
  EXPECT_GT(source.time(), before + 0.04);
  engine->RunFrame(0.05f);  // due: restarted
  EXPECT_LT(source.time(), 0.01f);
  EXPECT_GT(Rms(Render(0.05), kSettle), 0.1);

  source.PlayDelayed(1);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  for (int i = 0; i < 30; ++i) engine->RunFrame(0.05f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheSoundAndEveryOneShot) {
  auto& source = Source();
  source.clip = Sine(1, 0.4f);
  source.loop = true;
  source.Play();
  source.PlayOneShot(Sine(1, 0.4f, 1323));
  Render(0.05);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_LT(Rms(Render(0.1), kSettle), 1e-4);
  EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileInactive) {
  auto& source = Source();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());

  source.clip = Sine(1, 0.4f);
  source.loop = true;
  source.Play();
  source.gameObject().SetActive(false);  // deactivating stops the sound
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.PlayOneShot(source.clip);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_LT(Rms(Render(0.1)), 1e-4);

  source.playOnAwake = false;
  source.gameObject().SetActive(true);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TimeAdvancesWithTheRenderedSamples) {
  auto& source = Source();
  source.clip = Sine(1, 0.4f);
  source.Play();
  Render(0.25);
  EXPECT_NEAR(source.time(), 0.25f, 0.01f);
}

TEST_F(AudioSourceTest, SceneSourcesReadTheirFieldsAndPlayOnAwake) {
  const char* scene = R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/tone.ogg", "volume": 0.5,
                                      "pitch": 1.25, "loop": true}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/tone.wav", "playOnAwake": false}]}
  ]})";
  auto roots = engine->scenes().builder().BuildScene(engine::ParseJson(scene, "t.scene"), "t.scene");
  engine->world().AdoptAll(std::move(roots), 0);
  auto* music = engine->world().Find("Music")->GetComponent<engine::AudioSource>();
  auto* quiet = engine->world().Find("Quiet")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(music && quiet);
  EXPECT_EQ(music->clip->name(), "sounds/tone.ogg");
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_FLOAT_EQ(music->pitch, 1.25f);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(quiet->clip->name(), "sounds/tone.wav");
}

TEST_F(AudioSourceTest, BadSceneFieldsFailTheLoad) {
  for (const char* component : {R"({"type": "AudioSource", "clip": "sounds/broken.ogg"})",
                                R"({"type": "AudioSource", "volume": "loud"})",
                                R"({"type": "AudioSource", "clip": "sounds/missing.wav"})"}) {
    SCOPED_TRACE(component);
    const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [)") + component + "]}]}";
    EXPECT_THROW(engine->scenes().builder().BuildScene(engine::ParseJson(scene, "t.scene"), "t.scene"),
                 engine::ContentError);
  }
}

TEST_F(AudioSourceTest, EveryOpenALObjectIsGivenBack) {
  {
    auto clip = Sine(0.05f, 0.4f);
    auto& a = Source("a");
    a.clip = clip;
    a.Play();
    a.PlayOneShot(clip);
    auto& b = Source("b");
    b.clip = Sine(1, 0.2f);
    b.Play();
    EXPECT_EQ(audio->voiceCount(), 3);
    EXPECT_EQ(audio->bufferCount(), 2);
    Render(0.1);
    engine->RunFrame();  // a's sounds ended
    EXPECT_EQ(audio->voiceCount(), 1);
    engine->world().Destroy(b.gameObject());
    engine->world().Destroy(a.gameObject());
    engine->RunFrame();
  }
  EXPECT_EQ(audio->voiceCount(), 0);
  engine->RunFrame();  // the clips are gone: so are their buffers
  EXPECT_EQ(audio->bufferCount(), 0);
}

TEST_F(AudioSourceTest, ASourceThatOutlivesTheModuleIsSilent) {
  engine::GameObject loose("loose");  // not in the world: the engine does not own it
  auto& source = loose.AddComponent<engine::AudioSource>();
  source.clip = Sine(1, 0.4f);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  engine.reset();
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.Stop();
}

TEST(AudioWithoutModule, SourcesStaySilent) {
  engine::EngineOptions o;
  o.assets = audiotest::FixtureAssets();
  engine::Engine e(o);
  engine::RegisterAudioTypes(e.registry());
  auto& source = e.world().CreateObject("s").AddComponent<engine::AudioSource>();
  source.clip = Sine(1, 0.4f);
  source.Play();
  source.PlayDelayed(1);
  source.PlayOneShot(source.clip);
  EXPECT_FALSE(source.isPlaying());
  e.RunFrame(0.1f);
}

TEST(AudioModuleOutput, FramesConsumeSoundOnTheLoopbackDevice) {
  engine::EngineOptions o;
  o.assets = audiotest::FixtureAssets();
  engine::Engine e(o);
  auto& audio = engine::CreateAudio(e);  // headless: the loopback device, rendering each frame
  ASSERT_TRUE(audio.IsLoopback());
  auto& source = e.world().CreateObject("s").AddComponent<engine::AudioSource>();
  source.clip = Sine(0.3f, 0.4f);
  source.Play();
  for (int i = 0; i < 3; ++i) e.RunFrame(0.05f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(audio.time(), 0.15, 1e-6);
  for (int i = 0; i < 4; ++i) e.RunFrame(0.05f);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace

namespace {

class AudioVoiceLimit : public audiotest::AudioTest {};

TEST_F(AudioVoiceLimit, SoundsPastTheDevicesLimitAreDroppedQuietly) {
  auto clip = audiotest::Sine(1, 0.01f);
  auto& source = Source();
  for (int i = 0; i < 400; ++i) source.PlayOneShot(clip);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(audio->voiceCount(), 0);
  EXPECT_LE(audio->voiceCount(), 400);
  source.Stop();
  EXPECT_EQ(audio->voiceCount(), 0);
  // The freed sources serve new sounds.
  source.clip = clip;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace

namespace {

// Minimised, the game is silent and its sounds hold their place; back, they go on from there.
TEST_F(AudioSourceTest, AMinimisedWindowPausesEverySoundWhereItIs) {
  auto& source = Source();
  source.clip = Sine(0.6f, 0.4f);
  source.Play();
  engine->RunFrame();
  Render(0.3);

  engine::Application::SetMinimized(true);
  for (int i = 0; i < 40; ++i) engine->RunFrame();  // two seconds: longer than the clip
  EXPECT_TRUE(audio->paused());
  EXPECT_EQ(Rms(Render(0.2)), 0) << "nothing sounds while minimised";
  EXPECT_TRUE(source.isPlaying());

  engine::Application::SetMinimized(false);
  engine->RunFrame();
  EXPECT_FALSE(audio->paused());
  EXPECT_GT(Rms(Render(0.2), kSettle), 0.1) << "the rest of the clip plays once the window is back";
  EXPECT_NEAR(Rms(Render(0.5), Frames(0.2)), 0, 1e-3) << "and ends after its 0.6 s";
}

}  // namespace
