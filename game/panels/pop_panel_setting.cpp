#include "game/panels/pop_panel_setting.h"

#include "engine/tween/tween.h"
#include "game/core/custom_expand.h"
#include "game/core/reward_types.h"
#include "game/core/savers/app_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/menu_panel.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {
constexpr float kBackdropAlpha = 0.6f;

// Animates only the alpha and leaves the colour alone. Both lambdas hold the raw image pointer, so
// the image must be non-null, as both callers check, and must outlive the tween.
engine::Tween FadeImage(engine::Image* image, float to, float duration) {
  return engine::TweenFloat([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, to,
                            duration)
      .SetEase(engine::Ease::Linear);
}
}  // namespace

void PopPanel_Setting::OnCreate() {
  UIBase::OnCreate();
  {
    PanelBinding bind(*GetNode(), "PopPanel_Setting");
    Menu = bind.Node("Menu");
    btn_Close = bind.Get<engine::Button>("btn_Close");
    btn_Shop = bind.Get<engine::Button>("btn_Shop");
    btn_Wheel = bind.Get<engine::Button>("btn_Wheel");
    btn_Slots = bind.Get<engine::Button>("btn_Slots");
    btn_Scratch = bind.Get<engine::Button>("btn_Scratch");
    btn_Dice = bind.Get<engine::Button>("btn_Dice");
    tog_Sound = bind.Get<engine::Toggle>("tog_Sound");
    tog_Music = bind.Get<engine::Toggle>("tog_Music");
  }
  if (btn_Close) btn_Close->AddListener([this] { OnCloseClick(); });
  if (btn_Shop) btn_Shop->AddListener([this] { OnShopClick(); });
  if (btn_Wheel) btn_Wheel->AddListener([this] { OpenGame(GamePanelType::WheelPanel); });
  if (btn_Slots) btn_Slots->AddListener([this] { OpenGame(GamePanelType::SlotsPanel); });
  if (btn_Dice) btn_Dice->AddListener([this] { OpenGame(GamePanelType::DicePanel); });
  if (btn_Scratch) btn_Scratch->AddListener([this] { OpenGame(GamePanelType::ScratchPanel); });
  // Decided once at creation; OnShopClick asks for the package again at the tap.
  CustomExpand::SetShown(btn_Shop, TavrinManager::Instance->Get_Save_PackB());
  if (tog_Sound) tog_Sound->AddListener([this](bool isOn) { OnSoundChanged(isOn); });
  if (tog_Music) tog_Music->AddListener([this](bool isOn) { OnMusicChanged(isOn); });
  // The slide distance is the width of Menu, although the node that moves is transAll. Without
  // Menu it stays 0 and the panel does not travel.
  if (Menu) moveWidth = Menu->rect.sizeDelta.x;
  // The template's child order matters: child 0 is the backdrop and child 1 the part that slides.
  transAll = GetNode()->Child(1);
  if (engine::Node* backdrop = GetNode()->Child(0)) {
    backMask = backdrop->GetComponent<engine::Image>();
    // The backdrop is the rest of the screen: a tap there closes the menu as its close button does.
    btn_Backdrop = backdrop->GetComponent<engine::Button>();
    if (btn_Backdrop) btn_Backdrop->AddListener([this] { OnCloseClick(); });
  }
}

engine::Routine PopPanel_Setting::OnEnter() {
  // Setting a switch that differs from the stored state runs its handler, which stores the state
  // again and applies it to the audio: a switch never shows one thing while the audio does another.
  if (tog_Sound) tog_Sound->SetIsOn(APPSaver::SoundOn());
  if (tog_Music) tog_Music->SetIsOn(APPSaver::MusicOn());
  if (canvasGroup) canvasGroup->alpha = 1;
  SlideIn();
  // The tweens are started but not awaited; this wait lasts as long as they do, so input opens
  // when the menu has arrived.
  co_await engine::WaitSeconds{slideTime};
  if (canvasGroup) {
    canvasGroup->blocksInput = true;
    canvasGroup->interactable = true;
  }
}

void PopPanel_Setting::SlideIn() {
  if (transAll) {
    // Sets the start explicitly, since OnCreate leaves the node where the template put it. With a
    // width of 600 it runs from x = -600 to 0 in slideTime.
    transAll->SetLocalPosition({-moveWidth, 0, 0});
    engine::TweenLocalMoveX(*transAll, 0, slideTime).SetEase(engine::Ease::Linear);
  }
  if (backMask) {
    // Resets the backdrop to fully transparent black, so the fade starts from 0 whatever the last
    // showing left.
    backMask->color = {0, 0, 0, 0};
    FadeImage(backMask, kBackdropAlpha, slideTime);
  }
}

// Sets no start values, so the menu leaves from wherever it currently stands.
void PopPanel_Setting::SlideOut() {
  if (transAll) engine::TweenLocalMoveX(*transAll, -moveWidth, slideTime).SetEase(engine::Ease::Linear);
  if (backMask) FadeImage(backMask, 0, slideTime);
}

engine::Routine PopPanel_Setting::OnExit() {
  SlideOut();
  // Keeps the panel visible until the slide has ended; setting alpha to 0 earlier would cut the
  // animation off.
  co_await engine::WaitSeconds{slideTime};
  if (canvasGroup) {
    canvasGroup->blocksInput = false;
    canvasGroup->alpha = 0;
    canvasGroup->interactable = false;
  }
}

void PopPanel_Setting::Close() { UIManager::Instance->ClosePopPanelAsync(PopPanelType::SettingPanel); }

void PopPanel_Setting::OnCloseClick() {
  TavrinManager::Play_ButtonClick();
  Close();
}

void PopPanel_Setting::OnShopClick() {
  TavrinManager::Play_ButtonClick();
  // Closing comes first, because closing a pop-up also closes those above it and would take the
  // newly opened one along.
  Close();
  TavrinManager& manager = *TavrinManager::Instance;
  if (!manager.Get_Save_PackB()) return;
  // Open tasks lead to the task pop-up, which needs no data; finished tasks go straight to the
  // exchange, which expects the ExchangeType.
  if (!manager.Get_Save_TaskDone()) {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::ExchangeTask);
  } else {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::Exchange, ExchangeType::Cash);
  }
}

// Plays no click of its own, unlike the other button handlers here. Without a menu panel the tap
// just closes this pop-up.
void PopPanel_Setting::OpenGame(GamePanelType game) {
  Close();
  if (MenuPanel* menu = UIManager::Instance->GetMenuPanel()) menu->ShowGameToggleOn(game);
}

void PopPanel_Setting::OnSoundChanged(bool isOn) {
  TavrinManager::Play_ButtonClick();
  TavrinManager::Instance->Ledger().Set(Flag::SoundOn, isOn);
  if (AudioManager::Instance) AudioManager::Instance->SetSoundOn(isOn);
}

void PopPanel_Setting::OnMusicChanged(bool isOn) {
  TavrinManager::Play_ButtonClick();
  TavrinManager::Instance->Ledger().Set(Flag::MusicOn, isOn);
  if (AudioManager::Instance) AudioManager::Instance->SetMusicOpen(isOn);
}

}  // namespace tavrin
