#pragma once
// The menu scene's one modal dialog: a question and a row of buttons the caller describes.
// While it is open it owns the back key; closing it gives the key back.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace GUI::Menu {

class ConfirmationDialog : public engine::Behaviour {
 public:
  // One button of the dialog. Its action does not close the dialog by itself.
  struct ConfirmSelectButton {
    std::function<void()> Action;
    engine::Color BgColor;
    std::string BtnText;
    std::optional<engine::Color> FgColor;  // none: the template's caption colour stays

    ConfirmSelectButton(std::function<void()> action, engine::Color bgColor, std::string btnText,
                        std::optional<engine::Color> fgColor = std::nullopt)
        : Action(std::move(action)), BgColor(bgColor), BtnText(std::move(btnText)), FgColor(fgColor) {}
  };

  static inline engine::Ref<ConfirmationDialog> Instance;

  engine::Ref<engine::Canvas> Canvas;
  engine::Ref<engine::Text> DialogText;
  engine::Ref<engine::Transform> Container;
  // One dialog button: a button and an image on its root, a text label on it or below.
  std::shared_ptr<engine::Prefab> ButtonPrefab;

  void Awake() override;
  void OnDestroy() override;

  // Opens the dialog with its buttons in display order; each button object is named after
  // its caption.
  void ShowDialog(const std::string& dialogText, const std::vector<ConfirmSelectButton>& confirmSelectButtons);
  void HideDialog();
};

using ConfirmSelectButton = ConfirmationDialog::ConfirmSelectButton;

}  // namespace GUI::Menu
