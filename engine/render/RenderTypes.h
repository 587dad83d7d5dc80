#pragma once
// The render module's scene-file types and asset loaders.

namespace engine {

class Registry;
class Resources;

// Camera, Light, MeshFilter, MeshRenderer, WorldText, PostProcessVolume, Environment.
void RegisterRenderTypes(Registry& registry);
// .mat materials, .png textures, .profile post-processing profiles, .mesh meshes,
// .rendertexture render textures; also configures the quality presets from the project.
void RegisterRenderLoaders(Resources& resources);

}  // namespace engine
