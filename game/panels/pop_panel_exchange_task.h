#pragma once
// The two tasks that stand in front of the cash exchange in package B: 100 rewarded ads watched to
// the end, or 7 active days. Its cash-out button leads on to the exchange once either is complete.
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/ui/ui_base.h"

namespace tavrin {

class PopPanel_ExchangeTask : public UIBase {
 public:
  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void OnCashoutClick();

 protected:
  void OnCreate() override;

 private:
  void ShowTasks();

  engine::Button* btn_Cashout = nullptr;
  engine::Button* btn_Back = nullptr;
  engine::TextLabel* text_task1 = nullptr;
  engine::TextLabel* text_task2 = nullptr;
  engine::Slider* progress1 = nullptr;
  engine::Slider* progress2 = nullptr;
  engine::TextLabel* text_progress1 = nullptr;
  engine::TextLabel* text_progress2 = nullptr;
};

}  // namespace tavrin
