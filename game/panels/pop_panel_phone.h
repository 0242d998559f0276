#pragma once
// The reminder that points the player to the lucky draw's phone prize. Its go button opens the
// lucky draw once the reminder has left; its close button sets the menu's phone button shaking.
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_Phone : public UIBase {
 public:
  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnGoButtonClick();
  void OnCloseButtonClick();

 protected:
  void OnCreate() override;

 private:
  engine::Node* FadeNode() const;
  void Close();

  engine::Button* btn_Go = nullptr;
  engine::Button* btn_Close = nullptr;
  engine::TextLabel* text_RewardNum = nullptr;
  bool go_LD = false;
};

}  // namespace tavrin
