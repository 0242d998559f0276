#include "game/panels/pop_panel_terms.h"

#include "engine/ui/button.h"
#include "game/core/reward_types.h"
#include "game/core/savers/app_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void PopPanel_Terms::OnCreate() {
  UIBase::OnCreate();
  PanelBinding bind(*GetNode(), "PopPanel_Terms");
  btn_Accept = bind.Get<engine::Button>("btn_Accept");
  if (btn_Accept) btn_Accept->AddListener([this] { OnButtonAcceptClick(); });
}

engine::Routine PopPanel_Terms::OnEnter() {
  co_await StartRoutine(PopFadeIn(nullptr));
  if (btn_Accept) btn_Accept->interactable = true;
}

void PopPanel_Terms::OnButtonAcceptClick() {
  if (UIManager::Instance) UIManager::Instance->ClosePopPanelAsync(PopPanelType::Terms);
}

engine::Routine PopPanel_Terms::OnExit() {
  co_await StartRoutine(PopFadeOut(nullptr));
  // The extra-reward pop-up clears FirstCome when it is taken; until then every close offers it,
  // unless the one offered last run is still waiting to be taken.
  TavrinManager* manager = TavrinManager::Instance;
  if (APPSaver::FirstCome() && manager && !manager->ShownReward(StatePopUp::ExtraRewardPanel)) {
    manager->Show_DiceOrExtraReward(PopRewardPanel_RewardType::Extra);
  }
}

}  // namespace tavrin
