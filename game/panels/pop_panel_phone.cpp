/*
 * Fades a reminder in and out and remembers in go_LD which button closed it. Both buttons call
 * Close, and OnExit reads the flag after the fade to decide whether PopPanelType::LD_Main follows.
 */
#include "game/panels/pop_panel_phone.h"

#include "game/ui/menu_panel.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void PopPanel_Phone::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_Phone");
    btn_Go = bind.Get<engine::Button>("btn_Go");
    btn_Close = bind.Get<engine::Button>("btn_Close");
    text_RewardNum = bind.Get<engine::TextLabel>("text_RewardNum");
  }
  if (btn_Go) btn_Go->AddListener([this] { OnGoButtonClick(); });
  if (btn_Close) btn_Close->AddListener([this] { OnCloseButtonClick(); });
  go_LD = false;
}

// The fades act on the first child instead of the panel's own node, so the order of children in
// the template matters.
engine::Node* PopPanel_Phone::FadeNode() const { return GetNode()->Child(0); }

engine::Routine PopPanel_Phone::OnEnter() {
  // Clears a choice left from an earlier showing, which would otherwise open LD_Main after a plain
  // close.
  go_LD = false;
  co_await StartRoutine(PopFadeIn(FadeNode()));
}

void PopPanel_Phone::Close() { UIManager::Instance->ClosePopPanelAsync(PopPanelType::PhonePanel); }

void PopPanel_Phone::OnGoButtonClick() {
  Close();
  go_LD = true;
}

void PopPanel_Phone::OnCloseButtonClick() {
  Close();
  if (MenuPanel* menu = UIManager::Instance->GetMenuPanel()) menu->StopBigPrizeShake(false);
}

engine::Routine PopPanel_Phone::OnExit() {
  co_await StartRoutine(PopFadeOut(FadeNode()));
  // Opened only after the fade, because closing a pop-up also closes those above it.
  if (go_LD) UIManager::Instance->ShowPopPanelAsync(PopPanelType::LD_Main);
}

}  // namespace tavrin
