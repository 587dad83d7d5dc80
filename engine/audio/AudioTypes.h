#pragma once
// The audio module's scene-file types and asset loader.

namespace engine {

class Registry;
class Resources;

// AudioSource (clip, volume, pitch, loop, playOnAwake; Play and Stop callable from event
// lists) and AudioListener.
void RegisterAudioTypes(Registry& registry);
// AudioClip from .wav and .ogg files.
void RegisterAudioLoaders(Resources& resources);

}  // namespace engine
