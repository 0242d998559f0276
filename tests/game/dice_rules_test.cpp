/*
 * Checks the rules of the dice board: picking a cash range, indexing the configs by type, dealing
 * the track and drawing where a roll lands. Small helpers build config rows and hand-made layouts,
 * so that each test controls which kinds lie ahead. The random tests set a seed first and then
 * judge many draws by the set of results or by their share, not by an exact sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "game/games/dice/dice_rules.h"

namespace tavrin {
namespace {

// The cap is left at 0 for kinds without a limit. Gold, slots and empty steps are still drawn with
// it, so a zero there does not shut them out as it does for cash.
DiceConfig Row(Dice_StepType type, int min, int max, int weight, int cap = 0) {
  return {type, min, max, weight, cap};
}

// The default caps are far above the totals used in the tests, so cash and amazon are limited only
// where a test passes its own cap.
DiceConfigMap Configs(int cashCap = 1000000, int amazonCap = 1000000) {
  return MapDiceConfigs({Row(Dice_StepType::Cash, 5, 6, 10, cashCap), Row(Dice_StepType::Gold, 5, 6, 10),
                         Row(Dice_StepType::Slots, 2, 3, 30), Row(Dice_StepType::Scratch, 2, 3, 10),
                         Row(Dice_StepType::Amazon, 3, 4, 10, amazonCap), Row(Dice_StepType::Empty, 0, 0, 10)});
}

DiceLayout Layout(std::initializer_list<std::pair<int, Dice_StepType>> steps) {
  DiceLayout layout;
  layout.fill(static_cast<int>(Dice_StepType::Empty));
  for (auto [step, type] : steps) layout[static_cast<std::size_t>(step)] = static_cast<int>(type);
  return layout;
}

TEST(DiceRulesTest, CashRangeIndexComparesFromTheSecondThreshold) {
  const std::vector<int> ranges{0, 100, 500};
  // A threshold has to be exceeded, not just reached: 100 stays in range 0 and 101 enters range 1.
  // The first threshold is not compared at all, which is why -5 and the lone {7} with 3 still give
  // 0. An empty list gives -1.
  const std::pair<int, int> cases[] = {{0, 0}, {100, 0}, {101, 1}, {500, 1}, {501, 2}, {-5, 0}};
  for (auto [cash, index] : cases) EXPECT_EQ(CashRangeIndex(ranges, cash), index) << cash;
  EXPECT_EQ(CashRangeIndex({7}, 3), 0);
  EXPECT_EQ(CashRangeIndex({}, 3), -1);
}

TEST(DiceRulesTest, RepeatedConfigTypeIsLoggedAndTheFirstWins) {
  engine::LogCapture log;
  const DiceConfigMap map = MapDiceConfigs({Row(Dice_StepType::Gold, 1, 2, 7), Row(Dice_StepType::Gold, 3, 4, 9)});
  EXPECT_EQ(map.at(static_cast<int>(Dice_StepType::Gold)).Weight, 7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Get Tavrin_DiceConfigs Error : config repeat diceStepType."));
}

TEST(DiceRulesTest, DealKeepsTheStartEmptyAndHonoursCountsAndPackage) {
  engine::Random::Seed(3);
  for (bool packB : {false, true}) {
    const DiceLayout layout = DealDiceLayout(Configs(), packB);
    EXPECT_EQ(layout[0], static_cast<int>(Dice_StepType::Empty));
    // The array is indexed by the numeric step type, so a new type with a value of 6 or more needs
    // a larger array.
    int counts[6] = {};
    for (int type : layout) ++counts[type];
    // The upper bound of a row is exclusive: cash with 5 and 6 gives exactly 5 steps, and amazon
    // with 3 and 4 gives 3, but only for package B.
    EXPECT_EQ(counts[static_cast<int>(Dice_StepType::Cash)], 5);
    EXPECT_EQ(counts[static_cast<int>(Dice_StepType::Gold)], 5);
    EXPECT_EQ(counts[static_cast<int>(Dice_StepType::Slots)], 2);
    EXPECT_EQ(counts[static_cast<int>(Dice_StepType::Amazon)], packB ? 3 : 0);
  }
}

TEST(DiceRulesTest, WindowReachesFiveStepsAndWrapsToTheStartSquare) {
  // Only empty steps ahead: every step of the window is a candidate, each equally likely.
  const DiceLayout layout = Layout({});
  engine::Random::Seed(5);
  for (auto [current, expected] : std::vector<std::pair<int, std::set<int>>>{
           {19, {20, 21, 22, 23, 24}}, {20, {0, 21, 22, 23, 24}}, {24, {0}}, {25, {0}}}) {
    std::set<int> landed;
    // With at most five equally likely targets, 400 draws make a missed one practically
    // impossible, so the whole set can be compared.
    for (int i = 0; i < 400; ++i) {
      const LandingDraw draw = DrawLanding(layout, Configs(), {current, 0, 0});
      // The start square lies at the full track length, so a move of exactly the remaining
      // distance counts as step 0.
      landed.insert(draw.steps == kDiceTrackLength - current ? 0 : current + draw.steps);
    }
    EXPECT_EQ(landed, expected) << "from step " << current;
  }
  // Landing on the start square from step 20 moves six steps.
  const DiceLayout onlyStart = Layout({{21, Dice_StepType::Cash}, {22, Dice_StepType::Cash}, {23, Dice_StepType::Cash},
                                       {24, Dice_StepType::Cash}});
  // A cap of 0 is already met by a cash total of 0, which removes steps 21 to 24 and leaves only
  // the start square.
  EXPECT_EQ(DrawLanding(onlyStart, Configs(/*cashCap=*/0), {20, 0, 0}).steps, 6);
}

TEST(DiceRulesTest, AKindWeighsOnceHoweverManyOfItsStepsAreAhead) {
  const DiceLayout layout = Layout({{1, Dice_StepType::Gold}, {2, Dice_StepType::Gold}, {3, Dice_StepType::Gold},
                                    {4, Dice_StepType::Slots}, {5, Dice_StepType::Gold}});
  engine::Random::Seed(11);
  int slots = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) slots += DrawLanding(layout, Configs(), {0, 0, 0}).type == Dice_StepType::Slots;
  // Slots weigh 30 and gold 10, so slots win 30 / 40 = 0.75. If each of the four gold steps
  // counted, the share would fall to 30 / 70, about 0.43.
  EXPECT_NEAR(static_cast<double>(slots) / draws, 0.75, 0.02);
}

TEST(DiceRulesTest, CappedKindsAreNoCandidatesAndNoCandidateIsAnError) {
  const DiceLayout cashOnly = Layout({{1, Dice_StepType::Cash}, {2, Dice_StepType::Cash}, {3, Dice_StepType::Amazon},
                                      {4, Dice_StepType::Cash}, {5, Dice_StepType::Cash}});
  engine::Random::Seed(2);
  for (int i = 0; i < 200; ++i) {
    // At 499 of 500 cash is still open, while amazon has reached its cap of 10 and must not be
    // drawn, though it lies in the window.
    EXPECT_EQ(DrawLanding(cashOnly, Configs(500, 10), {0, 499, 10}).type, Dice_StepType::Cash);
  }
  engine::LogCapture log;
  // One more unit of cash closes the last kind. The draw then reports zero steps and an empty type
  // and logs an error, so callers have to expect a roll that does not move.
  const LandingDraw none = DrawLanding(cashOnly, Configs(500, 10), {0, 500, 10});
  EXPECT_EQ(none.steps, 0);
  EXPECT_EQ(none.type, Dice_StepType::Empty);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Random DiceStep Error : step is zero."));
}

}  // namespace
}  // namespace tavrin
