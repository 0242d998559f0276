#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/url.h"
#include "engine/time/random.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/animation/particle_effect.h"
#include "game/core/balance_math.h"
#include "game/core/savers/ld_save.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/saver_store.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

void TavrinManager::Add_Save_Cash(int value) {
  if (RewardSaver::Cash() == 0) {
    QueueGuide(GuideType::DiceGuide);
    events_.guideCheckDue.Emit();
  }
  const std::int32_t before = RewardSaver::Cash();
  RewardSaver::Cash(SaturatingAdd(before, value));
  saver::Journal("Cash", before, RewardSaver::Cash());
  Raise(Balance::Cash, value, RewardSaver::Cash());
  if (value > 0) Play_Effect();
}

void TavrinManager::Add_Save_Gold(int value) {
  const std::int32_t before = RewardSaver::Gold();
  RewardSaver::Gold(SaturatingAdd(before, value));
  saver::Journal("Gold", before, RewardSaver::Gold());
  Raise(Balance::Gold, value, RewardSaver::Gold());
  if (value > 0) Play_Effect();
}

void TavrinManager::Add_Save_Diamond(int value) {
  const std::int32_t before = RewardSaver::Diamond();
  RewardSaver::Diamond(SaturatingAdd(before, value));
  saver::Journal("Diamond", before, RewardSaver::Diamond());
  Raise(Balance::Diamond, value, RewardSaver::Diamond());
  if (value > 0) Play_Effect();
}

void TavrinManager::Add_Save_777(int value) {
  const std::int32_t before = RewardSaver::SpecialToken_777();
  RewardSaver::SpecialToken_777(SaturatingAdd(before, value));
  saver::Journal("777", before, RewardSaver::SpecialToken_777());
  Raise(Balance::SpecialToken_777, value, RewardSaver::SpecialToken_777());
  if (value > 0) Play_Effect();
}

void TavrinManager::Add_Save_Amazon(int value) {
  const std::int32_t before = RewardSaver::Amazon();
  RewardSaver::Amazon(SaturatingAdd(before, value));
  saver::Journal("Amazon", before, RewardSaver::Amazon());
  Raise(Balance::Amazon, value, RewardSaver::Amazon());
  if (value > 0) Play_Effect();
}

void TavrinManager::Add_Save_Fruits(int value) {
  const std::int32_t before = RewardSaver::SpecialToken_Fruits();
  RewardSaver::SpecialToken_Fruits(SaturatingAdd(before, value));
  saver::Journal("Fruits", before, RewardSaver::SpecialToken_Fruits());
  Raise(Balance::SpecialToken_Fruits, value, RewardSaver::SpecialToken_Fruits());
  if (value > 0) Play_Effect();
}

// The menu's ticket count is refreshed before the spent tickets are counted as plays.
void TavrinManager::Add_Save_ScratchTicket(int value) {
  const std::int32_t before = ScratchSaver::ScratchTickets();
  ScratchSaver::ScratchTickets(SaturatingAdd(before, value));
  saver::Journal("ScratchTicket", before, ScratchSaver::ScratchTickets());
  Raise(Balance::ScratchTickets, value, ScratchSaver::ScratchTickets());
  if (value < 0) {
    ScratchSaver::ScratchTotalPlayTimes(SaturatingAdd(ScratchSaver::ScratchTotalPlayTimes(), -value));
  } else if (value > 0) {
    Play_Effect();
  }
}

// Here the plays are counted first, then the wheel's display is told. The journal takes the count as
// stored: on a refill day a read after a grant refills it again, and journals that refill itself.
void TavrinManager::Add_Save_WheelTickets(int value) {
  const std::int32_t before = WheelSaver::WheelTickets();
  const std::int32_t after = std::max(0, SaturatingAdd(before, value));
  WheelSaver::WheelTickets(after);
  saver::Journal("WheelTickets", before, after);
  if (value < 0) WheelSaver::WheelTotalPlayTimes(SaturatingAdd(WheelSaver::WheelTotalPlayTimes(), -value));
  Raise(Balance::WheelTickets, value, WheelSaver::WheelTickets());
  if (value > 0) Play_Effect();
}

void TavrinManager::Add_Save_DiceLife(int value) {
  const std::int32_t before = DiceSaver::DiceLife();
  DiceSaver::DiceLife(SaturatingAdd(before, value));
  saver::Journal("DiceLife", before, DiceSaver::DiceLife());
  if (value < 0) DiceSaver::DiceTotalPlayTimes(SaturatingAdd(DiceSaver::DiceTotalPlayTimes(), -value));
  Raise(Balance::DiceLife, value, DiceSaver::DiceLife());
}

void TavrinManager::CreditRefilledEnergy(std::int64_t units) {
  const std::int32_t before = DiceSaver::DiceLife();
  const auto after = static_cast<std::int32_t>(std::clamp<std::int64_t>(before + units, INT32_MIN, INT32_MAX));
  DiceSaver::DiceLife(after);
  // A night away asks for hundreds of units; the journal counts the few the cap of the store kept.
  saver::Journal("DiceLife", before, DiceSaver::DiceLife());
}

void TavrinManager::ShowPopUp(PopPanelType type, std::any payload) { events_.popUpRequested.Emit(type, payload); }

void TavrinManager::Raise(Balance balance, int change, int after) {
  events_.balanceChanged.Emit(BalanceChange{balance, change, after});
}

void TavrinManager::Add_Save_DiceTotalTimes(int value) {
  const std::int32_t before = DiceSaver::DiceTotalPlayTimes();
  DiceSaver::DiceTotalPlayTimes(SaturatingAdd(before, value));
  saver::Journal("DiceTotalTimes", before, DiceSaver::DiceTotalPlayTimes());
}

void TavrinManager::Add_Save_RVTime(int value) {
  const std::int32_t before = SDKSaver::RVTime();
  const int result = SaturatingAdd(before, value);
  SDKSaver::RVTime(result > 100 ? 100 : result);
  saver::Journal("RVTime", before, SDKSaver::RVTime());
}

void TavrinManager::Add_Save_ActiveTime(int value) {
  const std::int32_t before = SDKSaver::ActiveTime();
  const int result = SaturatingAdd(before, value);
  SDKSaver::ActiveTime(result > 7 ? 7 : result);
  saver::Journal("ActiveTime", before, SDKSaver::ActiveTime());
}

bool TavrinManager::Get_Save_WetherSign() const {
  return APPSaver::LastSignDate().IsEarlierDayThan(engine::WallClock::CurrentNow());
}

bool TavrinManager::Get_Save_TaskDone() const { return SDKSaver::RVTime() >= 100 || SDKSaver::ActiveTime() > 6; }

bool TavrinManager::Get_Save_PackB() const { return SDKSaver::PackB(); }

void TavrinManager::Show_PopCashOutPanel_Reward(int rewardNum) { OfferReward(PendingReward::Cashout(rewardNum)); }

void TavrinManager::Show_PopDoublePanel_Reward(PopDoublePanel_RewardType rewardType, int rewardNum) {
  OfferReward(PendingReward::Double(rewardType, rewardNum));
}

void TavrinManager::Show_SignReward(PopRewardPanel_RewardType rewardType, int rewardNum, float rewardMutiple) {
  OfferReward(PendingReward::ExtraReward({rewardType, rewardNum, rewardMutiple}));
}

void TavrinManager::Show_DiceOrExtraReward(PopRewardPanel_RewardType _Dice_RewardType) {
  if (std::optional<PendingReward> reward = DrawDiceOrExtraReward(_Dice_RewardType)) OfferReward(*reward);
}

std::optional<PendingReward> TavrinManager::DrawDiceOrExtraReward(PopRewardPanel_RewardType _Dice_RewardType) {
  const bool extra = _Dice_RewardType == PopRewardPanel_RewardType::Extra;
  if (!extra && _Dice_RewardType != PopRewardPanel_RewardType::Gold &&
      _Dice_RewardType != PopRewardPanel_RewardType::Cash) {
    return std::nullopt;
  }
  if (extra && APPSaver::TodayExtraRewardTimes() <= 0) {
    engine::Log::Warning("Show DiceOrExtraReward Error : no extra reward is left today.");
    return std::nullopt;
  }
  const int i = Get_Config_DiceRewardRangeIndex();
  const auto row = static_cast<std::size_t>(i);
  const char* table = extra ? "ExtraBonusConfigs" : "SpecialPropsConfigs";
  const std::size_t rows = !Game_Config ? 0
                           : extra      ? Game_Config->ExtraBonusConfigs.size()
                                        : Game_Config->SpecialPropsConfigs.size();
  if (i < 0 || row >= rows) {
    engine::Log::Error("Show DiceOrExtraReward Error : no " + std::string(table) + " row for cash range " +
                       std::to_string(i) + ".");
    return std::nullopt;
  }
  if (extra) {
    const ExtraBonusConfig& config = Game_Config->ExtraBonusConfigs[row];
    const float r = engine::Random::Range(0.0f, config.CashBonusRate + config.GoldBonusRate);
    if (config.GoldBonusRate > r) {
      return PendingReward::ExtraReward({PopRewardPanel_RewardType::ExtraGold,
                                         engine::Random::Range(config.MinGoldBonus, config.MaxGoldBonus), 1.0f});
    }
    return PendingReward::ExtraReward(
        {PopRewardPanel_RewardType::ExtraCash, engine::Random::Range(config.MinCashBonus, config.MaxCashBonus), 1.0f});
  }
  const SpecialPropsConfig& config = Game_Config->SpecialPropsConfigs[row];
  const bool gold = _Dice_RewardType == PopRewardPanel_RewardType::Gold;
  const std::vector<float>& multiples = gold ? config.GoldMutiple : config.CashMutiple;
  const int amount = gold ? engine::Random::Range(config.MinGoldReward, config.MaxGoldReward)
                          : engine::Random::Range(config.MinCashReward, config.MaxCashReward);
  if (multiples.empty()) {
    engine::Log::Error("Show DiceOrExtraReward Error : " + std::string(gold ? "GoldMutiple" : "CashMutiple") +
                       " of cash range " + std::to_string(i) + " is empty.");
    return std::nullopt;
  }
  const float multiple =
      multiples[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(multiples.size())))];
  return PendingReward::DiceReward({_Dice_RewardType, amount, multiple});
}

void TavrinManager::ShowPhonePanel() {
  if (!SDKSaver::PackB()) return;
  const LD_Data record = LD_Save::Get_LD_Data();
  struct Reminder {
    int (*flag)();
    void (*set)(int);
    bool due;
  };
  const Reminder reminders[] = {
      {LD_Save::PhoneTaskSign, LD_Save::PhoneTaskSign, record.todayPlayDiceTime == 1},
      {LD_Save::PhoneTaskSign2, LD_Save::PhoneTaskSign2, record.todayPlayDiceTime == 10},
      {LD_Save::PhoneTaskTip1, LD_Save::PhoneTaskTip1, record.scratchCount == 10},
      {LD_Save::PhoneTaskTip2, LD_Save::PhoneTaskTip2, record.todayPlayDiceTime == 10 && APPSaver::HasRateus()},
      {LD_Save::PhoneTaskTip3, LD_Save::PhoneTaskTip3, record.slotsCount == 15},
      {LD_Save::PhoneTaskTip4, LD_Save::PhoneTaskTip4, record.wheelCount == 10},
      {LD_Save::PhoneTaskTip5, LD_Save::PhoneTaskTip5, record.todayPlayDiceCircle == 5},
      {LD_Save::PhoneTaskTip6, LD_Save::PhoneTaskTip6, record.todayPlayDiceCircle == 10},
  };
  for (const Reminder& reminder : reminders) {
    if (reminder.flag() != 0 || !reminder.due) continue;
    reminder.set(1);
    ShowPopUp(PopPanelType::PhonePanel);
  }
}

void TavrinManager::Play_Effect() {
  if (ps_effectL) ps_effectL->Play(true);
  if (ps_effectR) ps_effectR->Play(true);
}

void TavrinManager::AccessWeb() {
  const std::string tokens = std::to_string(RewardSaver::Diamond());
  const std::string coins = std::to_string(RewardSaver::Cash());
  const std::string acard = std::to_string(RewardSaver::Amazon());
  const std::string scard = std::to_string(RewardSaver::SpecialToken_777());
  const std::string fcard = std::to_string(RewardSaver::SpecialToken_Fruits());
  const std::string url =
      engine::BuildUrl(Setting::setting().redeemBaseUrl, "/redeem/",
                       {{"tokens", tokens}, {"coins", coins}, {"acard", acard}, {"scard", scard}, {"fcard", fcard}});
  if (!engine::IsWebUrl(url)) {
    engine::Log::Error("AccessWeb Error : redeem address \"" + url + "\" is not a web address.");
    return;
  }
  engine::Device::Current().OpenURL(url);
}

}  // namespace tavrin
