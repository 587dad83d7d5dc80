#pragma once
// The info window: the game's version and the README that ships in the streaming assets.

#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Menu {

class MenuInfo : public GUIBase, public IReturnable {
 public:
  static constexpr const char* PATH = "README";
  // The text shown is read whole; a larger file is refused with the error text.
  static constexpr std::size_t MAX_TEXT_BYTES = 1u << 20;

  engine::Ref<engine::Button> Return;
  engine::Ref<engine::Text> InfoText;

  void Initialize() override;

  // Reads the text at path in the background, then appends it (or shows why it failed);
  // the way in for devices whose streaming assets are not plain files.
  engine::Routine LoadTextFile(std::string path);

  // What the label shows when the file at path cannot be read.
  static std::string ErrorText(const std::string& path, const std::string& error);

  static void Describe(engine::RecordFields<MenuInfo>& f) {
    DescribeBase(f);
    f.Field("Return", &MenuInfo::Return);
    f.Field("InfoText", &MenuInfo::InfoText);
  }

 private:
  void ShowFile(const std::string& path, const engine::TextFileResult& file);
};

}  // namespace GUI::Menu
