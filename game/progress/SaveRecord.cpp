/*
 * Loads, recreates and reloads the save; a broken key setting still escapes, since Load runs
 * outside the try.
 */
#include "game/progress/SaveRecord.h"

#include <exception>

#include "game/progress/SaveSystem.h"

namespace System {

SaveData LoadOrRecreate() {
  if (auto data = SaveSystem::Load()) return *data;
  try {
    SaveSystem::RecreateData();
  } catch (const std::exception&) {
  }
  if (auto data = SaveSystem::Load()) return *data;
  return SaveSystem::CreateDefaultData();
}

}  // namespace System
