// The prize dial of the lucky-draw screen: its cells, the ticket state of the spin button, the
// draw, the turn with its snap and turn-back, and the credit.
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/time/frame_time.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/core/balance_math.h"
#include "game/core/custom_expand.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/track_event.h"
#include "game/core/setting.h"
#include "game/luckydraw/ld_dial_rules.h"
#include "game/luckydraw/ld_main.h"
#include "game/core/savers/ld_save.h"
#include "game/luckydraw/ld_utils.h"
#include "game/services/localizations.h"
#include "game/ui/menu_panel.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

void LD_Main::InitLuckySpin() {
  LD_Data record = LD_Save::Get_LD_Data();
  if (list_part1Items.size() != 8 || dial_configs.size() != 8) {
    engine::Log::Error("LD DialItem Config Error : is not match 8.");
  } else {
    for (std::size_t i = 0; i < 8; ++i) {
      const LD_Main_DialConfig& cell = dial_configs[i];
      switch (cell._RewardType) {
        case LD_DialRewardType::PhoneDebris:
          list_part1Items[i]->Init(sp_phoneDebris_target, Localizations::GetTXT("PhonePuzzle") + "\n+" +
                                                              LD_Utils::Get_LD_PhoneDebris_ShowStr(cell._RewardNum));
          break;
        case LD_DialRewardType::Cash: list_part1Items[i]->Init(sp_cash, Localizations::GetTXT("Cash")); break;
        case LD_DialRewardType::Gold: list_part1Items[i]->Init(sp_gold, Localizations::GetTXT("Gold")); break;
        case LD_DialRewardType::Ticekt:
          list_part1Items[i]->Init(sp_ticket, Localizations::GetTXT("Ticket") + " \n+" + std::to_string(cell._RewardNum));
          break;
      }
    }
  }
  // The dial keeps the angle of its last stop from one showing to the next.
  SetWheelAngle(WheelAngle());
  if (btn_start) {
    btn_start->RemoveAllListeners();
    btn_start->AddListener([this] { OnDialButtonClick(); });
  }
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

void LD_Main::UpdateTicketNum() {
  const LD_Data record = LD_Save::Get_LD_Data();
  CustomExpand::Hide(go_adicon);
  tomorrow = false;
  needAd = false;
  bool startable = true;
  std::string label;
  // The states are tested in order of preference: the day's free spin, then an ad when no ticket
  // is left, then a ticket. A player with 2 tickets on a new day sees the free label, and after
  // that spin the label shows 2, because the free spin takes no ticket.
  if (record.LastPlayDate.IsEarlierDayThan(engine::WallClock::CurrentNow())) {
    // Means that the free spin is on offer. WaitRoateEnd reads it to decide whether a ticket is
    // taken.
    tomorrow = true;
    label = Localizations::GetTXT("Free");
  } else if (record.Ticket <= 0) {
    needAd = true;
    CustomExpand::Show(go_adicon);
    label = Localizations::GetTXT("Free");
    // Once the day's ads are used up the label and ad icon stay, but the button cannot be tapped.
    startable = record.todayWatchVideoTime < MAX_WatchAdTimesPerday;
  } else {
    label = Localizations::GetTXT("Ticket") + ": " + std::to_string(record.Ticket);
  }
  if (text_ticketNum) text_ticketNum->SetText(label);
  if (btn_start) btn_start->interactable = startable;
}

void LD_Main::OnDialButtonClick() {
  TavrinManager::Play_ButtonClick();
  // Holds even when canvasGroup is null and StartDial could not switch the controls off.
  if (isRotating) return;
  if (needAd) {
    ShowRewardVideo([this] { OnAdCallback(); });
  } else {
    StartDial();
  }
}

void LD_Main::OnAdCallback() {
  // An answer that arrives while a spin turns (a second ad, a late callback) must not start
  // another; and a draw that found nothing leaves the day's ads untouched.
  if (isRotating || !StartDial()) return;
  LD_Data record = LD_Save::Get_LD_Data();
  record.todayWatchVideoTime = SaturatingAdd(record.todayWatchVideoTime, 1);
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
}

bool LD_Main::StartDial() {
  dialRewardIndex = RandomDialReward();
  if (dialRewardIndex == -1) {
    engine::Log::Warning("LD Dial Error : no cell can be drawn; nothing is spent.");
    return false;
  }
  // The spin is paid and its prize stored in one save, before the wheel turns: a run killed while it
  // turns offers the prize again and never spins twice on one ticket.
  LD_Data record = LD_Save::Get_LD_Data();
  const LD_Main_DialConfig& cell = dial_configs[static_cast<std::size_t>(dialRewardIndex)];
  record.LastPlayDate = engine::WallClock::CurrentNow();
  record.PlayTime = SaturatingAdd(record.PlayTime, 1);
  spinPaidWithTicket = !tomorrow && record.Ticket >= 1;
  if (spinPaidWithTicket) record.Ticket -= 1;
  TavrinManager::Instance->Ledger().SaveLuckyDraw(record);
  const auto type = static_cast<std::int32_t>(cell._RewardType);
  const LD_RewardType rewardType = type >= 0 && type <= 3 ? static_cast<LD_RewardType>(type) : LD_RewardType::Gold;
  spinReward = TavrinManager::Instance->HoldReward(PendingReward::LuckyDraw({rewardType, cell._RewardNum}));
  isRotating = true;
  if (canvasGroup) canvasGroup->interactable = false;
  StartRoutine(WaitRoateEnd(), "WaitRoateEnd");
  return true;
}

int LD_Main::RandomDialReward() {
  const LD_Data record = LD_Save::Get_LD_Data();
  return LD_RandomDialReward(dial_configs, record.PlayTime, record.PhoneDebris, RewardSaver::Gold(), random);
}

float LD_Main::WheelAngle() const { return rect_wheel ? rect_wheel->rect.rotation : 0; }

void LD_Main::SetWheelAngle(float degrees) {
  if (!rect_wheel) return;
  rect_wheel->rect.rotation = degrees;
  for (LD_Main_DialItem* cell : list_part1Items) cell->KeepLabelUpright(degrees);
}

engine::Routine LD_Main::WaitRoateEnd() {
  if (btn_back) btn_back->interactable = false;
  const float target = static_cast<float>(LD_DialTargetAngle(dialRewardIndex));
  float remaining = 0.6f;
  const float speed = 800;
  float backSpeed = 300;
  bool stopped = false;
  bool turningBack = false;
  bool snapped = false;
  // Degrees from the target since the snap; the slow-down goes past it clockwise, the turn-back returns.
  float overshoot = 0;
  spinSound = TavrinManager::Play_SpinSlots();
  co_await engine::NextFrame{};
  while (true) {
    const float dt = engine::Time::DeltaTime();
    remaining -= dt;
    if (remaining > 0) {
      SetWheelAngle(WheelAngle() - dt * speed);
    } else {
      if (!snapped) {
        SetWheelAngle(target);
        snapped = true;
      }
      if (!turningBack) {
        backSpeed -= 40;
        overshoot -= dt * backSpeed;
        if (backSpeed <= 0) turningBack = true;
      } else {
        backSpeed += 20;
        overshoot += dt * backSpeed;
      }
      SetWheelAngle(target + overshoot);
      // Within 2 degrees of the target, or past it: at a low frame rate one step of the turn-back
      // can be wider than the window and the wheel would otherwise never stop.
      if (turningBack && overshoot >= -2) {
        SetWheelAngle(target);
        stopped = true;
      }
    }
    if (stopped) break;
    co_await engine::NextFrame{};
  }
  if (spinSound) spinSound->Stop();
  spinSound = nullptr;
  co_await engine::WaitSeconds{0.3f};

  const LD_Data record = LD_Save::Get_LD_Data();
  engine::Log::Info("LD Dial spin " + std::to_string(record.PlayTime) + " cell " + std::to_string(dialRewardIndex) +
                    (tomorrow ? " free" : spinPaidWithTicket ? " ticket" : " ad"));
  MenuPanel* menu = UIManager::Instance->menuPanel;
  if (menu && (record.Ticket == 0 || !showRed())) menu->StopBigPrizeShake(true);
  SendDrawphoneEventLog(record.PlayTime, record.PhoneDebris);
  TavrinManager::Instance->PresentReward(spinReward);
  // The free spin is used up now: a tap before the reward pop-up covers the dial must not find it
  // still offered.
  UpdateTicketNum();
  isRotating = false;
  if (canvasGroup) canvasGroup->interactable = true;
  co_await engine::WaitSeconds{1};
  if (btn_back) btn_back->interactable = true;
}

// Both arguments are ignored and the figures come from the stored record, so the spin must be
// saved before the call. The keys do not name their contents: "time" carries the pieces held and
// "id" the number of spins.
void LD_Main::SendDrawphoneEventLog(int, int) {
  const LD_Data record = LD_Save::Get_LD_Data();
  TrackEvent(Setting::setting().attributionTokens.TOKEN_phone,
             {{"value", std::to_string(RewardSaver::Cash())},
              {"new_value", std::to_string(RewardSaver::Gold())},
              {"time", std::to_string(record.PhoneDebris)},
              {"id", std::to_string(record.PlayTime)},
              {"other_int1", std::to_string(RewardSaver::Diamond())},
              {"other_int2", std::to_string(RewardSaver::SpecialToken_777())},
              {"other_str1", std::to_string(RewardSaver::Amazon())},
              {"other_str2", std::to_string(RewardSaver::SpecialToken_Fruits())}});
}

}  // namespace tavrin
