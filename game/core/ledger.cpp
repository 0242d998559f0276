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
#include "game/core/constants.h"
#include "game/core/ledger.h"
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

namespace {

// A balance or counter as the ledger keeps it: its journal name, its saver, the most it holds, and
// the play counter that a spend of it raises by what was spent (tickets and energy pay for plays).
struct Account {
  std::string_view name;
  std::int32_t (*read)();
  void (*write)(std::int32_t);
  std::int32_t most = INT32_MAX;
  std::int32_t (*plays)() = nullptr;
  void (*countPlays)(std::int32_t) = nullptr;
  bool onlyRises = false;  // a count that a negative change leaves as it is
};

// In the order of Balance.
const Account& AccountOf(Balance balance) {
  static const Account accounts[] = {
      {"Cash", RewardSaver::Cash, RewardSaver::Cash},
      {"Gold", RewardSaver::Gold, RewardSaver::Gold},
      {"Diamond", RewardSaver::Diamond, RewardSaver::Diamond},
      {"777", RewardSaver::SpecialToken_777, RewardSaver::SpecialToken_777},
      {"Amazon", RewardSaver::Amazon, RewardSaver::Amazon},
      {"Fruits", RewardSaver::SpecialToken_Fruits, RewardSaver::SpecialToken_Fruits},
      {"ScratchTicket", ScratchSaver::ScratchTickets, ScratchSaver::ScratchTickets, INT32_MAX,
       ScratchSaver::ScratchTotalPlayTimes, ScratchSaver::ScratchTotalPlayTimes},
      {"WheelTickets", WheelSaver::WheelTickets, WheelSaver::WheelTickets, INT32_MAX, WheelSaver::WheelTotalPlayTimes,
       WheelSaver::WheelTotalPlayTimes},
      {"DiceLife", DiceSaver::DiceLife, DiceSaver::DiceLife, Constants::DiceMaxLife, DiceSaver::DiceTotalPlayTimes,
       DiceSaver::DiceTotalPlayTimes},
  };
  return accounts[static_cast<std::size_t>(balance)];
}

// In the order of Tally.
const Account& AccountOf(Tally tally) {
  static const Account accounts[] = {
      {"DiceTotalTimes", DiceSaver::DiceTotalPlayTimes, DiceSaver::DiceTotalPlayTimes, INT32_MAX, nullptr, nullptr, true},
      {"RVTime", SDKSaver::RVTime, SDKSaver::RVTime, 100},
      {"ActiveTime", SDKSaver::ActiveTime, SDKSaver::ActiveTime, 7},
  };
  return accounts[static_cast<std::size_t>(tally)];
}

// Stores the account's new value and journals what it kept. The journal takes the value as written:
// the wheel's count, read again on a refill day, refills once more, and that read journals the
// refill itself.
void Apply(const Account& account, int value, bool spendCountsPlays = true) {
  const std::int32_t before = account.read();
  const std::int32_t sum = SaturatingAdd(before, value);
  const std::int32_t after = account.onlyRises ? std::max(before, sum) : std::clamp(sum, 0, account.most);
  account.write(after);
  saver::Journal(account.name, before, after);
  if (spendCountsPlays && value < 0 && account.countPlays) account.countPlays(SaturatingAdd(account.plays(), -value));
}

std::int64_t LuckyTickets() { return LD_Save::Get_LD_Data().Ticket; }
std::int64_t PhonePieces() { return LD_Save::Get_LD_Data().PhoneDebris; }

}  // namespace

template <typename Write>
void Ledger::Change(StoredRecord what, std::initializer_list<Followed> followed, Write&& write) {
  {
    engine::PrefsStore::OneCommit commit(saver::Store());
    std::vector<std::int64_t> before;
    for (const Followed& value : followed) before.push_back(value.read());
    write();
    auto was = before.begin();
    for (const Followed& value : followed) saver::Journal(value.name, *was++, value.read());
  }
  events_.recordChanged.Emit(what);
}

void Ledger::Add(Balance balance, int value) {
  const Account& account = AccountOf(balance);
  {
    engine::PrefsStore::OneCommit commit(saver::Store());
    Apply(account, value);
  }
  events_.balanceChanged.Emit(BalanceChange{balance, value, account.read()});
}

void Ledger::Add(Tally tally, int value) {
  engine::PrefsStore::OneCommit commit(saver::Store());
  Apply(AccountOf(tally), value);
}

void Ledger::RefillEnergy(std::int64_t units, const engine::DateTime& lastRefill) {
  Change(StoredRecord::EnergyClock, {}, [&] {
    Apply(AccountOf(Balance::DiceLife), static_cast<int>(std::clamp<std::int64_t>(units, INT32_MIN, INT32_MAX)),
          false);
    DiceSaver::LastRevertEnergyDate(lastRefill);
  });
}

void Ledger::MoveBoardStep(int step) {
  Change(StoredRecord::DiceStep, {{"DiceStep", [] { return std::int64_t{DiceSaver::DiceCurrentStep()}; }}},
         [&] { DiceSaver::DiceCurrentStep(step); });
}

void Ledger::DealBoard(const std::vector<int>& steps) {
  Change(StoredRecord::DiceBoard, {}, [&] { DiceSaver::DiceRewardEveryStep(steps); });
}

void Ledger::SetGiftCountdown(int steps) {
  Change(StoredRecord::GiftCountdown,
         {{"DiceNextGiftTime", [] { return std::int64_t{DiceSaver::DiceNextGiftTime()}; }}},
         [&] { DiceSaver::DiceNextGiftTime(steps); });
}

void Ledger::SetGift(bool raised) {
  Change(StoredRecord::Gift, {{"DiceHasGift", [] { return std::int64_t{DiceSaver::DiceHasGift()}; }}},
         [&] { DiceSaver::DiceHasGift(raised); });
}

void Ledger::SaveLuckyDraw(const LD_Data& record) {
  Change(StoredRecord::LuckyDraw, {{"LD_Ticket", LuckyTickets}, {"LD_PhoneDebris", PhonePieces}},
         [&] { LD_Save::Save_LD_Data(record); });
}

void Ledger::StorePendingRewards(std::string_view text) {
  Change(StoredRecord::PendingRewards, {}, [&] {
    if (text.empty()) {
      saver::Store().DeleteKey(kPendingRewardsKey);
      saver::Store().Save();
    } else {
      saver::SetText(kPendingRewardsKey, text);
    }
  });
}

void TavrinManager::Add_Save_Cash(int value) {
  if (RewardSaver::Cash() == 0) {
    QueueGuide(GuideType::DiceGuide);
    events_.guideCheckDue.Emit();
  }
  Credit(Balance::Cash, value);
}

void TavrinManager::Add_Save_Gold(int value) { Credit(Balance::Gold, value); }
void TavrinManager::Add_Save_Diamond(int value) { Credit(Balance::Diamond, value); }
void TavrinManager::Add_Save_777(int value) { Credit(Balance::SpecialToken_777, value); }
void TavrinManager::Add_Save_Amazon(int value) { Credit(Balance::Amazon, value); }
void TavrinManager::Add_Save_Fruits(int value) { Credit(Balance::SpecialToken_Fruits, value); }
void TavrinManager::Add_Save_ScratchTicket(int value) { Credit(Balance::ScratchTickets, value); }
void TavrinManager::Add_Save_WheelTickets(int value) { Credit(Balance::WheelTickets, value); }
// Energy is a cost, not a prize: no celebration.
void TavrinManager::Add_Save_DiceLife(int value) { ledger_.Add(Balance::DiceLife, value); }
void TavrinManager::Add_Save_DiceTotalTimes(int value) { ledger_.Add(Tally::DiceTotalTimes, value); }
void TavrinManager::Add_Save_RVTime(int value) { ledger_.Add(Tally::RVTime, value); }
void TavrinManager::Add_Save_ActiveTime(int value) { ledger_.Add(Tally::ActiveTime, value); }

void TavrinManager::Credit(Balance balance, int value) {
  ledger_.Add(balance, value);
  if (value > 0) Play_Effect();
}

void TavrinManager::ShowPopUp(PopPanelType type, std::any payload) { events_.popUpRequested.Emit(type, payload); }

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
