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
};

}  // namespace engine
