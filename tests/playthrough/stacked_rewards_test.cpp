// A first roll of the day that wins the dice slots while a gift is due, at a cash balance of 0: the
// dice-step reward and the extra reward stack, the extra cash starts the dice guide and its close
// queues the phone reminder behind the guide. The board must come back playable.
#include <gtest/gtest.h>

#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;

// Both rewards are taken by ad: skip the countdown, then close the ad.
constexpr const char* kWatchAd = "wait-until btn_SkipAd 10\ntap btn_SkipAd\nwait-until btn_CloseAd 10\ntap btn_CloseAd\n";

TEST(StackedRewardsPlaythrough, AGuideRaisedUnderAStackedRewardLeavesTheBoardPlayable) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  const std::vector<std::vector<std::string>> staged = {
      {"Tavrin_PackB", "int", "1"},
      {"Tavrin_FirstCome", "int", "0"},
      {"Tavrin_Cash", "int", "0"},
      {"Tavrin_DiceNextGiftTime", "int", "0"},
      {"Tavrin_DiceRewardEveryStep", "text", "5" + std::string(25, '2')},  // every step a slots step
  };
  for (const auto& value : staged) {
    std::vector<std::string> command = {"prefs", "set", "--data-dir", data.string()};
    command.insert(command.end(), value.begin(), value.end());
    ASSERT_EQ(RunTavrin(command).exitCode, 0) << value[0];
  }
  const std::string script = std::string("wait-until BtnRoll 30\ntap BtnRoll\n") +
                             "wait-until PopPanel_DiceSlots/btn_Spin 10\nseconds 0.5\ntap PopPanel_DiceSlots/btn_Spin\n" +
                             // The seed's free spin wins; the gift offer opens over the won reward.
                             "wait-until PopPanel_ExtraReward/btn_Open 10\ntap PopPanel_ExtraReward/btn_Open\n" +
                             "seconds 0.3\ntap PopPanel_ExtraReward/btn_Get\n" + kWatchAd +
                             "wait-until PopPanel_DiceReward/btn_Spin 10\ntap PopPanel_DiceReward/btn_Spin\n" + kWatchAd +
                             // The reward closes, the menu comes back and runs its two-step guide.
                             "wait-until trans_guideMask 10\ntap trans_guideMask\nframes 90\n"
                             "tap trans_guideMask\nframes 90\n"
                             // Then the phone reminder that waited for the guide.
                             "wait-until PopPanel_Phone/btn_Close 10\ntap PopPanel_Phone/btn_Close\n"
                             "wait-until BtnRoll 10\ntap BtnRoll\nseconds 3\n";
  const auto run = RunTavrin(DeterministicRun(data, WriteQuickAdSettings(folder.Path(), true), folder.Write("play.txt", script)));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::string log = ReadText(data / "tavrin.log");
  std::vector<JournalEntry> cash;
  for (const JournalEntry& entry : LedgerJournal(log)) {
    if (entry.balance == "Cash") cash.push_back(entry);
  }
  ASSERT_EQ(cash.size(), 2u) << "the extra cash, then the dice-step reward";
  EXPECT_EQ(cash[0].after - cash[0].change, 0) << "the first credit meets a balance of 0";
  EXPECT_EQ(RollSteps(log).size(), 2u) << "the second roll is the board playable again";
}

}  // namespace
}  // namespace tavrin
