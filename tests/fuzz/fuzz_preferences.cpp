// The preference store read from a file of any content: it reads as empty or as what it holds.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "engine/core/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ferrolune-fuzz-prefs-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  engine::PreferenceStore store(file);
  store.GetInt("Music");
  store.GetFloat("Volume");
  store.GetString("Name");
  // The controls' entries: whole numbers and key names.
  store.GetInt("Sensitivity", 100);
  store.GetString("Bind.Key.RollForward");
  store.GetString("Bind.Pad.Pause");
  return 0;
}
