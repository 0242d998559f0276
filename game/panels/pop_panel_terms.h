#pragma once
// The terms notice with its one accept button. The menu opens it on entry while the player has not
// taken the first extra reward; closing it then offers that reward.
#include "game/ui/ui_base.h"

namespace engine {
class Button;
}

namespace tavrin {

class PopPanel_Terms : public UIBase {
 public:
  // Not interactable in the template: it takes taps once the notice has faded in.
  engine::Button* btn_Accept = nullptr;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnButtonAcceptClick();

 protected:
  void OnCreate() override;
};

}  // namespace tavrin
