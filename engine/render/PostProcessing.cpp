/*
 * Works out the one profile a frame is drawn with from the volumes in the world, and loads profile
 * assets from JSON. The loader fills a shared profile that volumes point to, while Blend copies
 * from those profiles into a fresh value, so blending never alters an asset. With no current
 * engine or no volume that counts, the result is a default profile, in which every effect is
 * inactive.
 */
#include "engine/render/PostProcessing.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace engine {

void ColorAdjustments::Describe(RecordFields<ColorAdjustments>& f) {
  f.Field("active", &ColorAdjustments::active)
      .Field("postExposure", &ColorAdjustments::postExposure)
      .Field("contrast", &ColorAdjustments::contrast)
      .Field("colorFilter", &ColorAdjustments::colorFilter)
      .Field("hueShift", &ColorAdjustments::hueShift)
      .Field("saturation", &ColorAdjustments::saturation);
}
void DepthOfField::Describe(RecordFields<DepthOfField>& f) {
  f.Field("active", &DepthOfField::active)
      .Field("focusDistance", &DepthOfField::focusDistance)
      .Field("aperture", &DepthOfField::aperture)
      .Field("focalLength", &DepthOfField::focalLength)
      .Field("maxBlur", &DepthOfField::maxBlur);
}
void MotionBlur::Describe(RecordFields<MotionBlur>& f) {
  f.Field("active", &MotionBlur::active).Field("intensity", &MotionBlur::intensity).Field("clamp", &MotionBlur::clamp);
}
void Vignette::Describe(RecordFields<Vignette>& f) {
  f.Field("active", &Vignette::active)
      .Field("color", &Vignette::color)
      .Field("center", &Vignette::center)
      .Field("intensity", &Vignette::intensity)
      .Field("smoothness", &Vignette::smoothness);
}

PostProcessProfile PostProcessVolume::Blend() {
  PostProcessProfile out;
  Engine* e = Engine::TryCurrent();
  if (!e) return out;
  std::vector<PostProcessVolume*> volumes;
  e->world().ForEachObjectOfType<PostProcessVolume>([&volumes](PostProcessVolume& v) {
    // Volumes without a profile are dropped here, which is what lets the loop below dereference
    // the pointer.
    if (v.enabled() && v.isGlobal && v.weight > 0 && v.profile) volumes.push_back(&v);
  });
  if (volumes.empty()) return out;
  // Ascending order makes the last writer win. The sort is stable, so among equal priorities the
  // volume the world listed later wins.
  std::stable_sort(volumes.begin(), volumes.end(), [](auto* a, auto* b) { return a->priority < b->priority; });
  for (auto* v : volumes) {
    const PostProcessProfile& p = *v->profile;
    // An active section is copied whole: fields the higher volume left at their defaults also
    // replace the lower volume's values.
    if (p.colorAdjustments.active) out.colorAdjustments = p.colorAdjustments;
    if (p.depthOfField.active) out.depthOfField = p.depthOfField;
    if (p.motionBlur.active) out.motionBlur = p.motionBlur;
    if (p.vignette.active) {
      out.vignette = p.vignette;
      // Weight scales the vignette's strength, capped at 1: intensity 0.4 at weight 0.5 gives 0.2,
      // and at weight 3 stays 0.4. For the other effects a weight above zero counts in full.
      out.vignette.intensity *= std::min(v->weight, 1.0f);
    }
  }
  return out;
}

void RegisterPostProcessLoader(Resources& resources) {
  resources.RegisterLoader<PostProcessProfile>({".profile"}, [](const std::filesystem::path& f, const std::string& p) {
    const Json j = ReadJsonFile(f, p);
    ReadContext c;
    c.file = p;
    if (!j.is_object()) c.Fail("a profile is a JSON object");
    auto profile = std::make_shared<PostProcessProfile>();
    // The file name without its extension is the fallback; a "name" key in the file replaces it in
    // the loop below.
    profile->name = f.stem().string();
    for (auto it = j.begin(); it != j.end(); ++it) {
      c.field = it.key();
      if (it.key() == "colorAdjustments") Codec<ColorAdjustments>::Read(it.value(), profile->colorAdjustments, c);
      else if (it.key() == "depthOfField") Codec<DepthOfField>::Read(it.value(), profile->depthOfField, c);
      else if (it.key() == "motionBlur") Codec<MotionBlur>::Read(it.value(), profile->motionBlur, c);
      else if (it.key() == "vignette") Codec<Vignette>::Read(it.value(), profile->vignette, c);
      else if (it.key() == "name") Codec<std::string>::Read(it.value(), profile->name, c);
      else c.Fail("unknown field");
    }
    return profile;
  });
}

}  // namespace engine
