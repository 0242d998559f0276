/*
 * Writes the game's stored state and tells listeners about it. Ledger methods make their saver
 * writes inside a OneCommit on the store, journal the old and new values of balances and followed
 * numbers, and emit their events after that scope has closed, so listeners read the finished
 * change. TavrinManager builds on this: it credits balances with a celebration, draws rewards,
 * raises the phone reminders and opens the redeem page. The account and flag tables are indexed by
 * enum value, so their rows must follow the enums' order.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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
#include "game/core/savers/slots_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/setting.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

namespace {

// A balance or counter as the ledger keeps it: its journal name, its saver, the most it holds, and
// the play counter that a spend of it raises by what was spent (tickets and energy pay for plays).
struct Account {
  std::string_view name;
  // The savers overload one name for reading and writing; the type of each member here picks the
  // right overload in the tables below.
  std::int32_t (*read)();
  void (*write)(std::int32_t);
  // Apply clamps to 0 at the bottom for all accounts and to this at the top.
  std::int32_t most = INT32_MAX;
  // Set this and `countPlays` together: Apply tests `countPlays` alone and then calls both.
  std::int32_t (*plays)() = nullptr;
  void (*countPlays)(std::int32_t) = nullptr;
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
  // Checks the number of rows, not their order: two swapped rows still compile and would credit
  // the wrong balance.
  static_assert(std::size(accounts) == static_cast<std::size_t>(Balance::DiceLife) + 1);
  return accounts[static_cast<std::size_t>(balance)];
}

// In the order of Tally.
const Account& AccountOf(Tally tally) {
  // The caps are tied to Get_Save_TaskDone, which asks for an RVTime of 100 or an ActiveTime above
  // 6. A lower cap would put that goal out of reach.
  static const Account accounts[] = {
      {"RVTime", SDKSaver::RVTime, SDKSaver::RVTime, 100},
      {"ActiveTime", SDKSaver::ActiveTime, SDKSaver::ActiveTime, 7},
  };
  static_assert(std::size(accounts) == static_cast<std::size_t>(Tally::ActiveTime) + 1);
  return accounts[static_cast<std::size_t>(tally)];
}

// Stores the account's new value and journals what it kept. The journal takes the value as written:
// the wheel's count, read again on a refill day, refills once more, and that read journals the
// refill itself.
void Apply(const Account& account, int value, bool spendCountsPlays = true) {
  const std::int32_t before = account.read();
  const std::int32_t sum = SaturatingAdd(before, value);
  // DiceLife at 18 with +5 gives 23 and is stored as 20; at 1 with -3 it gives -2 and is stored as
  // 0. The saturating sum keeps a huge credit from wrapping negative and being clamped to 0.
  const std::int32_t after = std::clamp(sum, 0, account.most);
  account.write(after);
  saver::Journal(account.name, before, after);
  // Spending 5 energy raises the dice play count by 5. RefillEnergy passes false, so a negative
  // refill lowers the energy without counting as play.
  if (spendCountsPlays && value < 0 && account.countPlays) account.countPlays(SaturatingAdd(account.plays(), -value));
}

// A side game's lock as its saver keeps it.
struct LockBook {
  // Ledger::Lock calls both writers, the play count and the date; StampLock calls `stamp` alone.
  SideGame game;
  void (*atPlays)(std::int32_t);
  void (*stamp)(const engine::DateTime&);
};

const LockBook& LockOf(SideGame game) {
  static const LockBook locks[] = {
      {SideGame::Scratch, ScratchSaver::ScratchLockPlayTimesIndex, ScratchSaver::ScratchLockDate},
      {SideGame::Slots, SlotsSaver::SlotsLockPlayTimeIndex, SlotsSaver::SlotsLockDate},
      {SideGame::Wheel, WheelSaver::WheelLockTimeIndex, WheelSaver::WheelLastLockDate},
  };
  // Rows are found by `game`, so their order is free, except that the fallback below expects the
  // wheel at index 2.
  for (const LockBook& lock : locks) {
    if (lock.game == game) return lock;
  }
  engine::Log::Error("Ledger Lock Error : game panel " + std::to_string(static_cast<int>(game)) +
                     " has no lock; the wheel's is used.");
  return locks[2];
}

// In the order of Flag.
void (*const kFlagWriters[])(bool) = {
    APPSaver::FirstCome,
    APPSaver::GuideDice,
    APPSaver::GuideScratch,
    APPSaver::GuideSlots,
    APPSaver::HasRateus,
    APPSaver::MusicOn,
    APPSaver::SoundOn,
    SDKSaver::NeedRV,
    SDKSaver::PackB,
    [](bool on) { LD_Save::RefreshTask(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskSign(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskSign2(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskTip1(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskTip2(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskTip3(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskTip4(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskTip5(on ? 1 : 0); },
    [](bool on) { LD_Save::PhoneTaskTip6(on ? 1 : 0); },
};
// Guards the count alone; a writer in the wrong place would compile and store another flag.
static_assert(std::size(kFlagWriters) == static_cast<std::size_t>(Flag::PhoneTaskTip6) + 1);

// SignState holds one character for each day of this cycle.
constexpr std::size_t kSignCycleDays = 7;

// Plain functions, so they can serve as the `read` of a Followed value in SaveLuckyDraw.
std::int64_t LuckyTickets() { return LD_Save::Get_LD_Data().Ticket; }
std::int64_t PhonePieces() { return LD_Save::Get_LD_Data().PhoneDebris; }

}  // namespace

// Runs `write` inside one commit, journals the followed values around it and then emits
// recordChanged. The event goes out even when nothing changed in value, and it waits for the inner
// scope to end, so `commit` is gone before a listener runs. Pass an empty `followed` when `write`
// journals by itself, as RefillEnergy does through Apply, or when there is no single number to
// follow.
template <typename Write>
void Ledger::Change(StoredRecord what, std::initializer_list<Followed> followed, Write&& write) {
  {
    engine::PrefsStore::OneCommit commit(saver::Store());
    std::vector<std::int64_t> before;
    // Read before `write`, since afterwards the old values are gone. The second loop pairs them by
    // position, so both must walk `followed` in the same order.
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
  // Carries the amount asked for and the balance now held, which can disagree: DiceLife at 18 with
  // +5 reports 5 and 20. A listener should show the balance rather than add the amount itself.
  events_.balanceChanged.Emit(BalanceChange{balance, value, account.read()});
}

void Ledger::Add(Tally tally, int value) {
  // No signal follows a tally, so code that displays one has to read it again.
  engine::PrefsStore::OneCommit commit(saver::Store());
  Apply(AccountOf(tally), value);
}

void Ledger::RefillEnergy(std::int64_t units, const engine::DateTime& lastRefill) {
  // Energy and its clock are written in the same commit because they belong together: energy
  // without the new date could be granted again, the date without the energy would lose it.
  // Listeners hear of a refill through recordChanged, not through balanceChanged.
  Change(StoredRecord::EnergyClock, {}, [&] {
    // Clamped before the cast, so a count past 32 bits cannot wrap negative and take energy away;
    // Apply then limits the result to DiceMaxLife.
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
  // The board is a list, not one number, so nothing is journalled.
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
  // The record is handed over whole, so build it from the current one, or fields changed in the
  // meantime are written back with old values. Its tickets and phone pieces are the parts
  // journalled.
  Change(StoredRecord::LuckyDraw, {{"LD_Ticket", LuckyTickets}, {"LD_PhoneDebris", PhonePieces}},
         [&] { LD_Save::Save_LD_Data(record); });
}

void Ledger::StorePendingRewards(std::string_view text) {
  Change(StoredRecord::PendingRewards, {}, [&] {
    // Empty text removes the key, so having no pending rewards leaves no entry behind.
    if (text.empty()) {
      saver::Store().DeleteKey(kPendingRewardsKey);
      saver::Store().Save();
    } else {
      saver::SetText(kPendingRewardsKey, text);
    }
  });
}

void Ledger::CountSlotsSpin() {
  // A spin spends no ticket or energy, so no Apply call raises this counter. It stops at the
  // 32-bit maximum.
  Change(StoredRecord::SlotsSpins, {},
         [] { SlotsSaver::SlotsTotalPlayTimes(SaturatingAdd(SlotsSaver::SlotsTotalPlayTimes(), 1)); });
}

void Ledger::Lock(SideGame game, int atPlays, const engine::DateTime& when) {
  const LockBook& lock = LockOf(game);
  Change(StoredRecord::SideGameLock, {}, [&] {
    lock.atPlays(atPlays);
    lock.stamp(when);
  });
}

void Ledger::StampLock(SideGame game, const engine::DateTime& when) {
  const LockBook& lock = LockOf(game);
  // Leaves the stored play count as it was; use Lock to set both.
  Change(StoredRecord::SideGameLock, {}, [&] { lock.stamp(when); });
}

void Ledger::DealScratchCard(int target, int bigPrize, const std::vector<int>& cells) {
  // Target, prize and cells describe one card and are written in one commit, so that they stay a
  // matching set.
  Change(StoredRecord::ScratchCard, {}, [&] {
    ScratchSaver::ScratchTargetCardIndex(target);
    ScratchSaver::ScratchBigPrizeNum(bigPrize);
    ScratchSaver::ScratchCardIndexs(cells);
  });
}

void Ledger::KeepScratchDraw(const ScratchDraw& draw) {
  Change(StoredRecord::ScratchCard, {}, [&] {
    // Without a new value the stored one stays, whereas `dealtSinceCash` is written on each call.
    if (draw.nextCashAt) ScratchSaver::ScratchRewardCashAsTimeIndex(*draw.nextCashAt);
    ScratchSaver::ScratchedTimes(draw.dealtSinceCash);
    // A draw without a reward number keeps the stored number and type, and its `rewardType` is
    // ignored. The return leaves just the lambda, so recordChanged still goes out.
    if (!draw.rewardNum) return;
    ScratchSaver::ScratchCardRewardNum(*draw.rewardNum);
    ScratchSaver::ScratchCardRewardType(draw.rewardType);
  });
}

void Ledger::CountGrant(Balance token) {
  Change(StoredRecord::GrantCounts, {}, [&] {
    if (token == Balance::SpecialToken_Fruits) {
      RewardSaver::GetFruitsTimes(SaturatingAdd(RewardSaver::GetFruitsTimes(), 1));
    } else if (token == Balance::SpecialToken_777) {
      RewardSaver::Get777Times(SaturatingAdd(RewardSaver::Get777Times(), 1));
    } else if (token == Balance::Amazon) {
      RewardSaver::GetAmazonTimes(SaturatingAdd(RewardSaver::GetAmazonTimes(), 1));
    } else {
      // Other balances change nothing but the log, though recordChanged is still emitted.
      engine::Log::Error("Ledger CountGrant Error : balance " + std::to_string(static_cast<int>(token)) +
                         " has no grant counter.");
    }
  });
}

void Ledger::UseExtraReward() {
  // No floor is applied here; DrawDiceOrExtraReward is what refuses an extra reward once the count
  // is 0 or less.
  Change(StoredRecord::ExtraRewards, {},
         [] { APPSaver::TodayExtraRewardTimes(APPSaver::TodayExtraRewardTimes() - 1); });
}

void Ledger::SignIn(bool withAd) {
  Change(StoredRecord::SignIn, {}, [&] {
    // Wraps the day into the cycle: 9 gives slot 2. It is taken before the new sign date is
    // stored.
    const std::size_t day = static_cast<std::size_t>(APPSaver::LastSignDay()) % kSignCycleDays;
    APPSaver::LastSignDate(engine::WallClock::CurrentNow());
    std::string state = APPSaver::SignState();
    // Pads a short or empty state with '0' and cuts a long one, so `state[day]` is in range. "10"
    // on day 4 with an ad becomes "1000100".
    state.resize(kSignCycleDays, '0');
    // '0' means both not signed and signed without the ad, so this text cannot tell whether a day
    // was signed; the sign date does that for today.
    state[day] = withAd ? '1' : '0';
    APPSaver::SignState(state);
  });
  events_.signedIn.Emit();
}

void Ledger::StampDailyReset(std::string_view stamp) {
  Change(StoredRecord::DailyReset, {}, [&] { ScratchSaver::ScratchTicketTime(stamp); });
}

void Ledger::SetCurrentGamePanel(int panel) {
  Change(StoredRecord::CurrentGamePanel, {}, [&] { APPSaver::Current_GamePanel(panel); });
}

void Ledger::Set(Flag flag, bool on) {
  // The flag is the index and is not checked. Nor is the old value compared, so setting a flag
  // again emits recordChanged again; callers that want a single signal test first, as
  // ShowPhonePanel does.
  Change(StoredRecord::Flags, {}, [&] { kFlagWriters[static_cast<std::size_t>(flag)](on); });
}

void TavrinManager::Add_Save_Cash(int value) {
  // Must come before Credit, which changes the balance tested here. Listeners of guideCheckDue
  // therefore still read a cash of 0. The test also holds when the cash has been spent down to 0,
  // not just on the first credit.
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
// Tallies skip Credit, so they play no effect.
void TavrinManager::Add_Save_RVTime(int value) { ledger_.Add(Tally::RVTime, value); }
void TavrinManager::Add_Save_ActiveTime(int value) { ledger_.Add(Tally::ActiveTime, value); }

void TavrinManager::Credit(Balance balance, int value) {
  // Stored first, so listeners of balanceChanged have run before the effect starts. Spends take
  // the same path with a negative value and play nothing.
  ledger_.Add(balance, value);
  if (value > 0) Play_Effect();
}

void TavrinManager::ShowPopUp(StatePopUp type, std::any payload) { events_.popUpRequested.Emit(type, payload); }

bool TavrinManager::Get_Save_WetherSign() const {
  // True while today's sign-in is still open. If the clock is set back before the last sign-in, it
  // is false.
  return APPSaver::LastSignDate().IsEarlierDayThan(engine::WallClock::CurrentNow());
}

// Either goal is enough. ActiveTime is capped at 7, so above 6 means the cap is reached.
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
  // A refused draw offers nothing; DrawDiceOrExtraReward has logged the reason, except for a type
  // it does not handle.
  if (std::optional<PendingReward> reward = DrawDiceOrExtraReward(_Dice_RewardType)) OfferReward(*reward);
}

// Picks a reward from the config row of the current cash range and returns it without storing
// anything: the balance and the day's extra-reward count stay as they are, so using up an extra
// reward is a separate call to Ledger::UseExtraReward.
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
  // Counts 0 rows when no config is loaded, so the range test below covers that case too and
  // Game_Config is not dereferenced after it.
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
    // The rates are weights and need not add up to 1: with gold 70 and cash 30, r is drawn from 0
    // to 100 and gold wins below 70. A gold rate of 0 can never exceed r, so the result is then
    // cash.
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
  // The index draw below needs at least one entry to choose from.
  if (multiples.empty()) {
    engine::Log::Error("Show DiceOrExtraReward Error : " + std::string(gold ? "GoldMutiple" : "CashMutiple") +
                       " of cash range " + std::to_string(i) + " is empty.");
    return std::nullopt;
  }
  // Relies on the integer Range leaving out its upper bound: three multiples give index 0, 1 or 2.
  const float multiple =
      multiples[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(multiples.size())))];
  return PendingReward::DiceReward({_Dice_RewardType, amount, multiple});
}

void TavrinManager::ShowPhonePanel() {
  if (!SDKSaver::PackB()) return;
  // One copy serves all the tests, so the reminders are judged on the same counts even if a
  // listener changes the record during the loop.
  const LD_Data record = LD_Save::Get_LD_Data();
  struct Reminder {
    int (*raised)();
    Flag flag;
    bool due;
  };
  // The counts are compared for equality, so call this after each step of a count: if scratchCount
  // goes from 9 to 11 between two calls, PhoneTaskTip1 is not raised.
  const Reminder reminders[] = {
      {LD_Save::PhoneTaskSign, Flag::PhoneTaskSign, record.todayPlayDiceTime == 1},
      {LD_Save::PhoneTaskSign2, Flag::PhoneTaskSign2, record.todayPlayDiceTime == 10},
      {LD_Save::PhoneTaskTip1, Flag::PhoneTaskTip1, record.scratchCount == 10},
      {LD_Save::PhoneTaskTip2, Flag::PhoneTaskTip2, record.todayPlayDiceTime == 10 && APPSaver::HasRateus()},
      {LD_Save::PhoneTaskTip3, Flag::PhoneTaskTip3, record.slotsCount == 15},
      {LD_Save::PhoneTaskTip4, Flag::PhoneTaskTip4, record.wheelCount == 10},
      {LD_Save::PhoneTaskTip5, Flag::PhoneTaskTip5, record.todayPlayDiceCircle == 5},
      {LD_Save::PhoneTaskTip6, Flag::PhoneTaskTip6, record.todayPlayDiceCircle == 10},
  };
  for (const Reminder& reminder : reminders) {
    // Each reminder is judged by itself, so one call can raise several. With todayPlayDiceTime at
    // 10 and HasRateus set, both PhoneTaskSign2 and PhoneTaskTip2 may come due, and the panel is
    // requested twice.
    if (reminder.raised() != 0 || !reminder.due) continue;
    // Set before the pop-up is requested, so a listener that leads back here does not raise the
    // same reminder again.
    ledger_.Set(reminder.flag, true);
    ShowPopUp(StatePopUp::PhonePanel);
  }
}

void TavrinManager::Play_Effect() {
  // Either effect may be unset; the other still plays.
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
  // The base comes from the settings, so the finished address is tested before it reaches the
  // device. One that fails is logged and nothing is opened.
  if (!engine::IsWebUrl(url)) {
    engine::Log::Error("AccessWeb Error : redeem address \"" + url + "\" is not a web address.");
    return;
  }
  engine::Device::Current().OpenURL(url);
}

}  // namespace tavrin
