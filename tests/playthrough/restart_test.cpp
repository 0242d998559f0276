// Quitting mid-game and starting again: the board, the bee and the energy are where they were.
#include <gtest/gtest.h>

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
  const auto before = ParsePrefsDump(RunTavrin({"prefs", "dump", "--data-dir", data.string()}).output);
  const std::vector<int> steps = RollSteps(ReadText(data / "tavrin.log"));
  ASSERT_GE(steps.size(), 3u);
  ASSERT_NE(before.at("Tavrin_DiceStep"), "0") << "the bee should stand somewhere on the track";

  // Start again at the moment of the last energy grant, so no offline minute is credited.
  const auto dumpFile = folder.Path() / "second.json";
  const auto second = RunTavrin(DeterministicRun(
      data, setting, folder.Write("second.txt", "wait-until BtnRoll 30\ndump " + dumpFile.string() + "\n"),
      before.at("Tavrin_DiceLastRevertEnergyDate")));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const auto after = ParsePrefsDump(RunTavrin({"prefs", "dump", "--data-dir", data.string()}).output);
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

}  // namespace
}  // namespace tavrin
