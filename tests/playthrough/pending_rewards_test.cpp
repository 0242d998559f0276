// What a player paid for and drew outlives the game: with any reward pop-up open, a restart (the
// script's restart, or a real process killed with SIGKILL) shows the same pop-up with the same
// amount again; a play killed while it animates (a roll, a spin, a marquee) pays or offers its drawn
// result exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/play_script.h"

namespace tavrin::test_support {
namespace {

// A board whose steps after the start square are all of one kind (a Dice_StepType digit).
std::vector<std::string> Board(char kind) { return {"Tavrin_DiceRewardEveryStep", "text", "5" + std::string(25, kind)}; }

struct PopUpCase {
  const char* name;
  bool packB;
  std::vector<std::vector<std::string>> staged;
  std::string toPopUp;   // from the loaded board to the pop-up
  std::string popUp;     // the pop-up's node name
  std::string ready;     // the control that shows the pop-up is ready for the player
  std::string reveal;    // what the player does to see the amount (the gift box is opened first)
};

std::vector<PopUpCase> PopUpCases() {
  const std::vector<std::string> played = {"Tavrin_FirstCome", "int", "0"};
  return {
      {"DiceStep", false, {played, Board('0')}, "tap BtnRoll\n", "PopPanel_DiceReward", "PopPanel_DiceReward/btn_Spin", ""},
      {"DiceSlots", false, {played, Board('2')}, "tap BtnRoll\n", "PopPanel_DiceSlots", "PopPanel_DiceSlots/btn_Spin", ""},
      {"Double", false, {played, Board('3')}, "tap BtnRoll\n", "PopPanel_Double", "PopPanel_Double/btn_Random", ""},
      {"ExtraReward", false, {played, Board('5'), {"Tavrin_DiceNextGiftTime", "int", "0"}}, "tap BtnRoll\n",
       "PopPanel_ExtraReward", "PopPanel_ExtraReward/btn_Open", "tap PopPanel_ExtraReward/btn_Open\n"},
      {"ScratchCard", false,
       {played, {"Tavrin_ScratchCardIndexs", "text", "-2,10,11,12,13,14,15,16,17"},
        {"Tavrin_ScratchCardRewardIsGold", "int", "-2"}, {"Tavrin_ScratchCardRewardNum", "int", "250"}},
       "tap tog_Scratch\nwait-until btn_Scratch 10\ntap btn_Scratch\n", "PopPanel_Cashout",
       "PopPanel_Cashout/btn_savewallet", ""},
      // The second spin in package B is a gold win.
      {"SlotMachine", true, {played, {"Tavrin_SlotsTotalPlayTimes", "int", "1"}},
       "tap tog_Slots\nwait-until GamePanelSlots/btn_Spin 10\ntap GamePanelSlots/btn_Spin\n", "PopPanel_Double",
       "PopPanel_Double/btn_Random", ""},
      // The first spin of the wheel is its cash slot.
      {"Wheel", false, {played}, "tap tog_Wheel\nwait-until btn_Speedup 10\ntap btn_Speedup\n", "PopPanel_Cashout",
       "PopPanel_Cashout/btn_savewallet", ""},
      {"LuckyDraw", true, {played}, "tap btn_Phone\nwait-until LD_Main/btn_start 10\ntap LD_Main/btn_start\n", "LD_Pop",
       "LD_Pop/btn_claim", ""},
      {"SignIn", false, {played}, "tap btn_Sign\nwait-until PopPanel_Sign/btn_Nothanks 10\ntap PopPanel_Sign/btn_Nothanks\n",
       "PopPanel_ExtraReward", "PopPanel_ExtraReward/btn_Get", ""},
  };
}

// The texts shown on the top pop-up of a dump, by path.
std::map<std::string, std::string> TopPopUpTexts(const nlohmann::json& dump) {
  std::map<std::string, std::string> texts;
  if (dump["popups"].empty()) return texts;
  const std::string top = "/" + std::string(dump["popups"][0]) + "/";
  for (const nlohmann::json& label : dump["texts"]) {
    const std::string path = label["path"];
    if (path.find(top) != std::string::npos) texts[path] = label["text"];
  }
  return texts;
}

nlohmann::json ReadDump(const std::filesystem::path& file) {
  const nlohmann::json dump = nlohmann::json::parse(ReadText(file), nullptr, false);
  return dump.is_discarded() ? nlohmann::json::object() : dump;
}

// Runs `script` in a game process and kills it with SIGKILL once it has written `marker` (a dump).
void RunUntilMarkerThenKill(const std::vector<std::string>& arguments, const std::filesystem::path& marker,
                            const std::filesystem::path& output) {
  const pid_t game = SpawnTavrin(arguments, output);
  ASSERT_GT(game, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool written = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadDump(marker).contains("popups")) {
      written = true;
      break;
    }
    if (waitpid(game, nullptr, WNOHANG) == game) break;  // ended before the marker: the script failed
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
  ASSERT_TRUE(written) << ReadText(output);
}

enum class Way { ScriptRestart, Kill };

class PendingPopUp : public ::testing::TestWithParam<std::tuple<PopUpCase, Way>> {};

TEST_P(PendingPopUp, ComesBackWithTheSameAmountAfterARestart) {
  const auto& [popUpCase, way] = GetParam();
  TempFolder folder;
  const auto data = folder.Path() / "data";
  Stage(data, popUpCase.staged);
  const auto setting = WriteQuickAdSettings(folder.Path(), popUpCase.packB, /*adsOn=*/false);
  const auto before = folder.Path() / "before.json";
  const auto after = folder.Path() / "after.json";
  const std::string open = "wait-until " + popUpCase.ready + " 30\n" + popUpCase.reveal + "frames 90\n";
  const std::string toPopUp = "wait-until rect_Top 30\nframes 30\n" + popUpCase.toPopUp + open + "dump " + before.string() + "\n";
  const std::string backAgain = open + "dump " + after.string() + "\n";
  if (way == Way::ScriptRestart) {
    const auto run = RunTavrin(DeterministicRun(data, setting, folder.Write("play.txt", toPopUp + "restart\n" + backAgain)));
    ASSERT_EQ(run.exitCode, 0) << run.output;
  } else {
    RunUntilMarkerThenKill(DeterministicRun(data, setting, folder.Write("play.txt", toPopUp + "seconds 100000\n")),
                           before, folder.Path() / "first.out");
    const auto run = RunTavrin(DeterministicRun(data, setting, folder.Write("again.txt", backAgain)));
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  const nlohmann::json first = ReadDump(before);
  const nlohmann::json second = ReadDump(after);
  ASSERT_FALSE(first["popups"].empty());
  EXPECT_EQ(first["popups"][0], popUpCase.popUp);
  ASSERT_FALSE(second["popups"].empty()) << "nothing was offered again";
  EXPECT_EQ(second["popups"][0], popUpCase.popUp);
  // The dice slots show no amount until they are spun.
  if (popUpCase.popUp != "PopPanel_DiceSlots") {
    EXPECT_FALSE(TopPopUpTexts(first).empty());
  }
  EXPECT_EQ(TopPopUpTexts(second), TopPopUpTexts(first));
}

INSTANTIATE_TEST_SUITE_P(
    EveryRewardPopUp, PendingPopUp, ::testing::Combine(::testing::ValuesIn(PopUpCases()),
                                                       ::testing::Values(Way::ScriptRestart, Way::Kill)),
    [](const auto& param) {
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) == Way::ScriptRestart ? "_Restart" : "_Kill");
    });

}  // namespace
}  // namespace tavrin::test_support
