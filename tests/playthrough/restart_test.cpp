// Quitting mid-game and starting again: the board, the bee and the energy are where they were.
#include <gtest/gtest.h>

#include "game/core/constants.h"
#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;

TEST(RestartTest, ASecondRunResumesTheBoardTheBeeAndTheEnergy) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  const auto setting = WriteQuickAdSettings(folder.Path());
  const auto first = RunTavrin(DeterministicRun(data, setting, folder.Write("first.txt", AnswerEverythingScript(200))));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto before = StoredPrefs(data);
  const std::vector<int> steps = RollSteps(ReadText(data / "tavrin.log"));
  ASSERT_GE(steps.size(), 3u);
  ASSERT_NE(before.at("Tavrin_DiceStep"), "0") << "the bee should stand somewhere on the track";

  // Start again at the moment of the last energy grant, so no offline minute is credited.
  const auto dumpFile = folder.Path() / "second.json";
  const auto second = RunTavrin(DeterministicRun(
      data, setting, folder.Write("second.txt", "wait-until BtnRoll 30\ndump " + dumpFile.string() + "\n"),
      before.at("Tavrin_DiceLastRevertEnergyDate")));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const auto after = StoredPrefs(data);
  for (const char* key : {"Tavrin_DiceRewardEveryStep", "Tavrin_DiceStep", "Tavrin_DiceLife", "Tavrin_DiceTotalPlayTimes"}) {
    EXPECT_EQ(after.at(key), before.at(key)) << key;
  }
  const nlohmann::json dump = nlohmann::json::parse(ReadText(dumpFile));
  EXPECT_TRUE(dump["popups"].empty()) << "a later launch opens no terms and no first reward: " << dump["popups"];
  bool energyShown = false;
  for (const nlohmann::json& label : dump["texts"]) {
    if (std::string(label["path"]).ends_with("Energy/text_RollNum")) {
      EXPECT_EQ(label["text"], before.at("Tavrin_DiceLife") + "/20");
      energyShown = true;
    }
  }
  EXPECT_TRUE(energyShown);
}

// The run ends while the die still rolls: the energy is spent, so the move it paid for is kept.
TEST(RestartTest, AQuitDuringARollKeepsTheMoveItPaidFor) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  Stage(data, {{"Tavrin_FirstCome", "int", "0"}});
  const auto setting = WriteQuickAdSettings(folder.Path());
  const auto run =
      RunTavrin(DeterministicRun(data, setting, folder.Write("roll.txt", "wait-until BtnRoll 30\ntap BtnRoll\nframes 20\n")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(data / "tavrin.log");
  const std::vector<int> steps = RollSteps(log);
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_EQ(log.find("骰子动画结束"), std::string::npos) << "the run was to end before the die stopped";
  const auto prefs = StoredPrefs(data);
  EXPECT_EQ(prefs.at("Tavrin_DiceLife"), std::to_string(Constants::DiceMaxLife - 1));
  EXPECT_EQ(prefs.at("Tavrin_DiceStep"), std::to_string(steps[0]));
}

// A gift the countdown raised, left unpaid at a quit, is still due in the next run: its first empty
// landing offers it.
TEST(RestartTest, ARaisedGiftOutlivesAQuit) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  Stage(data, {{"Tavrin_FirstCome", "int", "0"},
               {"Tavrin_DiceNextGiftTime", "int", "0"},
               {"Tavrin_DiceRewardEveryStep", "text", std::string(26, '5')}});  // every step empty
  const auto setting = WriteQuickAdSettings(folder.Path());
  const auto first = RunTavrin(DeterministicRun(data, setting, folder.Write("first.txt", "wait-until BtnRoll 30\n")));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto prefs = StoredPrefs(data);
  ASSERT_NE(prefs.at("Tavrin_DiceNextGiftTime"), "0") << "the board's first refresh raises the gift and restarts the count";
  const auto second = RunTavrin(DeterministicRun(
      data, setting,
      folder.Write("second.txt", "wait-until BtnRoll 30\ntap BtnRoll\nwait-until PopPanel_ExtraReward/btn_Open 10\n")));
  EXPECT_EQ(second.exitCode, 0) << second.output;
}


// The player closes the game just after an ad, while the next one is still on its way, and opens it
// again: the new start loads its own ads, so the cash reward offered again plays one. An ad network
// kept over the restart would wait for the load it began on the closed session's clock, half a
// minute on, and the reward would be paid with no ad shown.
TEST(RestartTest, ARestartLoadsItsOwnAdsWhateverTheClosedSessionLeftLoading) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  Stage(data, {{"Tavrin_FirstCome", "int", "0"}});
  const auto setting = WriteQuickAdSettings(folder.Path());
  nlohmann::json slowLoads = nlohmann::json::parse(ReadText(setting));
  slowLoads["simulatedAds"]["loadDelay"] = 3;
  std::ofstream(setting) << slowLoads.dump(2);
  const std::string saveByAd = "wait-until PopPanel_Cashout/btn_savewallet 30\ntap PopPanel_Cashout/btn_savewallet\n"
                               "wait-until btn_SkipAd 10\n";
  const std::string script = "wait-until BtnRoll 30\nseconds 20\nshow PopPanel_Cashout\nseconds 1.5\n" + saveByAd +
                             "tap btn_SkipAd\nwait-until btn_CloseAd 10\ntap btn_CloseAd\nseconds 1\n"
                             // The next ad loads; the reward shown meanwhile is kept and offered again.
                             "show PopPanel_Cashout\nseconds 1\nrestart\n" + saveByAd + "seconds 1\n";
  const auto run = RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", script)));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(data / "tavrin.log");
  const auto resumed = log.find("Resume PendingReward");
  ASSERT_NE(resumed, std::string::npos) << "the second reward comes back after the restart";
  EXPECT_NE(log.find("Rewarded ad displayed", resumed), std::string::npos);
}

}  // namespace
}  // namespace tavrin
