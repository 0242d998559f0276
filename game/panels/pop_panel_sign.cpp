#include "game/panels/pop_panel_sign.h"

#include <cmath>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/custom_expand.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/services/localizations.h"
#include "game/ui/panel_binding.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// Length of the reward table, of the card cycle and of the stored mark string, so the scene also
// needs this many day cards.
constexpr int kWeek = 7;

}  // namespace

void PopPanel_Sign_Day::OnCreate() {
  go_Mask = GetNode()->FindInDescendants("Mask");
  go_Get = GetNode()->FindInDescendants("GET");
  if (engine::Node* icon = GetNode()->FindInDescendants("img_RewardIcon")) img_RewardIcon = icon->GetComponent<engine::Image>();
  if (engine::Node* num = GetNode()->FindInDescendants("text_RewardNum")) text_RewardNum = num->GetComponent<engine::TextLabel>();
  if (engine::Node* day = GetNode()->FindInDescendants("text_DayNum")) text_DayNum = day->GetComponent<engine::TextLabel>();
  // Starts the card in the same look as SignDayState::None until ShowDays sets the real state.
  CustomExpand::Show(go_Mask);
  CustomExpand::Hide(go_Get);
}

// None shows the mask, HaveGot shows the GET stamp, and CanGet shows neither, which leaves today's
// card clear.
void PopPanel_Sign_Day::SetSignDayState(SignDayState state) {
  CustomExpand::SetShown(go_Mask, state == SignDayState::None);
  CustomExpand::SetShown(go_Get, state == SignDayState::HaveGot);
}

void PopPanel_Sign_Day::SetSignDayInfo(int day, engine::SpritePtr rewardSprite, const std::string& rewardNum) {
  if (img_RewardIcon) {
    img_RewardIcon->sprite = std::move(rewardSprite);
    // Undoes the 1.4 scale that ShowDays gives gold icons; cards are reused, and the ticket branch
    // relies on this reset.
    img_RewardIcon->GetNode()->SetLocalScale({1, 1, 1});
  }
  if (text_RewardNum) text_RewardNum->SetText(rewardNum);
  if (go_Get) {
    if (auto* stamp = go_Get->GetComponent<engine::Image>()) {
      const auto atlas = UIManager::Instance->GetLocalizationAtlas();
      stamp->sprite = atlas ? atlas->GetSprite("Sign_GET") : nullptr;
    }
  }
  // Days are counted from 0 in the code and from 1 on the card.
  if (text_DayNum) text_DayNum->SetText(Localizations::GetTXT("Day", std::to_string(day + 1)));
}

std::vector<SignRewardConfig> PopPanel_Sign::BuiltInRewards() {
  using Kind = PopRewardPanel_RewardType;
  // Each row holds the kind, the plain amount and the ad multiplier; cash amounts are in cents.
  // The first row pays 2000 gold, or 6000 with the ad, and the last 100 cents, or 500.
  return {{Kind::SignGold, 2000, 3.0f}, {Kind::SignCash, 1000, 1.5f}, {Kind::SignGold, 2000, 1.5f},
          {Kind::SignGold, 2000, 5.0f}, {Kind::SignCash, 1000, 1.5f}, {Kind::SignCash, 1000, 1.5f},
          {Kind::SignCash, 100, 5.0f}};
}

// Default stream formatting keeps six significant digits and drops trailing zeros: 6000 gives
// "6000" and 7.5 gives "7.5", but 1000000 would give "1e+06".
std::string PopPanel_Sign::RealText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void PopPanel_Sign::OnCreate() {
  UIBase::OnCreate();
  const auto atlas = UIManager::Instance->GetSpriteAtlas(SpriteAtlasType::PanelReward);
  // A missing sprite is logged and left null, so the panel still opens without that icon.
  const auto sprite = [&atlas](const char* name) {
    engine::SpritePtr found = atlas ? atlas->GetSprite(name) : nullptr;
    if (!found) engine::Log::Error(std::string("PopPanel_Sign Error : sprite ") + name + " is not in the PanelReward atlas.");
    return found;
  };
  sp_gold = sprite("PanelReward_Gold_small");
  sp_cash = sprite("PanelReward_Cash_big");
  sp_signScratchTicket = sprite("PanelReward_SignScratchTicket");
  {
    PanelBinding bind(*GetNode(), "PopPanel_Sign");
    btn_Sign = bind.Get<engine::Button>("btn_Sign");
    btn_Nothanks = bind.Get<engine::Button>("btn_Nothanks");
  }
  // The position in Days is the day number used by ShowDays, so the order in which the cards are
  // collected decides which card is which day.
  GetNode()->GetComponentsInChildren(Days);
  if (btn_Sign) btn_Sign->AddListener([this] { OnSignButtonClick(); });
  if (btn_Nothanks) btn_Nothanks->AddListener([this] { OnNothanksClick(); });
  InitSignRewardConfigs();
}

void PopPanel_Sign::InitSignRewardConfigs() {
  // A table of exactly seven rows is kept; any other size is replaced whole, not filled up.
  if (SignRewardConfigs.size() == kWeek) return;
  SignRewardConfigs = BuiltInRewards();
}

engine::Routine PopPanel_Sign::OnEnter() {
  clickTime = 0;
  ShowDays();
  co_await StartRoutine(PopFadeIn(nullptr));
}

void PopPanel_Sign::ShowDays() {
  const bool canSign = TavrinManager::Instance->Get_Save_WetherSign();
  // The loop below uses one index for both lists. On a mismatch it draws nothing and the cards
  // keep their previous look.
  if (Days.size() != SignRewardConfigs.size()) {
    engine::Log::Error("Set Sign Reward Error : exist is not match config.");
    return;
  }
  const int n = APPSaver::LastSignDay();
  // Position within the current week. With n = 9, c is 2: cards 0 and 1 are HaveGot, card 2 is
  // CanGet if today is still open, and cards 3 to 6 are None.
  const int c = n % kWeek;
  const std::string s = APPSaver::SignState();
  // The length check lets an empty or short mark string count as signed without an ad.
  const auto signedWithAd = [&s](std::size_t d) { return d < s.size() && s[d] == '1'; };
  for (std::size_t i = 0; i < Days.size(); ++i) {
    const int d = static_cast<int>(i);
    PopPanel_Sign_Day& day = *Days[i];
    day.SetSignDayState(d == c && canSign ? SignDayState::CanGet : d < c ? SignDayState::HaveGot : SignDayState::None);
    // After the first seven sign-ins the table no longer applies. With n = 9 and marks starting
    // "10", card 0 shows "5", card 1 shows "1", and cards 2 to 6 show "?".
    if (n >= kWeek) {
      day.SetSignDayInfo(d, sp_signScratchTicket, d >= c ? "?" : signedWithAd(i) ? "5" : "1");
      continue;
    }
    const SignRewardConfig& row = SignRewardConfigs[i];
    if (row.rewardType == PopRewardPanel_RewardType::SignGold) {
      day.SetSignDayInfo(d, sp_gold, signedWithAd(i) ? RealText(row.mutiple * static_cast<float>(row.rewardNum))
                                                     : std::to_string(row.rewardNum));
    } else {
      // The product is cut to whole cents: 1000 at 1.5 gives 1500.
      const int cents = signedWithAd(i) ? static_cast<int>(row.mutiple * static_cast<float>(row.rewardNum)) : row.rewardNum;
      day.SetSignDayInfo(d, sp_cash, Utils::Get_CashShowText(cents));
    }
    // Has to follow SetSignDayInfo, which sets the scale back to 1.
    if (day.img_RewardIcon) {
      const float scale = row.rewardType == PopRewardPanel_RewardType::SignGold ? 1.4f : 1.0f;
      day.img_RewardIcon->GetNode()->SetLocalScale({scale, scale, 1});
    }
  }
}

void PopPanel_Sign::OnSignButtonClick() {
  TavrinManager::Play_ButtonClick();
  if (!TavrinManager::Instance->Get_Save_WetherSign()) {
    CloseSigned();
    return;
  }
  ++clickTime;
  TavrinManager::ShowRV([this] { OnAdCallback(); }, clickTime, "signin ad");
}

void PopPanel_Sign::OnAdCallback() {
  // Reset before the check, so even an answer that is ignored restarts the tap count.
  clickTime = 0;
  // An ad answered after today is signed (a second ad, a late answer, the no-thanks button taken
  // meanwhile) signs and pays nothing more.
  if (!TavrinManager::Instance->Get_Save_WetherSign()) return;
  SignIn(true);
}

void PopPanel_Sign::OnNothanksClick() {
  TavrinManager::Play_ButtonClick();
  if (!TavrinManager::Instance->Get_Save_WetherSign()) {
    CloseSigned();
    return;
  }
  TavrinManager::Instance->Ledger().Set(Flag::NeedRV, false);
  SignIn(false);
}

void PopPanel_Sign::SignIn(bool withAd) {
  const int a = APPSaver::LastSignDay();
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::SignPanel);
  TavrinManager::Instance->Ledger().SignIn(withAd);
  if (a < kWeek && static_cast<std::size_t>(a) < SignRewardConfigs.size()) {
    const SignRewardConfig& row = SignRewardConfigs[static_cast<std::size_t>(a)];
    TavrinManager::Instance->Show_SignReward(row.rewardType, row.rewardNum, withAd ? row.mutiple : 1.0f);
  } else {
    TavrinManager::Instance->Show_PopDoublePanel_Reward(PopDoublePanel_RewardType::SignScratchTicket, withAd ? 5 : 1);
  }
}

void PopPanel_Sign::CloseSigned() {
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::SignPanel);
  TavrinManager::Instance->Show_PopTipsPanel(Localizations::GetTXT("SignedTips"), 1);
}

engine::Routine PopPanel_Sign::OnExit() { co_await StartRoutine(PopFadeOut(nullptr)); }

}  // namespace tavrin
