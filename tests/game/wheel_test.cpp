/*
 * Checks the wheel at two levels. The draw, the layout and the amount text are called as plain
 * functions on hand-made slot rows; the draw returns the winning index and fills a list with the
 * range each slot was given. The panel tests run the game itself: they enter the wheel, tap its
 * button, let frames pass and read labels, stored counters and open pop-ups. Two derived fixtures
 * change the conditions by overriding a virtual method, one to switch ads on and one to supply a
 * tuning file from which nothing can be drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/resources.h"
#include "engine/time/random.h"
#include "engine/time/wall_clock.h"
#include "game/core/savers/wheel_saver.h"
#include "game/games/wheel/game_panel_wheel.h"
#include "game/games/wheel/wheel_draw.h"
#include "game/services/localizations.h"
#include "side_game_fixture.h"
#include "support/scratch_path.h"

namespace tavrin {
namespace {

using Kind = Wheel_RewardType;

// `forcedOn` is the number of the spin that wins the slot outright, with 0 for none. `cap` matters
// for cash and gift cards: a cash slot with cap 0 never joins the weighted draw, while gold with
// cap 0 does.
WheelConfig Slot(Kind kind, int num, int weight, int forcedOn = 0, int cap = 0) { return {kind, num, weight, forcedOn, cap}; }

// Twelve gold slots of weight 1; cases replace the ones they are about.
std::vector<WheelConfig> Ring() { return std::vector<WheelConfig>(12, Slot(Kind::Gold, 100, 1)); }

// The first state value is the number of spins already played, so 0 means this is spin 1 and
// matches the slot's forcedOn of 1. Weight 0 and cap 0 would otherwise keep the slot from winning,
// as the 50 later draws show.
TEST(WheelDraw, ASlotForcedOnTheFirstSpinWinsItWhateverItsWeightOrCap) {
  auto rows = Ring();
  rows[5] = Slot(Kind::Cash, 50, 0, 1, 0);
  std::vector<TavrinManager::Wheel_RandomInfo> info;
  EXPECT_EQ(DrawWheelSlot(rows, {0, 90000, 0, 0}, info), 5);
  engine::Random::Seed(2);
  for (int i = 0; i < 50; ++i) ASSERT_NE(DrawWheelSlot(rows, {1, 90000, 0, 0}, info), 5) << "only the first spin";
}

TEST(WheelDraw, ACappedCashOrGiftCardSlotLeavesTheDrawAndItsShareGoesToNoOne) {
  struct Case {
    const char* name;
    WheelDrawState state;
    bool cashTakesPart, cardTakesPart;
  };
  // The state holds the spins played, the cash so far, the gift cards so far and the extra rewards
  // left today. A cap is reached at equality: cash of 999 under a cap of 1000 takes part, 1000
  // does not. With no extra reward left cash drops out even at 0, while gift cards stay.
  auto rows = Ring();
  rows[1] = Slot(Kind::Cash, 50, 10, 0, 1000);
  rows[4] = Slot(Kind::Amazon, 1, 10, 0, 5);
  for (const Case& c : {Case{"both below their caps", {3, 999, 4, 1}, true, true},
                        Case{"cash at its cap", {3, 1000, 4, 1}, false, true},
                        Case{"no extra reward left today", {3, 0, 4, 0}, false, true},
                        Case{"gift cards at their cap", {3, 0, 5, 1}, true, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<TavrinManager::Wheel_RandomInfo> info;
    DrawWheelSlot(rows, c.state, info);
    ASSERT_EQ(info.size(), 12u);
    EXPECT_EQ(info[1].hasThis, c.cashTakesPart);
    EXPECT_EQ(info[4].hasThis, c.cardTakesPart);
    // Ten gold slots of weight 1 give 10, and each special slot still in the draw adds its 10, so
    // the total is 30 with both and 20 with one.
    const int total = 10 + (c.cashTakesPart ? 10 : 0) + (c.cardTakesPart ? 10 : 0);
    EXPECT_EQ(info[11].endIndex, total) << "the ranges close up over a slot that left";
    // A slot wrongly left in would hold about a third of the total and almost surely win within
    // 200 draws.
    for (int i = 0; i < 200; ++i) {
      const int won = DrawWheelSlot(rows, c.state, info);
      if (!c.cashTakesPart) {
        ASSERT_NE(won, 1);
      }
      if (!c.cardTakesPart) {
        ASSERT_NE(won, 4);
      }
    }
  }
}

// Weights 3, 0 and 5 give the ranges 0..3, 3..3 and 3..8, and the drawn number runs from 0 to 7. A
// 3 lies in all three ranges and goes to the first, so slot 0 wins on four numbers and slot 2 on
// the other four. The odds are therefore even, not 3 to 5 as the weights suggest.
TEST(WheelDraw, RangesIncludeBothEndsSoABoundaryBelongsToTheEarlierSlot) {
  std::vector<WheelConfig> rows = {Slot(Kind::Gold, 1, 3), Slot(Kind::Gold, 2, 0), Slot(Kind::Gold, 3, 5)};
  std::vector<TavrinManager::Wheel_RandomInfo> info;
  engine::Random::Seed(5);
  std::map<int, int> wins;
  for (int i = 0; i < 8000; ++i) ++wins[DrawWheelSlot(rows, {7, 0, 0, 0}, info)];
  EXPECT_EQ(info[0].startIndex, 0);
  EXPECT_EQ(info[0].endIndex, 3);
  EXPECT_EQ(info[1].startIndex, 3);
  EXPECT_EQ(info[1].endIndex, 3);
  EXPECT_EQ(info[2].startIndex, 3);
  EXPECT_EQ(info[2].endIndex, 8);
  EXPECT_EQ(wins.count(1), 0u) << "an empty range on a boundary never wins";
  EXPECT_NEAR(wins[0] / 8000.0, 0.5, 0.03) << "r in 0..3";
  EXPECT_NEAR(wins[2] / 8000.0, 0.5, 0.03) << "r in 4..7";
}

TEST(WheelDraw, NoSlotInTheDrawIsLoggedAndGivesMinusOne) {
  // Cash so far is 0 and the cap is 0, so every slot counts as capped. An empty list ends the same
  // way, with -1 and one logged line.
  std::vector<WheelConfig> rows(12, Slot(Kind::Cash, 50, 10, 0, 0));
  std::vector<TavrinManager::Wheel_RandomInfo> info;
  engine::LogCapture log;
  EXPECT_EQ(DrawWheelSlot(rows, {0, 0, 0, 30}, info), -1);
  EXPECT_EQ(DrawWheelSlot({}, {0, 0, 0, 30}, info), -1);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Random Wheel Reward Error : no reward random.");
}

// The flag is false for package A. The Amazon slot turns into 500 gold whatever its own number,
// here 2, while Gift is a different kind and keeps its 1.
TEST(WheelDraw, PackageAShowsEveryGiftCardSlotAsFiveHundredGold) {
  const std::vector<WheelConfig> rows = {Slot(Kind::Amazon, 2, 1), Slot(Kind::Cash, 50, 1), Slot(Kind::Gift, 1, 1)};
  std::vector<int> numsA, numsB;
  EXPECT_EQ(WheelLayout(rows, false, numsA), (std::vector<Kind>{Kind::Gold, Kind::Cash, Kind::Gift}));
  EXPECT_EQ(numsA, (std::vector<int>{500, 50, 1}));
  EXPECT_EQ(WheelLayout(rows, true, numsB), (std::vector<Kind>{Kind::Amazon, Kind::Cash, Kind::Gift}));
  EXPECT_EQ(numsB, (std::vector<int>{2, 50, 1}));
}

// The separator starts at exactly 1000 and ends after 999999; a million is printed without any.
TEST(WheelDraw, AmountsBetweenAThousandAndAMillionGetAThousandsSeparator) {
  for (const auto& [num, text] : std::map<int, std::string>{
           {0, "0"}, {999, "999"}, {1000, "1,000"}, {5000, "5,000"}, {999999, "999,999"}, {1000000, "1000000"}}) {
    EXPECT_EQ(GetShowNumString(num), text) << num;
  }
}

class WheelPanelTest : public test_support::SideGameFixture {
 protected:
  void SetUp() override {
    SideGameFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that method, so without this check the
    // code would go on to enter the wheel in a game that never started.
    if (HasFatalFailure()) return;
    wheel = Enter<GamePanelWheel>(GamePanelType::WheelPanel);
    ASSERT_NE(wheel, nullptr);
  }
  // A spin lasts until its prize is handed over, not just until the highlight stops: while an
  // interstitial is open IsRotating stays true.
  bool SpinEnds() { return RunUntil([this] { return !wheel->IsRotating(); }, 8); }

  GamePanelWheel* wheel = nullptr;
};

TEST_F(WheelPanelTest, SlotLabelsShowTheAmountsAsThePlayerReadsThem) {
  // The shipped ring: 1000 gold, 0.50 cash, 2 scratch tickets, ... 5000 gold in slot 9.
  EXPECT_EQ(Label("Text0"), "x1,000");
  EXPECT_EQ(Label("Text1"), "x0.50");
  EXPECT_EQ(Label("Text2"), "x2");
  EXPECT_EQ(Label("Text9"), "x5,000");
  EXPECT_EQ(Find("Icon0")->LocalScale().x, 1.4f) << "gold icons are shown larger";
  EXPECT_EQ(Find("Icon1")->LocalScale().x, 1.0f);
  EXPECT_EQ(Label("text_wheelticket"), "15");
}

// Tickets, play count and luck task change with the tap itself, before the highlight has run.
// Leaving for another game is barred until the blink is over.
TEST_F(WheelPanelTest, ASpinSpendsATicketRunsTheHighlightAndPresentsTheForcedFirstPrize) {
  ASSERT_TRUE(Tap("btn_Speedup"));
  EXPECT_TRUE(wheel->IsRotating());
  EXPECT_EQ(wheel->RewardIndex(), 7) << "the shipped ring forces its cash slot on the first spin";
  EXPECT_EQ(WheelSaver::WheelTickets(), 14);
  EXPECT_EQ(WheelSaver::WheelTotalPlayTimes(), 1);
  EXPECT_EQ(Label("text_wheelticket"), "14");
  EXPECT_EQ(LuckyDraw().wheelCount, 1);
  EXPECT_FALSE(manager->CanChangeGame());
  EXPECT_FALSE(ButtonLive("btn_Speedup"));
  // Two turns and seven slots take 2.6 s, the blink 1.2 s more.
  Seconds(2.5f);
  // The highlight stops at 2.6 s and the blink lasts until 3.8 s, so 2.5 s is just before slot 7
  // lights up and 3.0 s falls inside the blink.
  EXPECT_FALSE(NodeShown("Select7"));
  Seconds(0.5f);
  EXPECT_TRUE(NodeShown("Select7"));
  EXPECT_FALSE(manager->CanChangeGame());
  ASSERT_TRUE(RunUntil([this] { return manager->CanChangeGame(); }, 2));
  EXPECT_TRUE(ButtonLive("btn_Speedup"));
  EXPECT_FALSE(NodeShown("Select7"));
  ASSERT_TRUE(SpinEnds());
  Seconds(0.5f);
  EXPECT_TRUE(IsOpen(PopPanelType::CashoutPanel)) << "an odd spin presents its prize at once";
  EXPECT_EQ(LogCount("TrackEvent w8ea3n"), 1);
}

TEST_F(WheelPanelTest, TheThirdSpinLocksTheWheelUntilAnAd) {
  // Two spins are stored as already played, so the one tap below is the third.
  WheelSaver::WheelTotalPlayTimes(2);
  ASSERT_TRUE(Tap("btn_Speedup"));
  ASSERT_TRUE(SpinEnds());
  EXPECT_TRUE(wheel->IsAdLock());
  EXPECT_TRUE(NodeShown("go_lock"));
  EXPECT_TRUE(NodeShown("img_speed"));
  EXPECT_FALSE(NodeShown("img_spin"));
  // The prize of the third spin lies over the wheel and would keep the next tap from reaching the
  // button.
  ClearPopUps();
  ASSERT_TRUE(Tap("btn_Speedup"));  // ads are off: the unlock is granted at once
  EXPECT_FALSE(wheel->IsAdLock());
  EXPECT_FALSE(NodeShown("go_lock"));
  EXPECT_TRUE(NodeShown("img_spin"));
  EXPECT_EQ(WheelSaver::WheelTickets(), 14) << "the unlock tap spends nothing";
  EXPECT_EQ(LuckyDraw().wheelCount, 1);
}

TEST_F(WheelPanelTest, ALockStampedAheadOfTheClockLastsAMinuteAtMost) {
  // A clock put back a day: the lock must not start over every minute until the clock catches up.
  WheelSaver::WheelTotalPlayTimes(3);
  WheelSaver::WheelLockTimeIndex(3);
  WheelSaver::WheelLastLockDate(engine::WallClock::CurrentNow().AddSeconds(86400));
  // Leaving and coming back makes the open panel take up the lock values just stored. The next
  // line also checks that the same panel object is used again.
  Enter<UIBase>(GamePanelType::DicePanel);
  ASSERT_EQ(Enter<GamePanelWheel>(GamePanelType::WheelPanel), wheel);
  EXPECT_TRUE(wheel->IsAdLock());
  Seconds(61);
  EXPECT_FALSE(wheel->IsAdLock());
  EXPECT_FALSE(NodeShown("go_lock"));
}

TEST_F(WheelPanelTest, ATapWithoutTicketsShowsTheTipAndStillCountsForTheLuckyDraw) {
  WheelSaver::WheelTickets(0);
  // The ticket count was written straight to the store, so the panel has to be told to look at it
  // again.
  wheel->CheckLock();
  EXPECT_TRUE(NodeShown("go_lock"));
  // The lock counts to the next full hour (3599 seconds at the hour).
  const engine::DateTime now = engine::WallClock::CurrentNow();
  // At half past the hour this is 3599 - 30 * 60 - 0 = 1799, shown as 29 minutes and 59 seconds.
  const int left = 3599 - now.Minute() * 60 - now.Second();
  EXPECT_EQ(Label("text_locktime"), Localizations::GetLockTimeText(left / 60, left % 60));
  ASSERT_TRUE(Tap("btn_Speedup"));
  Seconds(0.3f);
  ASSERT_TRUE(IsOpen(PopPanelType::Tips));
  EXPECT_EQ(TextOf(TopPopup(), "text_content"), Localizations::GetTXT("NoTicketTips"));
  EXPECT_FALSE(wheel->IsRotating());
  EXPECT_EQ(LuckyDraw().wheelCount, 1) << "the wheel task and reminder count taps, not spins";
  EXPECT_EQ(WheelSaver::WheelTotalPlayTimes(), 0);
  Seconds(1.5f);
  EXPECT_FALSE(IsOpen(PopPanelType::Tips));

  manager->Add_Save_WheelTickets(2);
  // Adding tickets changes the stored count; the panel drops its lock when this refresh runs.
  wheel->UpdateWheelTicketShow();  // as when the flown tickets land
  EXPECT_FALSE(NodeShown("go_lock")) << "tickets free the wheel at once";
}

class WheelPanelAdsTest : public WheelPanelTest {
 protected:
  bool AdsOn() const override { return true; }
};

// The wait of 66 seconds gets past the opening pause, so spin 1 shows no ad because it is odd and
// not because it is too early.
TEST_F(WheelPanelAdsTest, EvenSpinsAskForAnInterstitialBeforeThePrize) {
  ads->interstitialReady = true;
  Seconds(66);  // no interstitial in the first 65 seconds of a run
  ASSERT_TRUE(Tap("btn_Speedup"));
  ASSERT_TRUE(SpinEnds());
  EXPECT_EQ(ads->interstitialShows, 0) << "spin 1";
  ClearPopUps();
  ASSERT_TRUE(Tap("btn_Speedup"));
  ASSERT_TRUE(RunUntil([this] { return ads->interstitialShows == 1; }, 8));
  Seconds(0.5f);
  EXPECT_TRUE(wheel->IsRotating()) << "the prize waits for the interstitial";
  EXPECT_TRUE(UIManager::Instance->PopStack().empty());
  // The callback finishes the spin directly: IsRotating is already false before another frame
  // runs.
  ads->FireInterstitialHidden();
  EXPECT_FALSE(wheel->IsRotating());
  Seconds(0.5f);
  EXPECT_FALSE(UIManager::Instance->PopStack().empty()) << "spin 2's prize follows the ad";
}

// The shipped assets with a tuning file whose wheel can draw nothing: every slot is cash with a cap
// of 0.
class WheelPanelNoDrawTest : public WheelPanelTest {
 protected:
  // Built in the constructor because the folder must be complete before SetUp starts the game on
  // AssetsDir(). ConfigAssets is made as a real folder, so that one file inside it can differ
  // while everything else is linked.
  WheelPanelNoDrawTest() : assets(test_support::TestScratchPath("tavrin-wheel-assets")) {
    const std::filesystem::path shipped = TAVRIN_ASSETS_DIR;
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "ConfigAssets");
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      if (entry.path().filename() != "ConfigAssets") {
        std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "ConfigAssets")) {
      // Linking this file too would make the stream below write through the link into the shipped
      // tuning.
      if (entry.path().filename() != "Tavrin_Config.json") {
        std::filesystem::create_symlink(entry.path(), assets / "ConfigAssets" / entry.path().filename());
      }
    }
    nlohmann::json config = nlohmann::json::parse(*engine::ReadFileText(shipped / "ConfigAssets/Tavrin_Config.json"));
    for (auto& row : config["WheelConfigs"]) {
      row["rewardType"] = static_cast<int>(Kind::Cash);
      row["maxCanGetValue"] = 0;
      // The forced spin must go as well, because a forced slot wins in spite of its cap.
      row["rewardThisWhereIndex"] = 0;
    }
    std::ofstream(assets / "ConfigAssets/Tavrin_Config.json") << config.dump();
  }
  // The destructor runs after TearDown, so the folder outlasts the game that reads from it.
  // Removing it deletes the links and leaves the shipped files in place.
  ~WheelPanelNoDrawTest() override { std::filesystem::remove_all(assets); }
  std::filesystem::path AssetsDir() const override { return assets; }

  std::filesystem::path assets;
};

// The second tap shows that a failed draw leaves no lock or running state behind. Tickets and
// spins stay at 15 and 0, while the log lines and the task count grow with each tap.
TEST_F(WheelPanelNoDrawTest, ASpinThatCannotBeDrawnSpendsNothingAndLeavesTheWheelIdle) {
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    ASSERT_TRUE(Tap("btn_Speedup")) << "the wheel stays tappable";
    EXPECT_EQ(LogCount("Random Wheel Reward Error : no reward random."), tap + 1);
    EXPECT_FALSE(wheel->IsRotating());
    EXPECT_TRUE(manager->CanChangeGame());
    EXPECT_TRUE(ButtonLive("btn_Speedup"));
    EXPECT_EQ(WheelSaver::WheelTickets(), 15);
    EXPECT_EQ(WheelSaver::WheelTotalPlayTimes(), 0);
    EXPECT_EQ(LuckyDraw().wheelCount, tap + 1) << "a tap the wheel answers counts, spun or not";
    // Longer than the 3.8 s a full spin takes, so a prize still on its way would have appeared by
    // now.
    Seconds(4);
    EXPECT_TRUE(UIManager::Instance->PopStack().empty()) << "no prize is presented";
  }
}

}  // namespace
}  // namespace tavrin
