// The expectations the game has of the tuning tables' values (declared in config_check.h).
#include "game/core/config_check.h"

#include <algorithm>
#include <map>
#include <span>
#include <sstream>

#include "game/core/marquee_cells.h"

namespace tavrin {

namespace {

// The dice board has 26 steps; step 0 is the start square, so a layout deals at most 25.
constexpr std::int32_t kDealtSteps = 25;
// A roll looks this many steps ahead; if all of them are skipped there is no landing step.
constexpr std::int32_t kRollWindow = 5;
// The wheel table is checked against this count slot by slot: a table with more or fewer rows is
// reported, while the rows it does hold are still checked.
constexpr std::size_t kWheelSlots = 12;
// The amounts the dice slots reels can show (their symbol strip).
constexpr std::int32_t kReelCash[] = {50, 100, 250, 500, 1000};
constexpr std::int32_t kReelGold[] = {500, 1000, 5000, 10000};

// One formatter serves counts, amounts and multipliers alike: a 32-bit integer converts to double
// exactly, and default stream formatting prints a whole value without a decimal point, so 5 gives
// "5" and 2.5 gives "2.5".
std::string Num(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

template <class T>
std::string Join(const T& values) {
  std::string text;
  // An empty text marks the first element, which works because Num never returns an empty string.
  // The values 50 and 100 become "50, 100", with no separator at either end.
  for (const auto& v : values) text += (text.empty() ? "" : ", ") + Num(v);
  return text;
}

// Join cannot be used here, since the strip holds cells rather than numbers; the separator rule is
// the same.
std::string MarqueeMultiples() {
  std::string text;
  for (const MarqueeCell& cell : kMarqueeCells) text += (text.empty() ? "" : ", ") + Num(cell.multiple);
  return text;
}

// Collects readable messages in the order the checks add them. A failed expectation adds text and
// lets checking go on, so one run can report several mistakes in a table instead of only the
// first.
class Faults {
 public:
  void Add(std::string text) { list_.push_back(std::move(text)); }
  // Moves the list out, so it is meant to be the last call on the object; the messages should not
  // be expected to remain here afterwards.
  std::vector<std::string> Take() { return std::move(list_); }

  // An amount range drawn as [min, max): rewards must be at least `lowest`, and min never above max.
  void Range(const std::string& where, const char* minName, std::int32_t min, const char* maxName, std::int32_t max,
             std::int32_t lowest) {
    // The two tests are independent and one range can fail both: min 0, max -1 with lowest 1 gives
    // two messages. Equal ends pass, so a table can fix an amount by writing the same number
    // twice.
    if (min < lowest) {
      Add(where + ": " + minName + " is " + Num(min) + "; it must be at least " + Num(lowest));
    }
    if (min > max) Add(where + ": " + minName + " " + Num(min) + " is above " + maxName + " " + Num(max));
  }

  // The counterpart of Range for fractional bounds: the floor is 0 for every caller, and equal
  // ends pass.
  void RealRange(const std::string& where, const char* minName, float min, const char* maxName, float max) {
    if (min < 0) Add(where + ": " + minName + " is " + Num(min) + "; it cannot be negative");
    if (min > max) Add(where + ": " + minName + " " + Num(min) + " is above " + maxName + " " + Num(max));
  }

  // Takes a double so that integer weights and fractional rates share one check. Zero passes; a
  // caller for which zero is also wrong has to test that itself.
  void NotNegative(const std::string& where, const char* name, double value) {
    if (value < 0) Add(where + ": " + name + " is " + Num(value) + "; it cannot be negative");
  }

  // Multipliers are offered for watching an ad, so they must never shrink the reward; the marquee
  // spins to the one drawn, so each must be painted on its strip.
  void Multipliers(const std::string& where, const char* name, const std::vector<float>& values) {
    // An empty list gets this one message; the tests below only judge values that exist.
    if (values.empty()) {
      Add(where + ": " + name + " is empty; the reward needs at least one multiplier to offer");
      return;
    }
    for (float m : values) {
      // A value of exactly 1 passes. This test and the strip test are separate, so 0.5 is reported
      // twice when the strip has no such cell.
      if (m < 1) Add(where + ": " + name + " holds " + Num(m) + "; a multiplier below 1 shrinks the reward");
      // The comparison is exact, with no tolerance: a multiplier that is merely close to a painted
      // one counts as not on the strip.
      const auto onStrip = [m](const MarqueeCell& cell) { return cell.multiple == m; };
      if (std::none_of(std::begin(kMarqueeCells), std::end(kMarqueeCells), onStrip)) {
        Add(where + ": " + name + " holds " + Num(m) + ", which the reward marquee cannot show (its multipliers: " +
            MarqueeMultiples() + ")");
      }
    }
  }

  // The span lets the five cash symbols and the four gold symbols go through the same code. An
  // amount must equal a symbol, not just lie between two: 75 in a cash pool is reported although
  // 50 and 100 are both allowed. An amount repeated in the pool is reported each time it occurs.
  void Pool(const std::string& where, const char* name, const std::vector<std::int32_t>& pool,
            std::span<const std::int32_t> allowed, const char* symbols) {
    if (pool.empty()) Add(where + ": " + name + " is empty; a win needs at least one amount to pay");
    for (std::int32_t amount : pool) {
      if (std::find(allowed.begin(), allowed.end(), amount) == allowed.end()) {
        Add(where + ": " + name + " holds " + Num(amount) + ", which the dice slots reels cannot show (" + symbols +
            " symbols: " + Join(allowed) + ")");
      }
    }
  }

 private:
  std::vector<std::string> list_;
};

// The most steps a [min, max) count draw can deal.
std::int32_t MostDealt(const DiceConfig& row) {
  // The upper bound is exclusive, so [2, 5) deals at most 4. With equal bounds the count is the
  // minimum itself: 3 and 3 give 3, not 2.
  return row.MaxRandomNum > row.MinRandomNum ? row.MaxRandomNum - 1 : row.MinRandomNum;
}

// Works in two stages: first each step kind is checked alone through its first row, then the
// counts of the kinds are added up to judge whole layouts. The second stage runs only when the
// first found the kinds complete.
void CheckDice(const Tavrin_Config& config, Faults& faults) {
  std::map<Dice_StepType, const DiceConfig*> used;
  std::map<Dice_StepType, int> rows;
  for (const DiceConfig& row : config.DiceConfigs) {
    // emplace leaves an existing entry alone, so the first row of a kind is the one kept, while
    // the counter beside it still sees the duplicates. The pointers refer into the config's own
    // vector, which must stay unchanged while they are in use.
    used.emplace(row.stepType, &row);
    ++rows[row.stepType];
  }
  // Walking the numbers instead of the rows is what reveals a kind without a row. It relies on the
  // step kinds being numbered from 0 without gaps.
  for (std::int32_t k = 0; k < kDiceStepTypeCount; ++k) {
    const auto type = static_cast<Dice_StepType>(k);
    const std::string where = std::string("DiceConfigs: ") + ToString(type);
    if (!used.count(type)) {
      faults.Add(where + " has no row; the board needs one row for each of the six step kinds");
      continue;
    }
    if (rows[type] > 1) faults.Add(where + " has " + Num(rows[type]) + " rows; only the first is used");
    // The lookup is sound only after the count test above: operator[] on an absent kind would
    // insert a null pointer.
    const DiceConfig& row = *used[type];
    // The count bounds of Empty are not checked, and Empty is also left out of the dealt total
    // below.
    if (type != Dice_StepType::Empty) {
      faults.Range(where, "MinRandomNum", row.MinRandomNum, "MaxRandomNum", row.MaxRandomNum, 0);
    }
    if (row.Weight <= 0) {
      faults.Add(where + ": Weight is " + Num(row.Weight) + "; a roll whose next steps are all " + ToString(type) +
                 " steps finds no landing step and the board stops");
    }
    if ((type == Dice_StepType::Cash || type == Dice_StepType::Amazon) && row.MaxCanGetValue <= 0) {
      faults.Add(where + ": MaxCanGetValue is " + Num(row.MaxCanGetValue) + ", so its steps are never landed on");
    }
  }
  // The sums below dereference an entry for each dealt kind, and an absent one would be a null
  // pointer. A missing kind has already been reported by the loop above.
  if (used.size() != static_cast<std::size_t>(kDiceStepTypeCount)) return;

  // Adds up the worst case, every kind drawing its highest count at once. Five kinds with the
  // bounds [2, 7) can deal 6 each, 30 in all, which is over the limit of 25 even though most draws
  // would fit.
  std::int32_t dealt = 0;
  for (Dice_StepType type : {Dice_StepType::Cash, Dice_StepType::Gold, Dice_StepType::Slots, Dice_StepType::Scratch,
                             Dice_StepType::Amazon}) {
    dealt += MostDealt(*used[type]);
  }
  if (dealt > kDealtSteps) {
    faults.Add("DiceConfigs: the counts of the dealt kinds can reach " + Num(dealt) + ", more than the " +
               Num(kDealtSteps) + " steps after the start step");
  }
  // Cash and gift-card steps are skipped once the player reaches their caps; a run of them as long as
  // the roll window would leave no landing step and the board would stay stuck on that layout.
  const std::int32_t capped = MostDealt(*used[Dice_StepType::Cash]) + MostDealt(*used[Dice_StepType::Amazon]);
  // Cash [1, 4) can deal 3 and Amazon [1, 3) can deal 2; together they reach 5 and are reported,
  // while a total of 4 passes. Only the counts are judged here, so any layout that could hold such
  // a run is ruled out in advance.
  if (capped >= kRollWindow) {
    faults.Add(
        "DiceConfigs: up to " + Num(capped) + " Cash and Amazon steps can be dealt; " + Num(kRollWindow) +
        " of them in a row leave a player at both caps with no landing step, and the board stops (deal at most " +
        Num(kRollWindow - 1) + " in all)");
  }
}

// The length of this list also sets the row count expected of the extra bonus, special props and
// jackpot tables, so adding or removing a threshold means changing those three tables too.
void CheckCashRange(const Tavrin_Config& config, Faults& faults) {
  const auto& range = config.CashRange;
  if (range.empty()) faults.Add("CashRange: the list is empty; it needs at least one threshold");
  // Starting at 1 gives each entry a predecessor and skips empty and one-entry lists. The rise
  // must be strict: 0, 100, 100 is reported at position 2, counted from 0.
  for (std::size_t i = 1; i < range.size(); ++i) {
    if (range[i] <= range[i - 1]) {
      faults.Add("CashRange: " + Num(range[i]) + " at position " + Num(static_cast<double>(i)) + " is not above " +
                 Num(range[i - 1]) + " before it; the thresholds must rise");
    }
  }
}

// The per-range tables are looked up by list position with the range index of the cash balance.
template <class Row>
void CheckRangeRows(const char* table, const std::vector<Row>& rows, std::size_t ranges, Faults& faults) {
  // A mismatch does not stop the caller, which goes on to check the rows that are present. With
  // four thresholds and three rows, range index 3 would have no row to look up.
  if (rows.size() != ranges) {
    faults.Add(std::string(table) + ": " + Num(static_cast<double>(rows.size())) + " rows for " +
               Num(static_cast<double>(ranges)) + " cash ranges; there must be one row per CashRange entry");
  }
}

// Rows are counted from 0 in the messages, matching the RangeIndex values in the tables: the first
// row is "row 0".
std::string RowName(const char* table, std::size_t index) {
  return std::string(table) + " row " + Num(static_cast<double>(index));
}

// Works for any row type with a RangeIndex field. The field must agree with the position, so
// swapping two rows without renumbering them gives two messages.
template <class Row>
void CheckRangeIndex(const char* table, std::size_t index, const Row& row, Faults& faults) {
  if (row.RangeIndex != static_cast<std::int32_t>(index)) {
    faults.Add(RowName(table, index) + ": RangeIndex is " + Num(row.RangeIndex) +
               "; rows are used by position, so it must be " + Num(static_cast<double>(index)));
  }
}

// Rows are checked even when their number is wrong, so one pass shows both kinds of mistake. The
// bonus amounts have a floor of 1, while the two rates may be 0.
void CheckExtraBonus(const Tavrin_Config& config, Faults& faults) {
  CheckRangeRows("ExtraBonusConfigs", config.ExtraBonusConfigs, config.CashRange.size(), faults);
  for (std::size_t i = 0; i < config.ExtraBonusConfigs.size(); ++i) {
    const ExtraBonusConfig& row = config.ExtraBonusConfigs[i];
    const std::string where = RowName("ExtraBonusConfigs", i);
    CheckRangeIndex("ExtraBonusConfigs", i, row, faults);
    if (row.NeedTargetStep < 1) {
      faults.Add(where + ": NeedTargetStep is " + Num(row.NeedTargetStep) +
                 "; the next gift must be at least 1 roll away");
    }
    faults.NotNegative(where, "CashBonusRate", row.CashBonusRate);
    faults.NotNegative(where, "GoldBonusRate", row.GoldBonusRate);
    faults.Range(where, "MinCashBonus", row.MinCashBonus, "MaxCashBonus", row.MaxCashBonus, 1);
    faults.Range(where, "MinGoldBonus", row.MinGoldBonus, "MaxGoldBonus", row.MaxGoldBonus, 1);
  }
}

// Cash and gold are held to the same rules: a range starting at 1 or more, and a non-empty list of
// multipliers that the marquee can show.
void CheckSpecialProps(const Tavrin_Config& config, Faults& faults) {
  CheckRangeRows("SpecialPropsConfigs", config.SpecialPropsConfigs, config.CashRange.size(), faults);
  for (std::size_t i = 0; i < config.SpecialPropsConfigs.size(); ++i) {
    const SpecialPropsConfig& row = config.SpecialPropsConfigs[i];
    const std::string where = RowName("SpecialPropsConfigs", i);
    CheckRangeIndex("SpecialPropsConfigs", i, row, faults);
    faults.Range(where, "MinCashReward", row.MinCashReward, "MaxCashReward", row.MaxCashReward, 1);
    faults.Range(where, "MinGoldReward", row.MinGoldReward, "MaxGoldReward", row.MaxGoldReward, 1);
    faults.Multipliers(where, "CashMutiple", row.CashMutiple);
    faults.Multipliers(where, "GoldMutiple", row.GoldMutiple);
  }
}

// A row belongs to a cash range purely by its position here; unlike the two tables above, no
// RangeIndex is compared.
void CheckJackpot(const Tavrin_Config& config, Faults& faults) {
  CheckRangeRows("JackpotConfigs", config.JackpotConfigs, config.CashRange.size(), faults);
  for (std::size_t i = 0; i < config.JackpotConfigs.size(); ++i) {
    const JackpotConfig& row = config.JackpotConfigs[i];
    const std::string where = RowName("JackpotConfigs", i);
    faults.NotNegative(where, "noRewardRate", row.noRewardRate);
    faults.NotNegative(where, "cashRewardRate", row.cashRewardRate);
    faults.NotNegative(where, "goldRewardRate", row.goldRewardRate);
    if (row.noRewardRate + row.cashRewardRate + row.goldRewardRate <= 0) {
      faults.Add(where + ": all three rates are 0, so every spin pays cash");
    }
    // Both pools must be filled whatever the rates are: a row whose gold rate is 0 still needs a
    // gold amount.
    faults.Pool(where, "cashPool", row.cashPool, kReelCash, "cash");
    faults.Pool(where, "goldPool", row.goldPool, kReelGold, "gold");
    faults.Multipliers(where, "mutiplePool", row.mutiplePool);
  }
}

void CheckScratch(const Tavrin_Config& config, Faults& faults) {
  const auto& rows = config.ScratchConfigs;
  // Returning here matters, because front() on an empty vector is undefined behaviour.
  if (rows.empty()) {
    faults.Add("ScratchConfigs: the list is empty; the scratch card needs at least one row");
    return;
  }
  // A balance below the first row's start matches no row and falls to the last (the stingiest) one.
  if (rows.front().RangeCashStart > 0) {
    faults.Add("ScratchConfigs: the first row starts at cash " + Num(rows.front().RangeCashStart) +
               "; a smaller balance would use the last row, so it must start at 0");
  }
  // A row has two starting points, cash and 777 tokens, and the first row must cover the bottom of
  // both.
  if (rows.front().RangeSssStart > 0) {
    faults.Add("ScratchConfigs: the first row starts at " + Num(rows.front().RangeSssStart) +
               " 777 tokens; a smaller count would use the last row, so it must start at 0");
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ScratchConfig& row = rows[i];
    const std::string where = RowName("ScratchConfigs", i);
    // The index test comes first so that row 0 never reads the row before it. Equal starts pass,
    // unlike in CashRange: rows starting at cash 0, 100, 100 are in order, so neighbours may
    // differ in their token start alone.
    if (i > 0 && row.RangeCashStart < rows[i - 1].RangeCashStart) {
      faults.Add(where + ": RangeCashStart " + Num(row.RangeCashStart) + " is below " +
                 Num(rows[i - 1].RangeCashStart) + " of the row before; the rows must be in ascending order");
    }
    if (i > 0 && row.RangeSssStart < rows[i - 1].RangeSssStart) {
      faults.Add(where + ": RangeSssStart " + Num(row.RangeSssStart) + " is below " + Num(rows[i - 1].RangeSssStart) +
                 " of the row before; the rows must be in ascending order");
    }
    // The next cash card comes when the cards since the last one reach the drawn count minus one; a
    // count of 0 can never be reached, and cash cards would stop for good.
    faults.Range(where, "minScratchTimes", row.minScratchTimes, "maxScratchTimes", row.maxScratchTimes, 1);
    faults.Range(where, "minCash", row.minCash, "maxCash", row.maxCash, 1);
    faults.Range(where, "minGold", row.minGold, "maxGold", row.maxGold, 1);
    faults.NotNegative(where, "sssWeight", row.sssWeight);
    faults.NotNegative(where, "goldWeight", row.goldWeight);
  }
}

// Outcomes whose draw is capped by a balance; a weight with a cap of 0 is never drawn.
bool SlotsOutcomeIsCapped(Slots_RewardType type) {
  // Gold, SSS, SS_Other and Null reach the default. A newly added capped outcome must be listed
  // here too, or a cap of 0 on it would go unreported.
  switch (type) {
    case Slots_RewardType::Cash:
    case Slots_RewardType::Diamond:
    case Slots_RewardType::Gift:
    case Slots_RewardType::Cherry:
    case Slots_RewardType::Orange:
    case Slots_RewardType::Watermalen: return true;
    default: return false;
  }
}

// Keeps the first row of each outcome, checks the outcomes one by one while adding up their
// weights, and then compares the forced spins between outcomes, which needs all the rows collected
// beforehand.
void CheckSlots(const Tavrin_Config& config, Faults& faults) {
  std::map<Slots_RewardType, const SlotsConfig*> used;
  std::map<Slots_RewardType, int> rows;
  // The total is 64 bits wide because a few large weights overflow 32: two of 2000000000 already
  // make 4000000000.
  std::int64_t totalWeight = 0;
  for (const SlotsConfig& row : config.SlotsConfigs) {
    used.emplace(row.RewardType, &row);
    ++rows[row.RewardType];
  }
  for (std::int32_t k = 0; k < kSlotsRewardTypeCount; ++k) {
    const auto type = static_cast<Slots_RewardType>(k);
    const std::string where = std::string("SlotsConfigs: ") + ToString(type);
    if (!used.count(type)) {
      faults.Add(where + " has no row; the slot machine needs one row for each of the ten outcomes");
      continue;
    }
    if (rows[type] > 1) faults.Add(where + " has " + Num(rows[type]) + " rows; only one is used");
    const SlotsConfig& row = *used[type];
    faults.NotNegative(where, "Weight", row.Weight);
    // A negative weight counts as 0, so it cannot cancel a positive one: -5 and 5 add up to 5. The
    // negative value has its own message from the line above.
    totalWeight += std::max(row.Weight, 0);
    faults.RealRange(where, "RewardPercentRangeMin", row.RewardPercentRangeMin, "RewardPercentRangeMax",
                     row.RewardPercentRangeMax);
    if (SlotsOutcomeIsCapped(type) && row.Weight > 0 && row.MaxCanGetValue <= 0) {
      faults.Add(where + ": MaxCanGetValue is " + Num(row.MaxCanGetValue) + ", so its Weight is never drawn");
    }
    for (std::int32_t spin : row.RewardThisWhereIndex) {
      if (spin < 1) faults.Add(where + ": RewardThisWhereIndex holds " + Num(spin) + "; spins are counted from 1");
    }
  }
  // An empty table is left out, as each of its outcomes has already been reported as missing.
  if (!config.SlotsConfigs.empty() && totalWeight <= 0) {
    faults.Add("SlotsConfigs: the weights add up to 0, so the draw has nothing to choose from");
  }
  // Forced spins are looked up in this order; a spin listed twice goes to the first outcome only.
  std::map<std::int32_t, Slots_RewardType> forced;
  for (Slots_RewardType type :
       {Slots_RewardType::Gold, Slots_RewardType::Cash, Slots_RewardType::Diamond, Slots_RewardType::Gift,
        Slots_RewardType::Cherry, Slots_RewardType::Orange, Slots_RewardType::Watermalen, Slots_RewardType::SSS,
        Slots_RewardType::SS_Other, Slots_RewardType::Null}) {
    // Besides skipping an outcome already reported as missing, this keeps used[type] from
    // inserting a null pointer that the loop would dereference.
    if (!used.count(type)) continue;
    for (std::int32_t spin : used[type]->RewardThisWhereIndex) {
      // On a collision emplace stores nothing and returns the earlier entry, which names the
      // outcome that gets the spin. If Gold lists 3 and 7 and Cash lists 7, spin 7 stays with Gold
      // and the message says that only Gold is paid.
      const auto [it, fresh] = forced.emplace(spin, type);
      // An outcome listing the same spin twice does no harm and is not reported. Spins below 1 are
      // left out because the loop over the rows has already reported them.
      if (!fresh && it->second != type && spin >= 1) {
        faults.Add("SlotsConfigs: spin " + Num(spin) + " is forced for both " + ToString(it->second) + " and " +
                   ToString(type) + "; only " + ToString(it->second) + " is paid");
      }
    }
  }
}

// Unlike the dice and slots tables, this one is keyed by slot position, so the same prize kind may
// fill several slots and repeats are not counted as duplicates.
void CheckWheel(const Tavrin_Config& config, Faults& faults) {
  const auto& rows = config.WheelConfigs;
  if (rows.size() != kWheelSlots) {
    faults.Add("WheelConfigs: " + Num(static_cast<double>(rows.size())) + " rows; the wheel has " +
               Num(static_cast<double>(kWheelSlots)) + " slots and needs one row for each");
  }
  std::int64_t uncappedWeight = 0;
  std::map<std::int32_t, std::size_t> forced;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const WheelConfig& row = rows[i];
    const std::string where = "WheelConfigs slot " + Num(static_cast<double>(i));
    // The two kinds with a cap can drop out of the draw for a player who has reached it, so their
    // weight must not be relied on to keep the wheel drawable.
    const bool capped = row.rewardType == Wheel_RewardType::Cash || row.rewardType == Wheel_RewardType::Amazon;
    if (row.rewardType == Wheel_RewardType::TypeNum) {
      faults.Add(where + ": rewardType is TypeNum, the count of prize kinds, not a prize");
    }
    if (row.rewardNum < 1) faults.Add(where + ": rewardNum is " + Num(row.rewardNum) + "; a slot must show a prize");
    faults.NotNegative(where, "weight", row.weight);
    // Only weight that no cap can remove is added up. TypeNum is excluded because it is not a
    // prize, and a negative weight counts as 0.
    if (!capped && row.rewardType != Wheel_RewardType::TypeNum) uncappedWeight += std::max(row.weight, 0);
    if (capped && row.weight > 0 && row.maxCanGetValue <= 0) {
      faults.Add(where + ": maxCanGetValue is " + Num(row.maxCanGetValue) + ", so its weight is never drawn");
    }
    // Spin numbers start at 1, so 0 or less means "never forced".
    if (row.rewardThisWhereIndex >= 1) {
      // The map remembers the slot, and rows are visited in ascending order, so the lowest slot
      // keeps a contested spin: if slots 2 and 9 both name spin 5, slot 2 wins it and slot 9
      // triggers the message.
      const auto [it, fresh] = forced.emplace(row.rewardThisWhereIndex, i);
      if (!fresh) {
        faults.Add("WheelConfigs: spin " + Num(row.rewardThisWhereIndex) + " is forced for slots " +
                   Num(static_cast<double>(it->second)) + " and " + Num(static_cast<double>(i)) + "; only slot " +
                   Num(static_cast<double>(it->second)) + " wins it");
      }
    }
  }
  // Stricter than a test of the whole total: Cash at 50 and Amazon at 10 with every other slot at
  // 0 is reported, although a player below the caps could still draw.
  if (!rows.empty() && uncappedWeight <= 0) {
    faults.Add("WheelConfigs: only Cash and Amazon slots have weight; a player at their caps can draw no prize");
  }
}

}  // namespace

// Runs every check whatever the earlier ones found, and returns the messages in that order; an
// empty list means no expectation failed. The config is only read, and what to do about a fault is
// left to the caller. A new table needs its own check function and a call here.
std::vector<std::string> CheckTavrinConfig(const Tavrin_Config& config) {
  Faults faults;
  CheckDice(config, faults);
  CheckCashRange(config, faults);
  CheckExtraBonus(config, faults);
  CheckSpecialProps(config, faults);
  CheckJackpot(config, faults);
  CheckScratch(config, faults);
  CheckSlots(config, faults);
  CheckWheel(config, faults);
  return faults.Take();
}

}  // namespace tavrin
