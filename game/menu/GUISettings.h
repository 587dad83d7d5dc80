#pragma once
// The widgets of the settings window: volume, music, quality preset, render scale, the four
// post-processing switches and the best run's ghost, each a slider with a label whose value is applied at once
// and stored under its preference key, and the button that deletes the save.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace GUI::Menu {

class GUISettings : public engine::Behaviour {
 public:
  struct SettingPrefab {
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Slider> Slider;

    static void Describe(engine::RecordFields<SettingPrefab>& f) {
      f.Field("Text", &SettingPrefab::Text);
      f.Field("Slider", &SettingPrefab::Slider);
    }
  };
  struct SettingsAudio {
    SettingPrefab Volume;
    SettingPrefab Music;

    static void Describe(engine::RecordFields<SettingsAudio>& f) {
      f.Field("Volume", &SettingsAudio::Volume);
      f.Field("Music", &SettingsAudio::Music);
    }
  };
  struct SettingsGraphics {
    SettingPrefab QualityPreset;
    SettingPrefab RenderScale;
    SettingPrefab PPCA;
    SettingPrefab PPDOF;
    SettingPrefab PPMB;
    SettingPrefab PPVignette;

    static void Describe(engine::RecordFields<SettingsGraphics>& f) {
      f.Field("QualityPreset", &SettingsGraphics::QualityPreset);
      f.Field("RenderScale", &SettingsGraphics::RenderScale);
      f.Field("PPCA", &SettingsGraphics::PPCA);
      f.Field("PPDOF", &SettingsGraphics::PPDOF);
      f.Field("PPMB", &SettingsGraphics::PPMB);
      f.Field("PPVignette", &SettingsGraphics::PPVignette);
    }
  };
  struct SettingsPlay {
    SettingPrefab Ghost;

    static void Describe(engine::RecordFields<SettingsPlay>& f) { f.Field("Ghost", &SettingsPlay::Ghost); }
  };
  struct SettingsSave {
    engine::Ref<engine::Button> DeleteSaveButton;

    static void Describe(engine::RecordFields<SettingsSave>& f) { f.Field("DeleteSaveButton", &SettingsSave::DeleteSaveButton); }
  };

  SettingsAudio Audio;
  SettingsGraphics Graphics;
  SettingsPlay Play;
  SettingsSave Save;

  // The four start steps, in order.
  void Awake() override;

  void SetAudioSettings();
  void SetGraphicsSettings();
  void SetPlaySettings();
  void SetSaveSettings();
  void SetSavedValues();

  static void SetSliderClamp(engine::Slider& slider, int min, int max);
  static void SetSliderClamp(engine::Slider& slider, float min, float max);
  static float LoadSettingFloat(const std::string& key);
  static int LoadSettingInt(const std::string& key);
  static void SaveSetting(const std::string& key, int value);
  static void SaveSetting(const std::string& key, float value);
  static std::string GetBool(int val);

  // The label of a volume: "Off" below 0.01, else the percentage, truncated ("55%").
  static std::string LevelText(float value);
  // The label of the render scale: "Render Scale (55%)", truncated.
  static std::string RenderScaleText(float value);

 private:
  // Label and volume of a value, without storing it.
  void ApplyVolume(float value);
  void ApplyMusic(float value);
  void AddSwitch(SettingPrefab& widget, const std::string& key, const std::string& prefix);
  void AskToDeleteSave();
  void DeleteSave();
};

}  // namespace GUI::Menu
