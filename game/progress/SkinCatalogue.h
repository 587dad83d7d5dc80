#pragma once
// The skins the game holds: the ".skin" files of resources/PlayerSkins, ordered by their number
// ("2" before "10", "10" before "100"; names that are no number come last, in text order). A
// skin's index is its position in that order, and is all the save knows of it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/PlayerSkin.h"

namespace Player {

// True when skin file name `a` comes before `b` (names without folder, with extension).
bool SkinNameBefore(const std::string& a, const std::string& b);

// Asset paths ("resources/PlayerSkins/00.skin", …) in skin index order.
std::vector<std::string> SkinAssetPaths();
std::size_t SkinCount();

// The skin at `index`; null when there is none. Throws ContentError for a broken skin file.
std::shared_ptr<PlayerSkin> LoadSkin(std::size_t index);
// Every skin, in index order.
std::vector<std::shared_ptr<PlayerSkin>> LoadSkins();

}  // namespace Player
