/*
 * Makes the audio classes known to the engine: component types with their named fields and methods
 * go to the registry, and the clip loader goes to the resources.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {

void RegisterAudioTypes(Registry& registry) {
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
  registry.Register<AudioListener>("AudioListener");
}

void RegisterAudioLoaders(Resources& resources) {
  // One loader serves both extensions, so telling the encodings apart is left to AudioClip::Load.
  // The shared pointer lets several sources hold one clip.
  resources.RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::filesystem::path& file, const std::string& path) {
    return std::make_shared<AudioClip>(AudioClip::Load(file, path));
  });
}

}  // namespace engine
