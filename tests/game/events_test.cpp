/*
 * Sends analytics events through the manager and checks the recorded token and parameters of each.
 * The setup gives every source its own number, so a parameter filled from the wrong balance shows
 * up as a mismatch. It clears the log as its last step, which keeps anything recorded while
 * preparing out of the counts. The final test also checks that a repeated switch to package B has
 * no second effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads_fixture.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"

namespace tavrin {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

class EventsTest : public test_support::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // A fatal failure in the base setup returns only from that function, so without this check the
    // lines below would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    Frames(1);
    RewardSaver::Cash(1234);
    RewardSaver::Gold(56);
    RewardSaver::Diamond(7);
    RewardSaver::SpecialToken_777(8);
    RewardSaver::Amazon(9);
    RewardSaver::SpecialToken_Fruits(10);
    // The two play counts are added for stage_id, 11 + 4 = 15, while the dice event also reports
    // the 11 on its own as its id.
    DiceSaver::DiceTotalPlayTimes(11);
    ScratchSaver::ScratchTotalPlayTimes(4);  // 15 plays in all
    log->Clear();
  }
};

// The first flag picks the token, true for TOKEN_ad and false for TOKEN_noads. The second becomes
// type, written as 1 or 0.
TEST_F(EventsTest, PlayAdEventCarriesTheBalancesWayAndKindInOrder) {
  TavrinManager::Instance->SendPlayAdEvent(false, true, "x");
  TavrinManager::Instance->SendPlayAdEvent(true, false, "y");
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].token, Tokens().TOKEN_noads);
  // Comparing the whole list fixes the order and the number of parameters as well as their values.
  EXPECT_EQ(events[0].params, (Params{{"value", "1234"},
                                      {"new_value", "56"},
                                      {"stage_id", "15"},
                                      {"id", "x"},
                                      {"type", "1"},
                                      {"other_int1", "7"},
                                      {"other_int2", "8"},
                                      {"other_str1", "9"},
                                      {"other_str2", "10"}}));
  EXPECT_EQ(events[1].token, Tokens().TOKEN_ad);
  EXPECT_EQ(events[1].Param("type"), "0");
}

// Compared with the ad event, this one has no type and takes its id from the dice count instead of
// a label.
TEST_F(EventsTest, DiceEventCountsTheRollsAsItsId) {
  TavrinManager::Instance->SendDiceEvent();
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, Tokens().TOKEN_stage_end);
  EXPECT_EQ(events[0].params, (Params{{"value", "1234"},
                                      {"new_value", "56"},
                                      {"stage_id", "15"},
                                      {"id", "11"},
                                      {"other_int1", "7"},
                                      {"other_int2", "8"},
                                      {"other_str1", "9"},
                                      {"other_str2", "10"}}));
}

// If the label were pasted unescaped into a query-like string, its & and = would split off a
// second type with the value 0 b. Nine parameters and a type of 1 show that it stays one value.
TEST_F(EventsTest, AWayLabelCannotAddParameters) {
  TavrinManager::Instance->SendPlayAdEvent(true, true, "a&type=0 b");
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].params.size(), 9u);
  EXPECT_EQ(events[0].Param("id"), "a&type=0 b");
  EXPECT_EQ(events[0].Param("type"), "1");
}

TEST_F(EventsTest, StartAndPackageEventsCarryNoParameters) {
  TavrinManager::Instance->SendGameStartEvent();
  TavrinManager::Instance->SendPackBEvent();
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].token, Tokens().TOKEN_open);
  EXPECT_EQ(events[1].token, Tokens().TOKEN_packb);
  EXPECT_TRUE(events[0].params.empty());
  EXPECT_TRUE(events[1].params.empty());
}

TEST_F(EventsTest, PackageBIsSwitchedOnceWhateverTriggersAgain) {
  // The flag has to start off, or the first call below would already be a repeat and nothing would
  // be counted.
  ASSERT_FALSE(SDKSaver::PackB());
  int started = 0;
  // Counts the signal separately from the event, since listeners must also hear of the switch only
  // once.
  engine::Connection listening = TavrinManager::Instance->Events().packageBStarted.Connect([&] { ++started; });
  TavrinManager::Instance->Set_Save_isPackB();
  TavrinManager::Instance->Set_Save_isPackB();
  EXPECT_TRUE(SDKSaver::PackB());
  EXPECT_EQ(started, 1);
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, Tokens().TOKEN_packb);
  std::size_t switched = 0;
  // Each comparison adds 1 or 0, so this counts the log lines with exactly that text.
  for (const auto& line : log->Lines()) switched += line.text == "setpackageB";
  EXPECT_EQ(switched, 1u);
}

}  // namespace
}  // namespace tavrin
