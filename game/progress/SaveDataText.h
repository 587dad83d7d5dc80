#pragma once
// The record text of the save file: SaveData as pretty-printed JSON, members in field order.

#include <string>

#include "game/progress/SaveData.h"

namespace System {

// Throws std::invalid_argument for a number JSON cannot hold (infinity, NaN).
std::string WriteSaveDataText(const SaveData& saveData);
// Any whitespace; unknown members ignored; missing members keep their defaults. Throws
// SaveFormatError for empty text, bad JSON or a member of the wrong kind.
SaveData ReadSaveDataText(const std::string& text);

}  // namespace System
