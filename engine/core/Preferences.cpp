/*
 * Loads a JSON object into a typed in-memory map, answers lookups from that map, and writes it
 * back on request. Setters and deletions change memory only, so nothing reaches the disk until
 * Save runs. Save writes just the held values, so an entry that loading dropped disappears from
 * the file at the next successful save. The static functions at the end forward to the store of
 * the current engine.
 */
#include "engine/core/Preferences.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Json.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  try {
    const Json doc = ParseJson(ReadRegularFile(file_), file_.string());
    // Valid JSON that is a list or a bare value has no keys to read, so the store stays empty.
    if (!doc.is_object()) return;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      // Numbers outside what the store holds are dropped, like any other unreadable entry.
      if (it->is_number_integer()) {
        // Compared as a double before narrowing, so even a huge unsigned value cannot wrap into
        // range: 3000000000 exceeds 2147483647 and its key is dropped.
        const double v = it->get<double>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
          values_[it.key()] = static_cast<int>(it->get<std::int64_t>());
        else dropped_.insert(it.key());
      } else if (it->is_number()) {
        const double v = it->get<double>();
        if (std::abs(v) <= std::numeric_limits<float>::max()) values_[it.key()] = static_cast<float>(v);
        else dropped_.insert(it.key());
      } else if (it->is_string()) {
        values_[it.key()] = it->get<std::string>();
      } else {
        dropped_.insert(it.key());
      }
    }
  } catch (const std::exception&) {
    // Clears both containers so that a failure partway through the loop leaves no half-loaded
    // store.
    values_.clear();  // unreadable: reads as empty
    dropped_.clear();
  }
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The held type must match exactly, with no conversion: a file entry of 5 loads as an int, so
  // GetFloat returns the fallback, while 5.0 loads as a float.
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }
void PreferenceStore::SetFloat(const std::string& key, float value) { values_[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }
void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }
void PreferenceStore::DeleteAll() { values_.clear(); }

bool PreferenceStore::Save() const {
  // A store without a file lives in memory only, and saving it counts as success.
  if (file_.empty()) return true;
  OrderedJson doc = OrderedJson::object();
  // Each value is written as its own JSON type, which is what lets the constructor restore the
  // same variant alternative.
  for (auto& entry : values_) std::visit([&](auto& v) { doc[entry.first] = v; }, entry.second);
  std::error_code ec;
  // The error code overload does not throw; a folder that could not be made shows up as a failed
  // write below.
  std::filesystem::create_directories(file_.parent_path(), ec);  // the data folder is ours
  return WriteFileAtomically(file_, doc.dump(2) + "\n");
}

namespace {
// Looked up on every call, not cached, so the calls follow whichever engine is current.
PreferenceStore& P() { return Engine::Current().preferences(); }
}  // namespace

int Preferences::GetInt(const std::string& key, int fallback) { return P().GetInt(key, fallback); }
float Preferences::GetFloat(const std::string& key, float fallback) { return P().GetFloat(key, fallback); }
std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  return P().GetString(key, fallback);
}
void Preferences::SetInt(const std::string& key, int value) { P().SetInt(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { P().SetFloat(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { P().SetString(key, value); }
bool Preferences::HasKey(const std::string& key) { return P().HasKey(key); }
bool Preferences::Dropped(const std::string& key) { return P().Dropped(key); }
void Preferences::DeleteKey(const std::string& key) { P().DeleteKey(key); }
bool Preferences::Save() { return P().Save(); }

}  // namespace engine
