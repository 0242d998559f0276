#pragma once
// The offer the board opens when a roll finds no energy: ten energy for one rewarded ad.
#include "game/ui/ui_base.h"

namespace engine {
class Button;
}

namespace tavrin {

class PopPanel_DiceBuyEnergy : public UIBase {
 public:
  static constexpr int kEnergyPerAd = 10;

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnCloseClick();
  void OnBuyClick();
  void OnBuyCallback();

  engine::Button* btn_Close = nullptr;
  engine::Button* btn_Buy = nullptr;
  int clickTime = 0;

 protected:
  void OnCreate() override;
};

}  // namespace tavrin
