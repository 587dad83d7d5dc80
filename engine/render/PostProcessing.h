#pragma once
// Post-processing volumes and their profiles: colour adjustment, depth of field, motion blur
// and vignette, composed in one pass after the cameras. Global volumes apply everywhere;
// by priority, each active effect of a higher volume replaces that of a lower one.
// Profile assets are .profile JSON files with the four sections below.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Math.h"

namespace engine {

struct ColorAdjustments {
  bool active = false;
  float postExposure = 0;  // stops
  float contrast = 0;      // -100 … 100
  Color colorFilter = Color::White();
  float hueShift = 0;      // degrees
  float saturation = 0;    // -100 … 100
  static void Describe(RecordFields<ColorAdjustments>& f);
};

struct DepthOfField {
  bool active = false;
  float focusDistance = 10;  // world units
  float aperture = 5.6f;
  float focalLength = 50;    // millimetres
  float maxBlur = 6;         // pixels at full resolution
  static void Describe(RecordFields<DepthOfField>& f);
};

struct MotionBlur {
  bool active = false;
  float intensity = 0.5f;  // 0 … 1
  float clamp = 0.05f;     // largest blur as a fraction of the screen
  static void Describe(RecordFields<MotionBlur>& f);
};

struct Vignette {
  bool active = false;
  Color color = Color::Black();
  Vec2 center{0.5f, 0.5f};
  float intensity = 0.35f;  // 0 … 1
  float smoothness = 0.4f;  // 0.01 … 1
  static void Describe(RecordFields<Vignette>& f);
};

struct PostProcessProfile {
  std::string name;
  ColorAdjustments colorAdjustments;
  DepthOfField depthOfField;
  MotionBlur motionBlur;
  Vignette vignette;
  bool AnyActive() const {
    return colorAdjustments.active || depthOfField.active || motionBlur.active || vignette.active;
  }
};

class PostProcessVolume : public Behaviour {
 public:
  bool isGlobal = true;
  float weight = 1;
  float priority = 0;
  std::shared_ptr<PostProcessProfile> profile;
  // The profile for this frame from every enabled volume of active objects.
  static PostProcessProfile Blend();
};

class Resources;
void RegisterPostProcessLoader(Resources& resources);

}  // namespace engine
