#pragma once
// The running application: its folders, version and quitting.

#include <filesystem>
#include <string>

namespace engine {

class Application {
 public:
  static std::filesystem::path persistentDataPath();
  static std::filesystem::path streamingAssetsPath();
  static std::filesystem::path assetsPath();
  static std::string version();
  static bool isHeadless();
  static void Quit();
};

}  // namespace engine
