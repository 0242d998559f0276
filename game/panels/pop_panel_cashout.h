#pragma once
// The cash won in a side game: a rewarded ad takes it into the wallet (using up one of the day's
// extra rewards), the give-up button, shown a second after the pop-up, forfeits it.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/pending_reward.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_Cashout : public UIBase {
 public:
  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnSaveWalletClick();
  void OnAdCallback();
  void OnCloseButtonClick();
  void OnNormalGiveupButtonClick();


 protected:
  void OnCreate() override;

 private:
  void Close();

  engine::Image* img_cashicon = nullptr;
  engine::TextLabel* text_cashNum = nullptr;
  engine::TextLabel* text_adtime = nullptr;
  engine::Button* btn_savewallet = nullptr;
  engine::Button* btn_close = nullptr;
  engine::Node* go_des2 = nullptr;
  bool isPackB = false;
  int cashNum = 0;
  int clickTime = 0;
  // Set by the first credit or give-up of a showing: a late ad answer after the player gave up, or
  // a second answer, must not pay the cash again.
  RewardClaim claim;
};

}  // namespace tavrin
