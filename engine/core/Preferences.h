#pragma once
// The key-value preference store: integers, floats and strings in a JSON file, written
// atomically on every flush. A missing or unreadable store reads as empty.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  PreferenceStore() = default;
  explicit PreferenceStore(std::filesystem::path file);

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  // The file held the key with a value the store cannot hold (true, null, a list, an object,
  // a number out of range): it reads as absent, and a reader can say so.
  bool Dropped(const std::string& key) const { return dropped_.count(key) > 0; }
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the store; false when the file could not be written (the old one stays).
  bool Save() const;

 private:
  using Value = std::variant<int, float, std::string>;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  std::set<std::string> dropped_;
};

// Static access to the running engine's store.
class Preferences {
 public:
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static bool Dropped(const std::string& key);
  static void DeleteKey(const std::string& key);
  static bool Save();
};

}  // namespace engine
