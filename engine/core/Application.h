#pragma once
// The running application: its folders, version and quitting.

#include <filesystem>
#include <string>

namespace engine {

enum class DeviceType { Desktop, Handheld };

class Application {
 public:
  static std::filesystem::path persistentDataPath();
  static std::filesystem::path streamingAssetsPath();
  static std::filesystem::path assetsPath();
  static std::string version();
  static bool isHeadless();
  // What the program runs on; this build is the desktop one.
  static DeviceType deviceType();
  static void Quit();

  // Whether the window has the player's attention, and whether it is minimised. The platform
  // and scripted input report changes; every engine starts focused and shown.
  static bool isFocused();
  static bool isMinimized();
  static void SetFocused(bool focused);
  static void SetMinimized(bool minimized);
};

}  // namespace engine
