// The dice board on the real game: facing along the drawn track, hop timing, the landing table,
// laps, the energy clock and offline credit, the gift line, the roll that finds no step, and the
// buy-energy offer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/games/dice/dice_board_motion.h"
#include "game/games/dice/game_panel_dice.h"
#include "game/games/dice/pop_panel_dice_buy_energy.h"
#include "game/core/savers/ld_save.h"
#include "game/ui/ui_manager.h"
#include "support/case_names.h"
#include "tests/game/support/game_fixture.h"

namespace tavrin {
namespace {

using test_support::PrintTo;
constexpr int kCash = static_cast<int>(Dice_StepType::Cash);
constexpr int kEmpty = static_cast<int>(Dice_StepType::Empty);
constexpr int kCashCap = 95000;   // the shipped Cash record's MaxCanGetValue
constexpr int kAmazonCap = 90;    // the shipped Amazon record's MaxCanGetValue

TEST(BeeMotion, FacingFollowsTheTable) {
  struct Row {
    std::vector<int> steps;
    bool faceLeft;
    float xScale;
  };
  const Row rows[] = {{{1, 2, 3, 5, 7}, false, -1},
                      {{4, 6, 8, 9, 10, 11}, false, 1},
                      {{12, 14, 15, 16, 17, 19, 21}, true, -1},
                      {{13}, false, 1},
                      {{0, 18, 20, 22, 23, 24, 25}, true, 1}};
  for (const Row& row : rows) {
    for (int step : row.steps) {
      EXPECT_EQ(BeeFacingAt(step).faceLeft, row.faceLeft) << "step " << step;
      EXPECT_EQ(BeeFacingAt(step).xScale, row.xScale) << "step " << step;
    }
  }
}

TEST(BeeMotion, HopArcsThirtyUnitsAndLandsExactly) {
  const engine::Vec3 start{0, 0, 0};
  const engine::Vec3 end{100, -40, 0};
  EXPECT_EQ(HopPosition(start, end, 0, 60), start);
  const engine::Vec3 middle = HopPosition(start, end, 0.5f, 60);
  EXPECT_FLOAT_EQ(middle.x, 50);
  EXPECT_FLOAT_EQ(middle.y, -20 + 30);
  // A long last frame overshoots the progress; the bee still ends on its platform, not below it.
  EXPECT_EQ(HopPosition(start, end, 1.3f, 60), end);
}

// Writes the stored state through the savers before the game starts.
class DiceBoardTest : public test_support::GameFixture {
 protected:
  std::function<void()> before;

  void Prepare(engine::PrefsStore& store) override {
    ThroughSavers(store, [this] {
      StoreAPlayerPastTheGuides();
      if (before) before();
    });
  }

  // A layout of `fill` with the given steps set, stored with the bee on `current`.
  static void StoreBoard(int current, int fill, std::vector<std::pair<int, int>> steps) {
    std::vector<int> layout(26, fill);
    layout[0] = kEmpty;
    for (auto [step, type] : steps) layout[static_cast<std::size_t>(step)] = type;
    DiceSaver::DiceRewardEveryStep(layout);
    DiceSaver::DiceCurrentStep(current);
  }

  // The game starts here rather than in SetUp, so each test first says what `before` stores.
  void SetUp() override {}
  void Load() {
    GameFixture::SetUp();
    ASSERT_TRUE(session);
    ASSERT_TRUE(RunUntilLoaded());
    Frames(2);
    board = dynamic_cast<GamePanelDice*>(UIManager::Instance->Get_UIPanel(GamePanelType::DicePanel));
    ASSERT_NE(board, nullptr);
  }

  // Taps roll and runs until the bee has landed and the button is back (at most `limit` seconds).
  void RollAndLand(float limit = 6) {
    ASSERT_TRUE(Tap("BtnRoll"));
    for (int i = 0; i < static_cast<int>(limit / kFrame) && !board->BtnRoll->interactable; ++i) Frames(1);
    ASSERT_TRUE(board->BtnRoll->interactable);
  }

  UIBase* TopPopUp() const {
    const auto& stack = UIManager::Instance->PopStack();
    return stack.empty() ? nullptr : stack.back();
  }
  UIBase* PopUp(PopPanelType type) const {
    return UIManager::Instance->Get_UIPanel(type);
  }

  GamePanelDice* board = nullptr;
};

TEST_F(DiceBoardTest, EveryHopOfTheDrawnTrackGoesTheWayTheBeeFaces) {
  Load();
  for (int step = 0; step < 26; ++step) {
    const engine::Vec3 from = board->Img_Platforms[static_cast<std::size_t>((step + 25) % 26)]->GetNode()->LocalPosition();
    const engine::Vec3 to = board->Img_Platforms[static_cast<std::size_t>(step)]->GetNode()->LocalPosition();
    const BeeFacing facing = BeeFacingAt(step);
    EXPECT_EQ(to.y > from.y, facing.faceLeft) << "hop onto step " << step << " climbs iff the bee is seen from behind";
    EXPECT_EQ(to.x > from.x, facing.xScale > 0) << "hop onto step " << step << " goes right iff the bee is unmirrored";
  }
}

TEST_F(DiceBoardTest, MoveFromFourToNinePassesFivePlatformsAndPaysOnlyTheLanding) {
  // Steps 5..8 are cash steps that a capped balance may not land on, so the draw can only take 9.
  before = [] {
    RewardSaver::Cash(kCashCap);
    StoreBoard(4, kEmpty, {{5, kCash}, {6, kCash}, {7, kCash}, {8, kCash}, {9, static_cast<int>(Dice_StepType::Gold)}});
  };
  Load();
  ASSERT_EQ(board->loadedRewardIconsDic.size(), 5u);
  const int lifeBefore = DiceSaver::DiceLife();
  const int playsBefore = DiceSaver::DiceTotalPlayTimes();
  ASSERT_TRUE(Tap("BtnRoll"));
  EXPECT_FALSE(TavrinManager::Instance->CanChangeGame()) << "the game tabs lock while the roll runs";
  EXPECT_EQ(DiceSaver::DiceLife(), lifeBefore - 1);
  EXPECT_EQ(DiceSaver::DiceTotalPlayTimes(), playsBefore + 1);
  EXPECT_EQ(board->nextStep, 5);
  EXPECT_EQ(DiceSaver::DiceCurrentStep(), 9) << "the landing is stored with the energy it cost";

  // The die rolls 0.9 s, then five hops of 0.25 s each.
  Seconds(0.9f + 4 * 0.25f);
  EXPECT_FALSE(board->BtnRoll->interactable) << "the fifth hop is still under way";
  Seconds(0.3f);
  EXPECT_EQ(DiceSaver::DiceCurrentStep(), 9);
  EXPECT_TRUE(board->BtnRoll->interactable);
  EXPECT_TRUE(TavrinManager::Instance->CanChangeGame());

  const engine::SpritePtr passed = board->Img_Platforms[5]->sprite;
  ASSERT_TRUE(passed);
  EXPECT_EQ(passed->name, "Step_Invalid");
  for (int step = 5; step <= 9; ++step) {
    EXPECT_EQ(board->Img_Platforms[static_cast<std::size_t>(step)]->sprite, passed) << step;
    EXPECT_EQ(board->loadedRewardIconsDic.count(step), 0u) << step;
  }
  EXPECT_EQ(board->Img_Platforms[10]->sprite->name, "Step_Empty");
  EXPECT_EQ(board->CurrentStep->LocalPosition(),
            board->Img_Platforms[9]->GetNode()->LocalPosition() + GamePanelDice::CharacterUpOffset);
  EXPECT_EQ(board->characterTrans->LocalScale().x, 1) << "step 9 faces right";
  EXPECT_EQ(LD_Save::Get_LD_Data().todayPlayDiceTime, 1);

  Seconds(1);
  ASSERT_NE(TopPopUp(), nullptr);
  EXPECT_EQ(TopPopUp(), PopUp(PopPanelType::DiceRewardPanel)) << "the gold landing offers the dice reward";
  EXPECT_EQ(UIManager::Instance->PopStack().size(), 1u) << "the passed cash steps pay nothing";
}

struct LandingCase {
  const char* name;
  Dice_StepType landing;
  bool hasGift;
  std::optional<PopPanelType> popUp;
};

class DiceLandingTest : public DiceBoardTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(DiceLandingTest, LandingKindDecidesThePopUp) {
  const LandingCase& c = GetParam();
  // Capped filler steps before the landing: gift-card steps for a cash landing, cash steps otherwise.
  const bool cashLanding = c.landing == Dice_StepType::Cash;
  before = [&] {
    RewardSaver::Cash(cashLanding ? 0 : kCashCap);
    RewardSaver::Amazon(cashLanding ? kAmazonCap : 0);
    const int filler = cashLanding ? static_cast<int>(Dice_StepType::Amazon) : kCash;
    StoreBoard(4, kEmpty, {{5, filler}, {6, filler}, {7, filler}, {8, filler}, {9, static_cast<int>(c.landing)}});
  };
  Load();
  if (c.hasGift) {
    TavrinManager::Instance->RaiseGift();
  } else {
    TavrinManager::Instance->TakeGift();
  }
  RollAndLand();
  Seconds(1);
  EXPECT_EQ(DiceSaver::DiceCurrentStep(), 9);
  if (c.popUp) {
    ASSERT_NE(TopPopUp(), nullptr);
    EXPECT_EQ(TopPopUp(), PopUp(*c.popUp));
  } else {
    EXPECT_EQ(TopPopUp(), nullptr);
  }
  EXPECT_FALSE(TavrinManager::Instance->HasGift()) << "an empty landing pays a raised gift; others leave none here";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DiceLandingTest,
    ::testing::Values(LandingCase{"Cash", Dice_StepType::Cash, false, PopPanelType::DiceRewardPanel},
                      LandingCase{"Slots", Dice_StepType::Slots, false, PopPanelType::DiceSlotsPanel},
                      LandingCase{"Scratch", Dice_StepType::Scratch, false, PopPanelType::DoublePanel},
                      LandingCase{"Amazon", Dice_StepType::Amazon, false, PopPanelType::DoublePanel},
                      LandingCase{"EmptyWithGift", Dice_StepType::Empty, true, PopPanelType::ExtraRewardPanel},
                      LandingCase{"EmptyWithoutGift", Dice_StepType::Empty, false, std::nullopt}),
    test_support::CaseName());

struct LapCase {
  const char* name;
  bool extraLeft;
  bool packB;
  std::optional<PopPanelType> popUp;
  bool willRateus;
};

class DiceLapTest : public DiceBoardTest, public ::testing::WithParamInterface<LapCase> {};

TEST_P(DiceLapTest, LandingOnTheStartSquareDealsANewLayout) {
  const LapCase& c = GetParam();
  // From 23 the window is the start square and step 24; a capped cash step 24 leaves only the start.
  before = [&] {
    RewardSaver::Cash(kCashCap);
    StoreBoard(23, kEmpty, {{24, kCash}, {25, kCash}});
    SDKSaver::PackB(c.packB);
    if (!c.extraLeft) APPSaver::TodayExtraRewardTimes(0);
  };
  Load();
  const std::vector<int> oldLayout = *DiceSaver::DiceRewardEveryStep();
  RollAndLand();
  EXPECT_EQ(board->nextStep, 3);
  EXPECT_EQ(DiceSaver::DiceCurrentStep(), 0);
  EXPECT_EQ(LD_Save::Get_LD_Data().todayPlayDiceCircle, 1);
  const std::vector<int> newLayout = *DiceSaver::DiceRewardEveryStep();
  EXPECT_NE(newLayout, oldLayout);
  EXPECT_EQ(std::vector<int>(board->stepRewards.begin(), board->stepRewards.end()), newLayout);
  EXPECT_EQ(board->Img_Platforms[1]->sprite->name.rfind("Step_", 0), 0u);
  EXPECT_NE(board->Img_Platforms[1]->sprite->name, "Step_Invalid") << "the new lap shows its steps unpassed";
  EXPECT_EQ(TavrinManager::Instance->WillRateus(), c.willRateus);
  Seconds(1);
  if (c.popUp) {
    EXPECT_EQ(TopPopUp(), PopUp(*c.popUp));
  } else {
    EXPECT_EQ(TopPopUp(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Laps, DiceLapTest,
    ::testing::Values(LapCase{"ExtraRewardThenRating", true, true, PopPanelType::ExtraRewardPanel, true},
                      LapCase{"ExtraRewardPackageA", true, false, PopPanelType::ExtraRewardPanel, false},
                      LapCase{"RatingWhenNoExtraLeft", false, true, PopPanelType::Rateus, false},
                      LapCase{"NothingInPackageA", false, false, std::nullopt, false}),
    test_support::CaseName());

TEST_F(DiceBoardTest, ARollWithNoLandingStepCostsNothingAndLocksNothing) {
  // Every step ahead is a cash step and the balance is capped: the draw has no candidate.
  before = [] {
    RewardSaver::Cash(kCashCap);
    StoreBoard(4, kCash, {});
    DiceSaver::DiceNextGiftTime(3);
  };
  Load();
  const int life = DiceSaver::DiceLife();
  const int plays = DiceSaver::DiceTotalPlayTimes();
  engine::LogCapture log;
  ASSERT_TRUE(Tap("BtnRoll"));
  Seconds(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Random DiceStep Error : step is zero."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Roll Dice Error : no landing step ahead, the roll is called off and its energy kept."));
  EXPECT_EQ(DiceSaver::DiceLife(), life);
  EXPECT_EQ(DiceSaver::DiceTotalPlayTimes(), plays);
  EXPECT_EQ(DiceSaver::DiceNextGiftTime(), 3);
  EXPECT_EQ(DiceSaver::DiceCurrentStep(), 4);
  EXPECT_TRUE(board->BtnRoll->interactable);
  EXPECT_TRUE(TavrinManager::Instance->CanChangeGame());
  EXPECT_EQ(TopPopUp(), nullptr);
}

TEST_F(DiceBoardTest, EnergyClockCreditsOfflineTimeThenOnePointAMinute) {
  // 125 s since the last refill: two points at creation, the next one 55 s later.
  before = [] {
    DiceSaver::DiceLife(5);
    DiceSaver::LastRevertEnergyDate(DefaultStart().AddSeconds(-125));
  };
  Load();
  EXPECT_EQ(DiceSaver::DiceLife(), 7);
  EXPECT_EQ(board->text_RollNum->Text(), "7/20");
  // The loading screen ran a few seconds first; the partial minute carried over decides the next point.
  const double carried = engine::WallClock::CurrentNow().SecondsSince(DiceSaver::LastRevertEnergyDate());
  ASSERT_GE(carried, 5);
  ASSERT_LT(carried, 60);
  Seconds(static_cast<float>(60 - carried) - 1.5f);
  EXPECT_EQ(DiceSaver::DiceLife(), 7);
  Seconds(2);
  EXPECT_EQ(DiceSaver::DiceLife(), 8);
  EXPECT_EQ(board->text_RollNum->Text(), "8/20");
  // The clock keeps counting while the time scale is 0 (a paused game): it is wall time.
  engine::Time::SetTimeScale(0);
  Seconds(60);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(DiceSaver::DiceLife(), 9);
}

TEST_F(DiceBoardTest, ARefillStampAheadOfTheClockTakesNoEnergyAway) {
  // The device clock was turned back an hour since the last refill: nothing is credited or taken,
  // and the next point is a full minute away.
  before = [] {
    DiceSaver::DiceLife(5);
    DiceSaver::LastRevertEnergyDate(DefaultStart().AddSeconds(3600));
  };
  Load();
  EXPECT_EQ(DiceSaver::DiceLife(), 5);
  Seconds(58);
  EXPECT_EQ(DiceSaver::DiceLife(), 5);
  Seconds(3);
  EXPECT_EQ(DiceSaver::DiceLife(), 6);
}

TEST_F(DiceBoardTest, FullEnergyStillMovesTheRefillStamp) {
  before = [] { DiceSaver::DiceLife(20); };
  Load();
  Seconds(61);
  EXPECT_EQ(DiceSaver::DiceLife(), 20);
  EXPECT_GE(DiceSaver::LastRevertEnergyDate().SecondsSince(DefaultStart()), 55);
}

TEST_F(DiceBoardTest, GiftLineCountsDownToMidnightWhenNoExtraRewardsAreLeft) {
  before = [] { APPSaver::TodayExtraRewardTimes(0); };
  Load();
  EXPECT_TRUE(board->noGift);
  const std::string first = board->text_GiftNum->Text();
  EXPECT_NE(first.find("09:29:"), std::string::npos) << first;
  Seconds(1);
  EXPECT_NE(board->text_GiftNum->Text(), first) << "the countdown ticks every second";
}

// The gift line never lags: at midnight the allowance that came back replaces the countdown within
// the clock's next second, and a roll shows the count it lowered.
TEST_F(DiceBoardTest, GiftLineShowsTheTrueStateAtOnce) {
  before = [] {
    StoreBoard(0, kEmpty, {});
    DiceSaver::DiceNextGiftTime(5);
    APPSaver::TodayExtraRewardTimes(0);
  };
  Load();
  ASSERT_TRUE(board->noGift);
  ASSERT_TRUE(session->JumpClock(10 * 3600));  // 14:30 to past midnight
  Seconds(1.1f);
  EXPECT_FALSE(board->noGift);
  EXPECT_EQ(board->text_GiftNum->Text().find("5 "), 0u) << board->text_GiftNum->Text();
  // The count the roll lowered shows with the tap, not with the clock's next second.
  ASSERT_TRUE(Tap("BtnRoll"));
  EXPECT_EQ(board->text_GiftNum->Text().find("4 "), 0u) << board->text_GiftNum->Text();
}

TEST(GiftClock, TimeToMidnightHasTwoDigitParts) {
  engine::WallClock::Install(std::make_shared<engine::ManualClock>(engine::DateTime::FromCivil(2024, 5, 15, 22, 58, 50)));
  EXPECT_EQ(GetStringTime(), "01:01:09");
}

TEST_F(DiceBoardTest, GiftRisesOnTheRollAfterTheCountReachesZero) {
  before = [] {
    RewardSaver::Cash(kCashCap);
    StoreBoard(0, kCash, {{5, static_cast<int>(Dice_StepType::Gold)}, {10, static_cast<int>(Dice_StepType::Gold)}});
    DiceSaver::DiceNextGiftTime(1);
  };
  Load();
  EXPECT_EQ(board->text_GiftNum->Text(), "1 roll left until your next gift");  // the singular
  RollAndLand();
  EXPECT_EQ(DiceSaver::DiceNextGiftTime(), 0);
  EXPECT_FALSE(TavrinManager::Instance->HasGift());
  UIManager::Instance->ClosePopPanelAsync(PopPanelType::DiceRewardPanel);
  Seconds(1);
  TavrinManager::Instance->TakeGift();
  ASSERT_TRUE(Tap("BtnRoll"));
  EXPECT_TRUE(TavrinManager::Instance->HasGift());
  EXPECT_EQ(DiceSaver::DiceNextGiftTime(), TavrinManager::Instance->Get_Config_NextGiftStep() - 1);
}

TEST_F(DiceBoardTest, NoEnergyOpensTheOfferAndItsAdGrantsTenUpToTheCap) {
  before = [] { DiceSaver::DiceLife(0); };
  Load();
  const int plays = DiceSaver::DiceTotalPlayTimes();
  ASSERT_TRUE(Tap("BtnRoll"));
  Seconds(1);
  auto* offer = dynamic_cast<PopPanel_DiceBuyEnergy*>(TopPopUp());
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(DiceSaver::DiceLife(), 0);
  EXPECT_EQ(DiceSaver::DiceTotalPlayTimes(), plays);
  EXPECT_TRUE(board->BtnRoll->interactable);

  // Closing without the ad changes nothing.
  ASSERT_TRUE(Tap("btn_Close"));
  Seconds(1);
  EXPECT_EQ(TopPopUp(), nullptr);
  EXPECT_EQ(DiceSaver::DiceLife(), 0);

  // Energy that regenerated while the offer was open is topped up to the cap, never beyond; a second
  // report of the same reward grants nothing.
  ASSERT_TRUE(Tap("BtnRoll"));
  Seconds(1);
  ASSERT_EQ(TopPopUp(), offer);
  DiceSaver::DiceLife(15);
  offer->OnBuyCallback();
  EXPECT_EQ(DiceSaver::DiceLife(), 20);
  EXPECT_EQ(board->text_RollNum->Text(), "20/20");
  DiceSaver::DiceLife(5);
  offer->OnBuyCallback();
  EXPECT_EQ(DiceSaver::DiceLife(), 5);
  Seconds(1);
  EXPECT_EQ(TopPopUp(), nullptr);
}

TEST_F(DiceBoardTest, OfferFromEmptyGivesTen) {
  before = [] { DiceSaver::DiceLife(0); };
  Load();
  ASSERT_TRUE(Tap("BtnRoll"));
  Seconds(1);
  auto* offer = dynamic_cast<PopPanel_DiceBuyEnergy*>(TopPopUp());
  ASSERT_NE(offer, nullptr);
  offer->OnBuyCallback();
  EXPECT_EQ(DiceSaver::DiceLife(), 10);
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// The road's image is drawn under the platforms and its area holds every step's centre. That it
// reads as one loop from step to step is a matter of its picture, which this does not look at.
TEST_F(DiceBoardTest, TheRoadImageLiesUnderThePlatformsAndItsAreaHoldsEveryStep) {
  Load();
  engine::Node* road = Find("TrackPath");
  ASSERT_NE(road, nullptr);
  ASSERT_TRUE(road->IsShownInHierarchy());
  const auto* image = road->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_NE(image->sprite, nullptr);
  engine::Node* platforms = Find("Img_Platforms");
  ASSERT_NE(platforms, nullptr);
  EXPECT_LT(road->SiblingIndex(), platforms->SiblingIndex()) << "the road is drawn under the platforms";
  const engine::Rect area = road->WorldBounds();
  for (int step = 0; step < 26; ++step) {
    const engine::Node* platform = Find("Platform" + std::to_string(step));
    ASSERT_NE(platform, nullptr);
    EXPECT_TRUE(area.Contains(platform->WorldBounds().Center())) << "step " << step;
  }
}

}  // namespace
}  // namespace tavrin
