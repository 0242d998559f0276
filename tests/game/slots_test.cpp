/*
 * Checks the slot machine in three layers: the draw that turns weights, caps and forced spins into
 * an outcome and an amount, the reel offsets that show the outcome, and the live panel that takes
 * the bet, spins, locks and offers the prize. The draw tests use tables from Rows and, like the
 * reel tests, start no game. The panel tests build on SlotsPanelTest, which stores the player's
 * gold and then enters the machine; derived fixtures change the gold or the package.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/platform/log.h"
#include "engine/time/random.h"
#include "engine/time/wall_clock.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/slots_saver.h"
#include "game/games/slots/game_panel_slots.h"
#include "game/panels/pop_panel_double.h"
#include "game/games/slots/slots_draw.h"
#include "game/services/localizations.h"
#include "side_game_fixture.h"

namespace tavrin {
namespace {

using Kind = Slots_RewardType;

// Every outcome with no weight and roomy caps; a case gives weights, caps and forced spins.
std::map<std::int32_t, SlotsConfig> Rows(std::map<Kind, int> weights) {
  // Each outcome gets a row, even at weight 0, because a table with a gap makes the draw log an
  // error and pay nothing.
  std::map<std::int32_t, SlotsConfig> rows;
  for (int k = 0; k < kSlotsRewardTypeCount; ++k) {
    SlotsConfig row;
    row.RewardType = static_cast<Kind>(k);
    row.Weight = weights.count(row.RewardType) ? weights[row.RewardType] : 0;
    row.MaxCanGetValue = 1000;
    rows[k] = row;
  }
  // The factors scale with the bet: at 1000, gold pays 500 to 3000. Cash is expected at a tenth of
  // bet times factor, so 1000 * 0.05 / 10 = 5 up to 50.
  rows[static_cast<int>(Kind::Gold)].RewardPercentRangeMin = 0.5f;
  rows[static_cast<int>(Kind::Gold)].RewardPercentRangeMax = 3.0f;
  rows[static_cast<int>(Kind::Diamond)].RewardPercentRangeMin = 0.1f;
  rows[static_cast<int>(Kind::Diamond)].RewardPercentRangeMax = 0.5f;
  rows[static_cast<int>(Kind::Cash)].RewardPercentRangeMin = 0.05f;
  rows[static_cast<int>(Kind::Cash)].RewardPercentRangeMax = 0.5f;
  return rows;
}

SlotsConfig& Row(std::map<std::int32_t, SlotsConfig>& rows, Kind kind) { return rows[static_cast<int>(kind)]; }

// A forced outcome goes ahead of caps and weights. When two rows force the same spin the kind
// decides, not the order in which the case names them.
TEST(SlotsDraw, PackageBForcesTheFirstListedOutcomeOfTheSpinWhateverWeightsAndCaps) {
  struct Case {
    const char* name;
    std::vector<Kind> forcedOnSpin1;
    bool packB;
    Kind expected;
  };
  for (const Case& c : {Case{"cash at its cap", {Kind::Cash}, true, Kind::Cash},
                        Case{"gold is looked at before cash", {Kind::Cash, Kind::Gold}, true, Kind::Gold},
                        Case{"a forced 777 pays nothing", {Kind::SSS}, true, Kind::Null},
                        Case{"a forced near miss", {Kind::SS_Other}, true, Kind::SS_Other},
                        Case{"package A draws by weight", {Kind::Cash}, false, Kind::Null}}) {
    SCOPED_TRACE(c.name);
    // The weight sits on Null alone, so a prize here can come only from the forced list.
    auto rows = Rows({{Kind::Null, 10}});
    // Spin 1 stands last in the list, so the lookup has to search past the 3.
    for (Kind kind : c.forcedOnSpin1) Row(rows, kind).RewardThisWhereIndex = {3, 1};
    // The cash held equals the cap of 1000 set by Rows, which would bar a drawn cash win but not a
    // forced one.
    const SlotsDrawState state{1, /*cash*/ 1000, 0, 0, 30, c.packB};
    int num = -1;
    EXPECT_EQ(DrawSlotsReward(rows, state, 1000, num), c.expected);
    if (c.expected == Kind::Cash) {
      EXPECT_GE(num, 5);
      EXPECT_LE(num, 50);
    }
    // The spin after it is not forced.
    EXPECT_EQ(DrawSlotsReward(rows, {2, 1000, 0, 0, 30, c.packB}, 1000, num), Kind::Null);
  }
}

// After a capped cash share the draw tries diamonds, the gift, a fruit, then nothing. Caps are
// compared with what the player holds before the win: 999 diamonds under a cap of 1000 still pay
// 200 or more.
TEST(SlotsDraw, ACappedShareFallsThroughToTheNextShareThatMayPay) {
  struct Case {
    const char* name;
    SlotsDrawState state;
    Kind expected;
  };
  // Every draw lands in the cash share; the gift's cap is above the cash cap.
  auto rows = Rows({{Kind::Cash, 50}});
  Row(rows, Kind::Cash).MaxCanGetValue = 100;
  // The gift is measured against the cash held: at 100 it may still pay, at 500 it may not.
  Row(rows, Kind::Gift).MaxCanGetValue = 500;
  for (const Case& c : {
           Case{"cash below its cap", {0, 99, 0, 0, 30, true}, Kind::Cash},
           Case{"cash capped: diamonds", {0, 100, 999, 0, 30, true}, Kind::Diamond},
           Case{"diamonds capped: the gift", {0, 100, 1000, 0, 30, true}, Kind::Gift},
           Case{"no extra reward left today: a fruit", {0, 100, 1000, 0, 0, true}, Kind::Cherry},
           Case{"gift capped: a fruit", {0, 500, 1000, 89, 30, true}, Kind::Cherry},
           Case{"fruits capped: nothing", {0, 500, 1000, 1000, 30, true}, Kind::Null},
           Case{"package A never pays fruit", {0, 500, 1000, 0, 30, false}, Kind::Null},
       }) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 20; ++i) {
      int num = -1;
      const Kind outcome = DrawSlotsReward(rows, c.state, 2000, num);
      ASSERT_EQ(outcome, c.expected);
      if (outcome == Kind::Null) {
        EXPECT_EQ(num, 0);
      }
      if (outcome == Kind::Gift || outcome == Kind::Cherry) {
        EXPECT_EQ(num, 1);
      }
      if (outcome == Kind::Diamond) {
        // The bet is 2000 here, so the diamond factors 0.1 and 0.5 give 200 and 1000.
        EXPECT_TRUE(num >= 200 && num <= 1000) << num;
      }
    }
  }
}

// One share holds the whole weight, so each draw lands in it and the result shows how that share
// is paid.
TEST(SlotsDraw, SharesPayTheirKindAndTheSevensShareIsANoWin) {
  struct Case {
    Kind share;
    Kind expected;
    int minNum, maxNum;
  };
  // A fixed seed keeps the number of distinct amounts the same from run to run.
  engine::Random::Seed(11);
  for (const Case& c : {Case{Kind::Gold, Kind::Gold, 500, 3000}, Case{Kind::Cash, Kind::Cash, 5, 50},
                        Case{Kind::SSS, Kind::Null, 0, 0}, Case{Kind::Null, Kind::Null, 0, 0},
                        Case{Kind::SS_Other, Kind::SS_Other, 0, 0}, Case{Kind::Watermalen, Kind::Watermalen, 1, 1}}) {
    SCOPED_TRACE(ToString(c.share));
    const auto rows = Rows({{c.share, 7}});
    std::set<int> amounts;
    for (int i = 0; i < 200; ++i) {
      int num = -1;
      ASSERT_EQ(DrawSlotsReward(rows, {9, 0, 0, 0, 30, true}, 1000, num), c.expected);
      ASSERT_GE(num, c.minNum);
      ASSERT_LE(num, c.maxNum);
      amounts.insert(num);
    }
    // Catches a factor stuck at a few values: in 200 draws gold needs more than 100 different
    // amounts, and cash more than (50 - 5) / 2 = 22.
    if (c.maxNum > c.minNum) {
      EXPECT_GT(amounts.size(), static_cast<std::size_t>(std::min(100, (c.maxNum - c.minNum) / 2))) << "the factor is drawn across its range";
    }
  }
}

TEST(SlotsDraw, ATableWithoutAnOutcomeIsLoggedAndTheSpinIsANoWin) {
  auto rows = Rows({{Kind::Gold, 10}});
  // The missing row carries no weight in the other tables either, yet its absence stops the draw
  // although gold holds all the weight.
  rows.erase(static_cast<int>(Kind::Orange));
  engine::LogCapture log;
  // Starts at -1 so that the 0 below proves the draw wrote it.
  int num = -1;
  EXPECT_EQ(DrawSlotsReward(rows, {1, 0, 0, 0, 30, true}, 1000, num), Kind::Null);
  EXPECT_EQ(num, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "Random Slots Reward Error : SlotsConfigs has no row for Orange.");
}

TEST(SlotsReels, WinsLineUpNearMissesShowTwoSevensAndNoWinIsNeverThreeOfAKind) {
  engine::Random::Seed(3);
  const float seven = GamePanelSlots::kSevenOffset;
  for (int i = 0; i < 300; ++i) {
    const auto near = GamePanelSlots::StopOffsets(Kind::SS_Other);
    ASSERT_EQ(near[0], seven);
    ASSERT_EQ(near[1], seven);
    ASSERT_NE(near[2], seven);
    const auto none = GamePanelSlots::StopOffsets(Kind::Null);
    // Two alike are allowed in a no-win; three would look like a prize.
    ASSERT_FALSE(none[0] == none[1] && none[1] == none[2]);
  }
  for (const auto& [kind, offset] : GamePanelSlots::dic_type_offsetY()) {
    if (kind == Kind::SSS) continue;  // the sevens' share is shown as a no-win
    // The three reels take the same table offset unchanged, so an exact comparison of floats
    // works.
    EXPECT_EQ(GamePanelSlots::StopOffsets(kind), (std::array<float, 3>{offset, offset, offset})) << ToString(kind);
  }
}

// Enters the machine with a chosen amount of gold. The amount is a member so that a derived
// fixture can set it in its constructor, before PreparePlayer stores it.
class SlotsPanelTest : public test_support::SideGameFixture {
 protected:
  void PreparePlayer() override {
    // The base goes first, so nothing it prepares can overwrite the gold.
    SideGameFixture::PreparePlayer();
    RewardSaver::Gold(gold);
  }
  void SetUp() override {
    SideGameFixture::SetUp();
    // A failed ASSERT in the base returns from the base's SetUp alone; without this check the
    // panel would be entered on a game that may not have started.
    if (HasFatalFailure()) return;
    slots = Enter<GamePanelSlots>(GamePanelType::SlotsPanel);
    ASSERT_NE(slots, nullptr);
  }
  // False if the reels still turn after 6 seconds, so a spin that hangs fails the test instead of
  // looping on.
  bool SpinEnds() { return RunUntil([this] { return !slots->IsSpining(); }, 6); }

  int gold = 100000;
  GamePanelSlots* slots = nullptr;
};

TEST_F(SlotsPanelTest, APaidSpinCostsTheBetAndCountsForTheLuckyDraw) {
  ASSERT_TRUE(TapControl(slots, "btn_Mutiple"));
  EXPECT_EQ(TextOf(slots, "text_Mutiple"), "x5");
  ASSERT_TRUE(TapControl(slots, "btn_Spin"));
  EXPECT_TRUE(slots->IsSpining());
  EXPECT_FALSE(manager->CanChangeGame());
  // One tap raised the multiple to x5, so the bet is 5 * 1000, and it is taken as the spin starts,
  // not when it ends.
  EXPECT_EQ(RewardSaver::Gold(), gold - 5000);
  EXPECT_EQ(SlotsSaver::SlotsTotalPlayTimes(), 1);
  EXPECT_EQ(LuckyDraw().slotsCount, 1);
  // While the reels turn, the spin and the bet take no tap and look it.
  EXPECT_FALSE(Interactable(slots, "btn_Spin"));
  EXPECT_FALSE(Interactable(slots, "btn_Mutiple"));
  ASSERT_TRUE(SpinEnds());
  EXPECT_TRUE(manager->CanChangeGame());
  EXPECT_TRUE(Interactable(slots, "btn_Spin"));
  EXPECT_TRUE(Interactable(slots, "btn_Mutiple"));
  EXPECT_EQ(LogCount("TrackEvent z1ul7f"), 1) << "one slots event a spin";
}

TEST_F(SlotsPanelTest, TheMultipleFallsBackWhenTheGoldNoLongerCoversIt) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(TapControl(slots, "btn_Mutiple"));
  EXPECT_EQ(TextOf(slots, "text_Mutiple"), "x20");
  // Leaves 15000, too little for x20 at 20000. The multiple drops to x1 even though x5 at 5000
  // would still fit.
  manager->Add_Save_Gold(-(gold - 15000));
  EXPECT_EQ(TextOf(slots, "text_Mutiple"), "x1") << "every gold change reaches the machine in front";
  EXPECT_EQ(slots->Bet(), 1000);
}

TEST_F(SlotsPanelTest, WinsArePresentedRoundedDownToTens) {
  for (const auto& [kind, shown] : {std::pair{Kind::Gold, PopDoublePanel_RewardType::Gold},
                                    std::pair{Kind::Diamond, PopDoublePanel_RewardType::Diamond}}) {
    SCOPED_TRACE(ToString(kind));
    const std::optional<PendingReward> reward = GamePanelSlots::Presentation(kind, 1234);
    ASSERT_TRUE(reward);
    manager->OfferReward(*reward);
    Seconds(0.5f);
    auto* pop = dynamic_cast<PopPanel_Double*>(TopPopup());
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->RewardNum(), 1230);
    EXPECT_EQ(TextOf(pop, "text_ReawrdNum"), "1230");
    // The next kind needs a clear stack, or TopPopup could return the pop-up of this one.
    ClearPopUps();
  }
  EXPECT_FALSE(GamePanelSlots::Presentation(Kind::SS_Other, 0)) << "a no-win presents nothing";
  EXPECT_FALSE(GamePanelSlots::Presentation(Kind::Null, 0));
}

TEST_F(SlotsPanelTest, TheFifthSpinLocksForAMinuteThatReentryCountsOnAndAnAdLifts) {
  // Four earlier spins are put in the save so that a single tap makes the fifth.
  SlotsSaver::SlotsTotalPlayTimes(4);
  ASSERT_TRUE(TapControl(slots, "btn_Spin"));
  ASSERT_TRUE(SpinEnds());
  EXPECT_TRUE(slots->IsLocked());
  EXPECT_TRUE(Shown(slots, "go_Lock"));
  EXPECT_TRUE(Shown(slots, "SpeedObj"));
  EXPECT_FALSE(Shown(slots, "SpinObj"));
  EXPECT_EQ(TextOf(slots, "text_Locktime"), Localizations::GetLockTimeText(1, 0));
  ClearPopUps();

  // Leaves the machine, lets the clock run on and comes back. The same panel object returns, so
  // the slots pointer stays valid.
  Enter<UIBase>(GamePanelType::DicePanel);
  session->JumpClock(20);
  ASSERT_EQ(Enter<GamePanelSlots>(GamePanelType::SlotsPanel), slots);
  // Measured from the saved stamp, because closing pop-ups and changing panels takes time on top
  // of the 20 seconds jumped.
  const int elapsed =
      static_cast<int>(engine::WallClock::CurrentNow().SecondsSince(SlotsSaver::SlotsLockDate()));
  EXPECT_GE(elapsed, 20);
  EXPECT_TRUE(slots->IsLocked());
  const int left = 60 - elapsed;
  // The countdown restarted on entry and has run the entry's fade since.
  const std::string text = TextOf(slots, "text_Locktime");
  // One second of slack for a tick not yet made: with 22 seconds gone the text may read 38 or 39.
  EXPECT_TRUE(text == Localizations::GetLockTimeText(0, left) || text == Localizations::GetLockTimeText(0, left + 1))
      << text;

  const int goldBefore = RewardSaver::Gold();
  ASSERT_TRUE(TapControl(slots, "btn_Spin"));  // ads are off: the unlock is granted at once
  EXPECT_FALSE(slots->IsLocked());
  EXPECT_FALSE(Shown(slots, "go_Lock"));
  EXPECT_TRUE(Shown(slots, "SpinObj"));
  EXPECT_EQ(RewardSaver::Gold(), goldBefore) << "the unlock tap spins nothing";
  EXPECT_EQ(SlotsSaver::SlotsTotalPlayTimes(), 5);
}

TEST_F(SlotsPanelTest, ALockStampedAheadOfTheClockLastsAMinuteAtMost) {
  // A clock put back a day: the lock must not start over every minute until the clock catches up.
  SlotsSaver::SlotsTotalPlayTimes(5);
  SlotsSaver::SlotsLockPlayTimeIndex(5);
  // Counting from this stamp alone would leave 60 + 86400 seconds to wait.
  SlotsSaver::SlotsLockDate(engine::WallClock::CurrentNow().AddSeconds(86400));
  Enter<UIBase>(GamePanelType::DicePanel);
  ASSERT_EQ(Enter<GamePanelSlots>(GamePanelType::SlotsPanel), slots);
  EXPECT_TRUE(slots->IsLocked());
  // One second past the minute, so that the last tick has run.
  Seconds(61);
  EXPECT_FALSE(slots->IsLocked());
  EXPECT_FALSE(Shown(slots, "go_Lock"));
}

class SlotsPanelPackageATest : public SlotsPanelTest {
 protected:
  bool PackB() const override { return false; }
};

// Fruit is won only in package B, so package A shows no counter of it until the player is moved over.
TEST_F(SlotsPanelPackageATest, TheFruitCounterShowsOnlyInPackageB) {
  EXPECT_FALSE(Shown(slots, "FruitCounter"));
  // The switch comes with the machine already in front, so the counter must appear without a new
  // entry.
  manager->Set_Save_isPackB();
  EXPECT_TRUE(Shown(slots, "FruitCounter"));
}

class SlotsPanelPoorTest : public SlotsPanelTest {
 protected:
  // One short of the smallest bet of 1000, so no multiple can be paid with gold.
  SlotsPanelPoorTest() { gold = 999; }
};

TEST_F(SlotsPanelPoorTest, Below1000GoldTheSpinIsAFreeAdSpinAtTheSmallestBet) {
  EXPECT_TRUE(slots->NeedAd());
  EXPECT_TRUE(Shown(slots, "go_AdIcon"));
  EXPECT_TRUE(Shown(slots, "SpeedObj"));
  ASSERT_TRUE(TapControl(slots, "btn_Spin"));
  EXPECT_TRUE(slots->IsSpining());
  // The bet stands at 1000 although no gold is taken, and the spin still counts toward the total.
  EXPECT_EQ(slots->Bet(), 1000);
  EXPECT_EQ(RewardSaver::Gold(), 999);
  EXPECT_EQ(SlotsSaver::SlotsTotalPlayTimes(), 1);
  EXPECT_EQ(LuckyDraw().slotsCount, 0) << "an ad spin is not paid with gold";
  ASSERT_TRUE(SpinEnds());
  EXPECT_TRUE(manager->CanChangeGame());
}

}  // namespace
}  // namespace tavrin
