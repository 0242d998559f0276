#include "game/ui/menu_panel.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/ui/game_module.h"
#include "game/ui/pop_fly_reward.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// False while no manager exists, so tabs and pop-up buttons stay inert instead of dereferencing
// null.
bool CanChangeGame() { return TavrinManager::Instance && TavrinManager::Instance->CanChangeGame(); }

// The comparison is strict: with cap 99 and shown 99, a value of 99 prints as itself, 42 gives
// "42" and 150 gives "99".
std::string Capped(int value, int cap, int shown) { return std::to_string(value > cap ? shown : value); }

}  // namespace

void MenuPanel::OnCreate() {
  UIBase::OnCreate();
  packB = TavrinManager::Instance && TavrinManager::Instance->Get_Save_PackB();
  if (TavrinManager::Instance) {
    StateEvents& events = TavrinManager::Instance->Events();
    onBalanceChanged_ = events.balanceChanged.Connect([this](const BalanceChange& change) { OnBalanceChanged(change); });
    onGuideCheckDue_ = events.guideCheckDue.Connect([this] { CheckGuide(); });
    onSignedIn_ = events.signedIn.Connect([this] { UpdateSignRedPoint(); });
  }
  bound_ = BindWidgets();
  if (!bound_) return;
  img_guideImage = trans_guideBase->GetComponent<engine::Image>();
  if (auto* mask = trans_guideMask->GetComponent<engine::Button>()) mask->AddListener([this] { OnMaskButtonClick(); });
  AdaptToScreen();

  if (UIManager::Instance) menuAtlas = UIManager::Instance->GetSpriteAtlas(SpriteAtlasType::Menu);
  if (menuAtlas) {
    token_Amazon = menuAtlas->GetSprite("SpecialToken_Amazon");
    token_777 = menuAtlas->GetSprite("SpecialToken_777");
    token_Diamond = menuAtlas->GetSprite("SpecialToken_Diamond");
  }

  dic_flytarget_transform[static_cast<int>(MenuFlyTarget::Gold)] = btn_Gold->GetNode();
  dic_flytarget_transform[static_cast<int>(MenuFlyTarget::Cash)] = btn_Cash->GetNode();
  dic_flytarget_transform[static_cast<int>(MenuFlyTarget::Amazon)] = btn_SpecialToken->GetNode();
  // Scratch tickets land on the scratch card's tab.
  if (const auto scratch = gameTogglesDic.find(GamePanelType::ScratchPanel); scratch != gameTogglesDic.end()) {
    dic_flytarget_transform[static_cast<int>(MenuFlyTarget::ScratchTicket)] = scratch->second->GetNode();
  }
  dic_flytarget_transform[static_cast<int>(MenuFlyTarget::SSS)] = btn_SpecialToken->GetNode();
  dic_flytarget_transform[static_cast<int>(MenuFlyTarget::Diamond)] = btn_SpecialToken->GetNode();

  // Before the handlers exist, so that turning the dice tab on switches no game.
  if (const auto dice = gameTogglesDic.find(GamePanelType::DicePanel); dice != gameTogglesDic.end()) {
    dice->second->SetIsOn(true);
  }
  for (const GameModule& game : GameModules()) {
    if (!game.panel) continue;
    gameTogglesDic.at(*game.panel)->AddListener([this, &game](bool) { SwitchGame(*game.panel, game.token); });
  }
  btn_Cash->AddListener([this] { OnCashButtonClick(); });
  btn_Gold->AddListener([this] { OnGoldButtonClick(); });
  btn_SpecialToken->AddListener([this] { OnSpecialButtonClick(); });
  btn_Setting->AddListener([this] { OnSettingButtonClick(); });
  btn_Sign->AddListener([this] { OnSignButtonClick(); });
  btn_Phone->AddListener([this] { OnPhoneClick(); });

  btn_Phone->GetNode()->SetShown(packB);
  if (packB) StartShake();
}

bool MenuPanel::BindWidgets() {
  engine::Node* node = GetNode();
  std::string missing;
  auto find = [&](const char* name) {
    engine::Node* found = node->FindInDescendants(name);
    if (!found) missing += std::string(missing.empty() ? "" : ", ") + name;
    return found;
  };
  auto bind = [&]<typename T>(T*& slot, const char* name) {
    if (engine::Node* found = find(name)) {
      slot = found->GetComponent<T>();
      if (!slot) missing += std::string(missing.empty() ? "" : ", ") + name;
    }
  };
  bind(btn_Cash, "btn_Cash");
  bind(btn_Gold, "btn_Gold");
  bind(btn_SpecialToken, "btn_SpecialToken");
  for (const GameModule& game : GameModules()) {
    if (!game.panel) continue;
    engine::Toggle* tab = nullptr;
    bind(tab, std::string(game.tab).c_str());
    if (tab) gameTogglesDic[*game.panel] = tab;
  }
  bind(text_Cash, "text_Cash");
  bind(text_Gold, "text_Gold");
  bind(text_SpecialToken, "text_SpecialToken");
  go_wheelRP = find("go_wheelRP");
  go_signRP = find("go_signRP");
  bind(scratchNum, "scratchNum");
  bind(diceNum, "diceNum");
  bind(slotNum, "slotNum");
  bind(wheelNum, "wheelNum");
  go_SpecialToken = find("go_SpecialToken");
  bind(img_SpecialToken, "img_SpecialToken");
  bind(btn_Setting, "btn_Setting");
  bind(btn_Phone, "btn_Phone");
  bind(btn_Sign, "btn_Sign");
  go_scratchRedPoint = find("go_scratchRedPoint");
  rect_Top = find("rect_Top");
  trans_guideMask = find("trans_guideMask");
  trans_guideBase = find("trans_guideBase");
  if (!missing.empty()) {
    engine::Log::Error("MenuPanel Error : template lacks " + missing + ".");
    return false;
  }
  return true;
}

// Needs rect_Top and trans_guideBase, so it runs only after a successful bind. The ratio is an
// integer division: 1080 x 2400 gives 2 and takes the tall layout, while 1080 x 1920 gives 1 and
// does not. A zero width skips the division and falls to the 520 branch.
void MenuPanel::AdaptToScreen() {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  if (width > 0 && height / width >= 2) {
    rect_Top->rect.anchoredPosition = {0, -87};
    f_guidY = 620;
  } else {
    f_guidY = 520;
  }
  trans_guideBase->SetLocalPosition({0, f_guidY, 0});
}

// The tween loops without an end of its own, so its handle is kept in shake for StopBigPrizeShake
// to kill.
void MenuPanel::StartShake() {
  engine::Node& phone = *btn_Phone->GetNode();
  shake = engine::TweenPunchRotation(phone, {0, 0, 30}, 2, 3, 1)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Restart)
              .SetDelay(1);
}

// True stops the shake and false starts it again. Package A never starts one, so there is nothing
// to do for it.
void MenuPanel::StopBigPrizeShake(bool isStop) {
  if (!bound_ || !packB) return;
  if (isStop) {
    shake.Kill();
    // Killing the tween can leave the phone tilted in mid-swing, so the angle is put back by hand.
    btn_Phone->GetNode()->rect.rotation = 0;
  } else if (!shake.IsActive()) {
    // Reached only when no shake is active; otherwise a second tween would turn the same node and
    // the first handle would be lost.
    StartShake();
  }
}

engine::Routine MenuPanel::OnEnter() {
  if (canvasGroup) {
    canvasGroup->alpha = 1;
    canvasGroup->blocksInput = true;
  }
  // OnBalanceChanged ignores gains, so the labels can lag behind the savers. Reading everything
  // again here closes that gap.
  UpdateAllContent();
  if (APPSaver::FirstCome() && UIManager::Instance) UIManager::Instance->ShowPopPanelAsync(PopPanelType::Terms);
  co_await engine::NextFrame{};
}

// Hides the menu through its group only. The node and the event connections stay, so OnEnter has
// just to restore alpha and input.
engine::Routine MenuPanel::OnExit() {
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    canvasGroup->blocksInput = false;
  }
  co_await engine::NextFrame{};
}

// A second way into the guides besides the guideCheckDue event; CheckGuide returns at once when no
// guide is on.
void MenuPanel::OnResume() { CheckGuide(); }

void MenuPanel::OnUpdate() {
  if (!bound_) return;
  diceNum->SetText(std::to_string(DiceSaver::DiceLife()));
  scratchNum->SetText(Capped(ScratchSaver::ScratchTickets(), 99, 99));
  const int gold = RewardSaver::Gold();
  // The slots tab counts whole thousands of gold: 45678 shows "45" and 999 shows "0". The limit of
  // 99999 is the last amount whose division still gives 99.
  slotNum->SetText(gold > 99999 ? "99" : std::to_string(gold / 1000));
  wheelNum->SetText(Capped(WheelSaver::WheelTickets(), 99, 99));
  const bool canChange = CanChangeGame();
  // SwitchGame tests the same condition again, because ShowGameToggleOn can turn a tab on from
  // code.
  for (const auto& [type, toggle] : gameTogglesDic) toggle->interactable = canChange;
}

void MenuPanel::OnBalanceChanged(const BalanceChange& change) {
  switch (change.balance) {
    case Balance::Cash:
      if (change.change < 0) UpdateCashText();
      break;
    case Balance::Gold:
      if (change.change < 0) UpdateGoldText();
      break;
    case Balance::Diamond:
      // Unlike the other balances, a change of zero also redraws the diamonds.
      if (change.change <= 0) UpdateSpecialTokenText();
      break;
    case Balance::ScratchTickets:
      if (change.change < 0) UpdateScratchTicketText();
      break;
    default:
      break;
  }
}

void MenuPanel::UpdateGoldText() {
  if (text_Gold) text_Gold->SetText(std::to_string(RewardSaver::Gold()));
}

void MenuPanel::UpdateCashText() {
  if (text_Cash) text_Cash->SetText(Utils::Get_CashShowText(RewardSaver::Cash()));
}

void MenuPanel::UpdateSpecialTokenText() {
  if (const GameModule* game = FindGameModule(static_cast<GamePanelType>(APPSaver::Current_GamePanel()))) {
    SetSpecialToken(game->token);
  }
}

void MenuPanel::UpdateScratchTicketText() {
  if (scratchNum) scratchNum->SetText(std::to_string(ScratchSaver::ScratchTickets()));
}

void MenuPanel::UpdateWheelRedPoint() {
  if (go_wheelRP) go_wheelRP->SetShown(WheelSaver::WheelTickets() > 0);
}

void MenuPanel::UpdateSignRedPoint() {
  if (go_signRP) go_signRP->SetShown(TavrinManager::Instance && TavrinManager::Instance->Get_Save_WetherSign());
}

void MenuPanel::UpdateAllContent() {
  UpdateGoldText();
  UpdateCashText();
  UpdateSpecialTokenText();
  UpdateScratchTicketText();
  UpdateWheelRedPoint();
  UpdateSignRedPoint();
}

// Package A shows this display only for slots, whose token is the diamond, and hides it for the
// other games.
void MenuPanel::SetSpecialToken(SpecialTokenType type) {
  if (!bound_) return;
  const bool slots = type == SpecialTokenType::SlotsToken;
  if (!slots && !packB) {
    go_SpecialToken->SetShown(false);
    return;
  }
  go_SpecialToken->SetShown(true);
  const bool scratch = type == SpecialTokenType::ScratchToken;
  // The order of these choices must match the one for amount below, or the icon and the number
  // would belong to different tokens. DiceToken, for example, falls through to token_Amazon here
  // and to Amazon() there.
  img_SpecialToken->sprite = scratch ? token_777 : slots ? token_Diamond : token_Amazon;
  const float scale = slots ? 0.9f : 1.0f;
  // Set on each call because one image serves all tokens: the 0.9 used for slots would otherwise
  // stick after a change to another game.
  img_SpecialToken->GetNode()->SetLocalScale({scale, scale, 1});
  const int amount = scratch ? RewardSaver::SpecialToken_777() : slots ? RewardSaver::Diamond() : RewardSaver::Amazon();
  text_SpecialToken->SetText(std::to_string(amount));
}

void MenuPanel::ShowGameToggleOn(GamePanelType type) {
  auto it = gameTogglesDic.find(type);
  if (it == gameTogglesDic.end()) {
    engine::Log::Error("clickbuttonType can not find in gamePanelButtonDic");
    return;
  }
  it->second->SetIsOn(true);
}

void MenuPanel::SwitchGame(GamePanelType panel, SpecialTokenType token) {
  if (!CanChangeGame()) return;
  TavrinManager::Play_ButtonClick();
  UIManager* manager = UIManager::Instance;
  if (!manager) return;
  const std::optional<GamePanelType> shown = manager->CurrentGamePanelType();
  if (!manager->ShowGamePanel(panel) && shown && *shown != panel) {
    // The tab's panel could not be shown: the tab of the game still in front takes the selection
    // back, quietly, and the stored current panel and the currency bar stay that game's.
    TavrinManager::Instance->Ledger().SetCurrentGamePanel(static_cast<int>(*shown));
    if (auto tab = gameTogglesDic.find(*shown); tab != gameTogglesDic.end()) {
      tab->second->SetIsOnWithoutNotify(true);
    }
    return;
  }
  SetSpecialToken(token);
}


// LockGuideStep keeps canClickButton false during its wait, so early taps are dropped. Afterwards
// the flag stays true, and a tap outside a guide may set hasClickGuide; the next step clears it
// before waiting.
void MenuPanel::NoteGuideTap() {
  if (canClickButton) hasClickGuide = true;
}

void MenuPanel::OnCashButtonClick() {
  TavrinManager::Play_ButtonClick();
  // Must come before the checks below, which return while a guide runs; otherwise the highlighted
  // button could not advance it.
  NoteGuideTap();
  TavrinManager* manager = TavrinManager::Instance;
  if (!manager || manager->IsGuide() || !manager->CanChangeGame() || !packB || !UIManager::Instance) return;
  // Cash exchange opens only once the task is done; until then the tap leads to the task pop-up.
  if (!manager->Get_Save_TaskDone()) {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::ExchangeTask);
  } else {
    UIManager::Instance->ShowPopPanelAsync(PopPanelType::Exchange, ExchangeType::Cash);
  }
}

void MenuPanel::OnSpecialButtonClick() {
  TavrinManager::Play_ButtonClick();
  NoteGuideTap();
  TavrinManager* manager = TavrinManager::Instance;
  if (!manager || manager->IsGuide() || !manager->CanChangeGame() || !packB || !UIManager::Instance) return;
  UIManager::Instance->ShowPopPanelAsync(PopPanelType::Exchange, ExchangeType::Token);
}

// Opens nothing; apart from the sound, a tap here matters only to a running guide.
void MenuPanel::OnGoldButtonClick() {
  TavrinManager::Play_ButtonClick();
  NoteGuideTap();
}

void MenuPanel::OnMaskButtonClick() { NoteGuideTap(); }

// The click sounds even when the pop-up is refused, and the tap does not count towards a guide.
void MenuPanel::ShowPopIfGameIdle(PopPanelType type) {
  TavrinManager::Play_ButtonClick();
  if (CanChangeGame() && UIManager::Instance) UIManager::Instance->ShowPopPanelAsync(type);
}

void MenuPanel::OnSettingButtonClick() { ShowPopIfGameIdle(PopPanelType::SettingPanel); }
void MenuPanel::OnSignButtonClick() { ShowPopIfGameIdle(PopPanelType::SignPanel); }
void MenuPanel::OnPhoneClick() { ShowPopIfGameIdle(PopPanelType::LD_Main); }

}  // namespace tavrin
