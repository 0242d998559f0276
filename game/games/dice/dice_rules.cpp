/*
 * Holds the dice board's rules: it indexes the configuration, deals the track and draws where a
 * roll lands. MapDiceConfigs builds the map that both DealDiceLayout and DrawLanding look kinds up
 * in. The dealt layout is later the input of DrawLanding, together with the player's step and
 * balances. Nothing is kept between calls except the state of the engine's random source.
 */
#include "game/games/dice/dice_rules.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "engine/time/random.h"

namespace tavrin {

DiceConfigMap MapDiceConfigs(const std::vector<DiceConfig>& configs) {
  DiceConfigMap map;
  for (const DiceConfig& config : configs) {
    if (!map.emplace(static_cast<std::int32_t>(config.stepType), config).second) {
      engine::Log::Error("Get Tavrin_DiceConfigs Error : config repeat diceStepType.");
    }
  }
  return map;
}

// With thresholds {0, 100, 500}, a balance of 100 gives 0, 101 gives 1 and 501 gives 2. The first
// threshold is never compared. An empty list gives -1, so callers must check the index.
int CashRangeIndex(const std::vector<std::int32_t>& cashRange, std::int32_t cash) {
  const int count = static_cast<int>(cashRange.size());
  for (int k = 1; k < count; ++k) {
    if (cash <= cashRange[static_cast<std::size_t>(k)]) return k - 1;
  }
  return count - 1;
}

namespace {

const DiceConfig* Find(const DiceConfigMap& configs, Dice_StepType type) {
  auto it = configs.find(static_cast<std::int32_t>(type));
  return it == configs.end() ? nullptr : &it->second;
}

}  // namespace

DiceLayout DealDiceLayout(const DiceConfigMap& configs, bool packB) {
  DiceLayout layout;
  layout.fill(static_cast<std::int32_t>(Dice_StepType::Empty));
  constexpr Dice_StepType kDealOrder[] = {Dice_StepType::Gold, Dice_StepType::Cash, Dice_StepType::Slots,
                                          Dice_StepType::Scratch, Dice_StepType::Amazon};
  int counts[5] = {};
  for (int i = 0; i < 5; ++i) {
    const DiceConfig* config = Find(configs, kDealOrder[i]);
    if (!config) {
      engine::Log::Error(std::string("Random DiceStepRewards Error : no dice config for ") + ToString(kDealOrder[i]) +
                         ".");
      return layout;
    }
    counts[i] = engine::Random::Range(config->MinRandomNum, config->MaxRandomNum);
  }
  // The count is drawn first and then dropped, and this kind is dealt last, so one seed places the
  // other four kinds alike in both packages.
  if (!packB) counts[4] = 0;
  std::vector<int> candidates(kDiceTrackLength);
  for (int i = 0; i < kDiceTrackLength; ++i) candidates[static_cast<std::size_t>(i)] = i;
  for (int i = 0; i < 5; ++i) {
    for (int n = 0; n < counts[i]; ++n) {
      // Position 0 stays first in the list and index 0 is never drawn: the start square stays empty.
      if (candidates.size() < 2) break;
      const int k = engine::Random::Range(1, static_cast<int>(candidates.size()));
      layout[static_cast<std::size_t>(candidates[static_cast<std::size_t>(k)])] =
          static_cast<std::int32_t>(kDealOrder[i]);
      candidates.erase(candidates.begin() + k);
    }
  }
  return layout;
}

LandingDraw DrawLanding(const DiceLayout& layout, const DiceConfigMap& configs, const LandingContext& context) {
  constexpr int kLast = kDiceTrackLength - 1;
  const int current = context.currentStep;
  std::vector<int> window;
  // From step 20 on, the start square joins the window and the steps ahead end at 24. From step 22
  // the window is 0, 23 and 24, which means moves of 4, 1 and 2.
  if (current + 6 > kLast) {
    window.push_back(0);
    for (int step = current + 1; step <= kLast - 1; ++step) window.push_back(step);
  } else {
    for (int step = current + 1; step <= current + 5; ++step) window.push_back(step);
  }

  // Steps of one kind share a single weight, so two gold steps ahead are no likelier than one.
  // With Gold at weight 30 and Empty at 50, Gold covers 0..29 and Empty 30..79.
  struct Group {
    Dice_StepType type;
    int start, end;
    std::vector<int> steps;
  };
  std::vector<Group> groups;
  int total = 0;
  for (int step : window) {
    const auto type = step == 0 ? Dice_StepType::Empty : static_cast<Dice_StepType>(layout[static_cast<std::size_t>(step)]);
    const DiceConfig* config = Find(configs, type);
    if (!config) continue;
    // A kind whose balance has reached its cap leaves the draw, so its steps cannot be landed on.
    if (type == Dice_StepType::Cash && context.cash >= config->MaxCanGetValue) continue;
    if (type == Dice_StepType::Amazon && context.amazon >= config->MaxCanGetValue) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.type == type; });
    if (group == groups.end()) {
      groups.push_back({type, total, total + config->Weight, {}});
      total += config->Weight;
      group = groups.end() - 1;
    }
    group->steps.push_back(step);
  }

  const int r = engine::Random::Range(0, total);
  for (const Group& group : groups) {
    if (r < group.start || r >= group.end || group.steps.empty()) continue;
    const int landing = group.steps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(group.steps.size())))];
    return {landing == 0 ? kDiceTrackLength - current : landing - current, group.type};
  }
  // Reached when no kind qualified or the weights add up to zero. The caller gets a move of 0
  // steps.
  engine::Log::Error("Random DiceStep Error : step is zero.");
  return {0, Dice_StepType::Empty};
}

}  // namespace tavrin
