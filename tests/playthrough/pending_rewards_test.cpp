// What a player paid for and drew outlives the game: with any reward pop-up open, a restart (the
// script's restart, or a real process killed with SIGKILL) shows the same pop-up with the same
// amount again; a play killed while it animates (a roll, a spin, a marquee) pays or offers its drawn
// result exactly once.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <regex>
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
  std::string readyAgain;  // after the restart, when not `ready`: what was revealed stays revealed
};

std::vector<PopUpCase> PopUpCases() {
  const std::vector<std::string> played = {"Tavrin_FirstCome", "int", "0"};
  return {
      {"DiceStep", false, {played, Board('0')}, "tap BtnRoll\n", "PopPanel_DiceReward", "PopPanel_DiceReward/btn_Spin", ""},
      {"DiceSlots", false, {played, Board('2')}, "tap BtnRoll\n", "PopPanel_DiceSlots", "PopPanel_DiceSlots/btn_Spin", ""},
      {"Double", false, {played, Board('3')}, "tap BtnRoll\n", "PopPanel_Double", "PopPanel_Double/btn_Random", ""},
      {"ExtraReward", false, {played, Board('5'), {"Tavrin_DiceNextGiftTime", "int", "0"}}, "tap BtnRoll\n",
       "PopPanel_ExtraReward", "PopPanel_ExtraReward/btn_Open", "tap PopPanel_ExtraReward/btn_Open\n",
       "PopPanel_ExtraReward/btn_Get"},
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
  Child game(arguments, output);
  ASSERT_GT(game.Pid(), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool written = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadDump(marker).contains("popups")) {
      written = true;
      break;
    }
    if (!game.Running()) break;  // ended before the marker: the script failed
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  game.Stop(SIGKILL);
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
  const std::string backAgain =
      (popUpCase.readyAgain.empty() ? open : "wait-until " + popUpCase.readyAgain + " 30\nframes 90\n") + "dump " +
      after.string() + "\n";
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

// --- Plays killed while they animate ---------------------------------------------------------------

// The stored pending rewards, as the store holds them.
nlohmann::json PendingRewards(const std::map<std::string, std::string>& prefs) {
  const auto found = prefs.find("Tavrin_PendingRewards");
  return found == prefs.end() ? nlohmann::json::object() : nlohmann::json::parse(found->second);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct Killed {
  std::map<std::string, std::string> atKill;  // the store as the kill left it
  std::map<std::string, std::string> after;   // the store once the next run has ended
  nlohmann::json dump;                        // what the next run showed (`dump` in its script)
  std::string log;                            // the log of both runs
};

// Plays `play` (from the loaded board), kills the game `frames` frames later, then runs `next`
// (which may dump to `dump.json` in the folder).
Killed KillMidPlay(const TempFolder& folder, bool packB, const std::vector<std::vector<std::string>>& staged,
                   const std::string& play, int frames, const std::string& next) {
  const auto data = folder.Path() / "data";
  Stage(data, staged);
  const auto setting = WriteQuickAdSettings(folder.Path(), packB, /*adsOn=*/false);
  const auto marker = folder.Path() / "marker.json";
  const auto script = folder.Write("play.txt", "wait-until rect_Top 30\nframes 30\n" + play + "frames " +
                                                    std::to_string(frames) + "\ndump " + marker.string() +
                                                    "\nseconds 100000\n");
  // Paced at the game's frame rate, not as fast as frames come: the kill lands a frame or two after
  // the marker, inside the animation.
  std::vector<std::string> paced = DeterministicRun(data, setting, script);
  const auto fixedStep = std::find(paced.begin(), paced.end(), "--fixed-dt");
  paced.erase(fixedStep, fixedStep + 2);
  RunUntilMarkerThenKill(paced, marker, folder.Path() / "first.out");
  Killed killed;
  killed.atKill = StoredPrefs(data);
  const auto run = RunTavrin(DeterministicRun(data, setting, folder.Write("next.txt", next)));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  killed.after = StoredPrefs(data);
  killed.dump = ReadDump(folder.Path() / "dump.json");
  killed.log = ReadText(data / "tavrin.log");
  return killed;
}

std::string DumpTo(const TempFolder& folder) { return "dump " + (folder.Path() / "dump.json").string() + "\n"; }

TEST(PlayKilledMidAnimation, ARollEndsOnItsStoredLandingAndPaysItOnce) {
  // Killed while the die still rolls and while the bee hops: the energy is paid once and the landing
  // is paid once, by the next run.
  for (const int frames : {5, 75}) {
    SCOPED_TRACE(frames);
    TempFolder folder;
    const Killed killed = KillMidPlay(folder, false, {{"Tavrin_FirstCome", "int", "0"}, Board('0')}, "tap BtnRoll\n",
                                      frames, "wait-until PopPanel_DiceReward/btn_Spin 30\n" + DumpTo(folder));
    ASSERT_EQ(Count(killed.log, "获得现金奖励"), 1u) << "the landing is paid by the next run, once";
    ASSERT_TRUE(PendingRewards(killed.atKill).contains("roll")) << "the kill was to land before the landing paid";
    EXPECT_EQ(killed.after.at("Tavrin_DiceLife"), "19");
    EXPECT_EQ(killed.after.at("Tavrin_DiceStep"), killed.atKill.at("Tavrin_DiceStep"));
    EXPECT_FALSE(PendingRewards(killed.after).contains("roll"));
    EXPECT_EQ(PendingRewards(killed.after)["rewards"].size(), 1u) << "the step's reward waits for its answer";
  }
}

TEST(PlayKilledMidAnimation, TheMarqueeSpunByAnAdPaysItsMultiplierOnce) {
  TempFolder folder;
  const Killed killed = KillMidPlay(
      folder, false, {{"Tavrin_FirstCome", "int", "0"}, Board('0')},
      "tap BtnRoll\nwait-until PopPanel_DiceReward/btn_Spin 30\ntap PopPanel_DiceReward/btn_Spin\n", 20,
      "wait-until BtnRoll 30\nframes 60\n" + DumpTo(folder));
  const nlohmann::json stored = PendingRewards(killed.atKill)["rewards"];
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["stage"], 1) << "the spin was earned";
  EXPECT_EQ(killed.atKill.count("Tavrin_Cash"), 0u) << "the kill was to land before the marquee paid";
  const int paid = static_cast<int>(static_cast<float>(stored[0]["num"]) * static_cast<float>(stored[0]["multiple"]));
  EXPECT_EQ(killed.after.at("Tavrin_Cash"), std::to_string(paid));
  EXPECT_EQ(killed.after.count("Tavrin_PendingRewards"), 0u);
  EXPECT_TRUE(killed.dump["popups"].empty());
}

TEST(PlayKilledMidAnimation, ASpinOffersItsDrawnPrizeWithoutADrawOrAPaymentMore) {
  struct Case {
    const char* name;
    bool packB;
    std::vector<std::vector<std::string>> staged;
    std::string play;
    std::string popUp;
    std::string paidKey;  // the balance the spin paid from, and what is left of it
    std::string paidLeft;
  };
  const std::vector<std::string> played = {"Tavrin_FirstCome", "int", "0"};
  const Case cases[] = {
      {"SlotMachine", true, {played, {"Tavrin_SlotsTotalPlayTimes", "int", "1"}},
       "tap tog_Slots\nwait-until GamePanelSlots/btn_Spin 10\ntap GamePanelSlots/btn_Spin\n", "PopPanel_Double",
       "Tavrin_Gold", "2000"},
      {"Wheel", false, {played}, "tap tog_Wheel\nwait-until btn_Speedup 10\ntap btn_Speedup\n", "PopPanel_Cashout",
       "Tavrin_WheelTicket", "14"},
      {"LuckyDraw", true, {played}, "tap btn_Phone\nwait-until LD_Main/btn_start 10\ntap LD_Main/btn_start\n", "LD_Pop",
       "", ""},
      // The free spin of the dice slots: a win goes on to its reward, a miss stays for an ad spin.
      {"DiceSlots", false, {played, Board('2')},
       "tap BtnRoll\nwait-until PopPanel_DiceSlots/btn_Spin 30\ntap PopPanel_DiceSlots/btn_Spin\n", "", "", ""},
  };
  for (const Case& spin : cases) {
    SCOPED_TRACE(spin.name);
    TempFolder folder;
    const Killed killed = KillMidPlay(folder, spin.packB, spin.staged, spin.play, 30, "frames 400\n" + DumpTo(folder));
    const nlohmann::json stored = PendingRewards(killed.atKill)["rewards"];
    ASSERT_EQ(stored.size(), 1u) << "the drawn prize is stored with the payment";
    ASSERT_FALSE(killed.dump["popups"].empty()) << "the prize is offered again";
    std::string popUp = spin.popUp;
    if (popUp.empty()) popUp = stored[0]["num"] > 0 ? "PopPanel_DiceReward" : "PopPanel_DiceSlots";
    EXPECT_EQ(killed.dump["popups"][0], popUp);
    if (!spin.paidKey.empty()) {
      EXPECT_EQ(killed.after.at(spin.paidKey), spin.paidLeft) << "paid once";
    }
    if (popUp == "LD_Pop") {
      EXPECT_EQ(LuckyDrawRecord(killed.after)["PlayTime"], 1) << "one spin counted, with its prize";
    }
    // The prize offered is the one drawn before the kill.
    const nlohmann::json offered = PendingRewards(killed.after)["rewards"];
    ASSERT_EQ(offered.size(), 1u);
    if (stored[0]["panel"] != 8) {
      EXPECT_EQ(offered[0]["num"], stored[0]["num"]);
      EXPECT_EQ(offered[0]["kind"], stored[0]["kind"]);
    } else if (stored[0]["num"] > 0) {
      EXPECT_EQ(offered[0]["num"], stored[0]["num"]) << "the won line goes on to its reward";
    }
  }
}

// --- How a roll's step ended ---------------------------------------------------------------------

// The "Dice step N ended : ..." lines of a log, in order.
std::vector<std::string> StepEndings(const std::string& log) {
  std::vector<std::string> endings;
  const std::regex line(R"(Dice step (\d+) ended : ([^\n]+))");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    endings.push_back((*it)[1].str() + " " + (*it)[2].str());
  }
  return endings;
}

// A paid roll whose step credits nothing (a miss, a declined prize, a plain square) leaves the same
// journal as one whose prize was lost: the log tells them apart, once per roll, also when the step's
// pop-up was offered again after a restart.
TEST(DiceStepEnding, EachRollSaysOnceHowItsStepEnded) {
  const std::vector<std::string> played = {"Tavrin_FirstCome", "int", "0"};
  const std::vector<std::string> noGift = {"Tavrin_DiceNextGiftTime", "int", "50"};
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> staged;
    std::string answer;  // from the roll's landing to the step's end
    std::string ending;
    const char* seed = "7";
  };
  const std::string spinSlots = "wait-until PopPanel_DiceSlots/btn_Spin 30\ntap PopPanel_DiceSlots/btn_Spin\n";
  const Case cases[] = {
      {"Credited", {played, noGift, Board('0')},
       "wait-until PopPanel_DiceReward/btn_Spin 30\ntap PopPanel_DiceReward/btn_Spin\n", "credited"},
      {"Declined", {played, noGift, Board('0')},
       "wait-until PopPanel_DiceReward/btn_GiveUp 30\ntap PopPanel_DiceReward/btn_GiveUp\n", "prize declined"},
      {"DeclinedAfterARestart", {played, noGift, Board('0')},
       "wait-until PopPanel_DiceReward/btn_GiveUp 30\nrestart\nwait-until PopPanel_DiceReward/btn_GiveUp 30\n"
       "tap PopPanel_DiceReward/btn_GiveUp\n",
       "prize declined"},
      // Seed 2 misses the free spin of the dice slots; seed 7 wins it and hands the line on to its reward.
      {"SlotsMiss", {played, noGift, Board('2')},
       spinSlots + "wait-until PopPanel_DiceSlots/btn_Nothanks 30\ntap PopPanel_DiceSlots/btn_Nothanks\n",
       "a dice-slots miss", "2"},
      {"SlotsWinCredited", {played, noGift, Board('2')},
       spinSlots + "wait-until PopPanel_DiceReward/btn_Spin 30\ntap PopPanel_DiceReward/btn_Spin\n", "credited"},
      {"TicketCredited", {played, noGift, Board('3')},
       "wait-until PopPanel_Double/btn_Random 30\ntap PopPanel_Double/btn_Random\n", "credited"},
      {"NoPrize", {played, noGift, Board('5')}, "", "no prize step"},
  };
  for (const Case& roll : cases) {
    SCOPED_TRACE(roll.name);
    TempFolder folder;
    const auto data = folder.Path() / "data";
    Stage(data, roll.staged);
    const auto setting = WriteQuickAdSettings(folder.Path(), false, /*adsOn=*/false);
    std::vector<std::string> arguments = DeterministicRun(
        data, setting,
        folder.Write("play.txt", "wait-until rect_Top 30\nframes 30\ntap BtnRoll\n" + roll.answer +
                                     "wait-until BtnRoll 30\nframes 120\n"));
    *(std::find(arguments.begin(), arguments.end(), "--seed") + 1) = roll.seed;
    const auto run = RunTavrin(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string landing = StoredPrefs(data).at("Tavrin_DiceStep");
    EXPECT_EQ(StepEndings(ReadText(data / "tavrin.log")), std::vector<std::string>{landing + " " + roll.ending});
  }
}

// --- A reward in front of a guide -------------------------------------------------------------------

// Package B: the first extra reward pays gold, so the menu's first-cash guide is still to come when
// the lucky draw's dial pays the install's first cash. The prize after it is shown over the lucky
// draw at once, and the guide waits until the player is back on the menu.
TEST(RewardBeforeGuide, TheLuckyDrawShowsItsPrizeWhileTheFirstCashGuideWaits) {
  TempFolder folder;
  const auto data = folder.Path() / "data";
  Stage(data, {{"Tavrin_Gold", "int", "0"}});
  const auto setting = WriteQuickAdSettings(folder.Path(), /*packB=*/true, /*adsOn=*/false);
  std::string script =
      "wait-until PopPanel_Terms/btn_Accept 30\ntap PopPanel_Terms/btn_Accept\n"
      "wait-until PopPanel_ExtraReward/btn_Open 10\ntap PopPanel_ExtraReward/btn_Open\n"
      "wait-until PopPanel_ExtraReward/btn_Get 10\ntap PopPanel_ExtraReward/btn_Get\n"
      "frames 180\ntap btn_Phone\n";
  // The third spin pays the first cash; the fourth pays 5000 gold.
  for (int spin = 0; spin < 4; ++spin) {
    script += "wait-until LD_Main/btn_start 10\ntap LD_Main/btn_start\nwait-until LD_Pop/btn_claim 10\n"
              "tap LD_Pop/btn_claim\nframes 120\n";
  }
  script += "wait-until LD_Main/btn_back 10\ntap LD_Main/btn_back\nwait-until trans_guideMask 10\n";
  const auto run = RunTavrin({"--headless", "--fixed-dt", "0.0166667", "--clock", "2024-05-15 10:00:25", "--seed",
                              "125", "--data-dir", data.string(), "--setting", setting.string(), "--script",
                              folder.Write("play.txt", script).string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadText(data / "tavrin.log");
  EXPECT_NE(log.find("LD_Pop claim 1 "), std::string::npos) << "the third prize was the first cash";
  EXPECT_NE(log.find("LD_Pop claim 2 5000"), std::string::npos);
  EXPECT_EQ(StoredPrefs(data).count("Tavrin_PendingRewards"), 0u) << "every prize was claimed";
}

}  // namespace
}  // namespace tavrin::test_support
