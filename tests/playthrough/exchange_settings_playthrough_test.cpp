// The side settings menu, the exchange tasks and the exchange in package B, every control tapped
// once through the menu's buttons: the switches stored, the shortcuts switching the game, the tasks
// holding the cash-out back until one is done, the tips, and the redeem page asked for with the
// balances the store holds (headless: logged, with no browser started).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/play_script.h"

namespace tavrin {
namespace {

using namespace test_support;

// PATH with `folder` in front for as long as it lives, so a game that started an opener would find
// the recording one there before the system's xdg-open.
class PathInFront {
 public:
  explicit PathInFront(const std::filesystem::path& folder) {
    const char* path = std::getenv("PATH");
    saved_ = path ? path : "";
    setenv("PATH", (folder.string() + ":" + saved_).c_str(), 1);
  }
  ~PathInFront() { setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

std::string Dump(const std::filesystem::path& folder, const std::string& name) {
  return "dump " + (folder / (name + ".json")).string() + "\n";
}

// Opens the settings menu and waits out its slide, after which it takes input.
const std::string kOpenSettings = "tap btn_Setting\nseconds 0.5\n";

std::string Script(const std::filesystem::path& dumps) {
  std::string script = "wait-until btn_Setting 30\nseconds 2\n" + kOpenSettings +
                       "tap PopPanel_Setting/tog_Sound\ntap PopPanel_Setting/tog_Music\n";
  for (const char* game : {"Wheel", "Slots", "Scratch", "Dice"}) {
    if (std::string(game) != "Wheel") script += kOpenSettings;
    script += "tap PopPanel_Setting/btn_" + std::string(game) + "\nseconds 1\n" + Dump(dumps, game);
  }
  // The backdrop beside the menu, then the close button; then the shop, which leads to the tasks.
  script += kOpenSettings + "drag PopPanel_Setting/Backdrop 400 0 400 0 0.05\nseconds 0.5\n" + kOpenSettings +
            "tap PopPanel_Setting/btn_Close\nseconds 0.5\n" + kOpenSettings +
            "tap PopPanel_Setting/btn_Shop\nseconds 0.5\n"
            "tap PopPanel_ExchangeTask/btn_Cashout\nseconds 0.3\n" + Dump(dumps, "taskTip") +
            "seconds 1.5\ntap PopPanel_ExchangeTask/btn_Back\nseconds 0.5\n"
            "tap btn_Cash\nseconds 0.5\n" + Dump(dumps, "tasks") + "tap PopPanel_ExchangeTask/btn_Back\nseconds 0.5\n";
  // The hundredth rewarded ad: cash taken into the wallet, and the guides to the cash and the
  // tokens that the first cash brings.
  script += "show PopPanel_Cashout\nseconds 1.5\ntap PopPanel_Cashout/btn_savewallet\n"
            "tap-any btn_SkipAd 5\ntap-any btn_CloseAd 5\nseconds 2\n"
            "tap-any trans_guideMask 5\nseconds 1\ntap-any trans_guideMask 5\nseconds 1\n";
  script += "tap btn_Cash\nseconds 0.5\n" + Dump(dumps, "cash") + "tap Redeem_5\nseconds 0.3\n" +
            Dump(dumps, "redeemTip") + "seconds 1.5\n";
  for (const char* amount : {"10", "50", "100"}) script += "tap Redeem_" + std::string(amount) + "\nseconds 1.8\n";
  script += "tap btn_RedeemWeb\ntap PopPanel_Exchange/btn_back\nseconds 0.5\n"
            "tap btn_SpecialToken\nseconds 0.5\n" + Dump(dumps, "tokens") +
            "tap btn_Exchange_Diamond\nseconds 0.3\n" + Dump(dumps, "tokenTip") + "seconds 1.5\n";
  for (const char* token : {"Amazon", "Fruit", "SSS"}) script += "tap btn_Exchange_" + std::string(token) + "\nseconds 1.8\n";
  // The tasks' own cash-out once a task is done: the exchange opens and stays open.
  script += "tap PopPanel_Exchange/btn_back\nseconds 0.5\nshow PopPanel_ExchangeTask\nseconds 0.5\n"
            "tap PopPanel_ExchangeTask/btn_Cashout\nseconds 1\n" + Dump(dumps, "ledOn") +
            "tap PopPanel_Exchange/btn_back\nseconds 0.5\n" + kOpenSettings +
            "tap PopPanel_Setting/btn_Shop\nseconds 1\n" + Dump(dumps, "shop") + "tap PopPanel_Exchange/btn_back\nseconds 0.5\n";
  return script;
}

nlohmann::json ReadDump(const std::filesystem::path& dumps, const std::string& name) {
  return nlohmann::json::parse(ReadText(dumps / (name + ".json")), nullptr, false);
}

std::string ShownTextUnder(const nlohmann::json& dump, const std::string& pathPart) {
  for (const nlohmann::json& label : dump["texts"]) {
    if (label["path"].get<std::string>().find(pathPart) != std::string::npos) return label["text"];
  }
  return "(not shown)";
}

TEST(ExchangeSettingsPlaythrough, EveryControlOfTheSettingsTheTasksAndTheExchangeInPackageB) {
  TempFolder folder;
  const auto data = folder.Path() / "data", dumps = folder.Path() / "dumps", opened = folder.Path() / "opened.txt";
  std::filesystem::create_directories(dumps);
  const auto opener = folder.Write("xdg-open", "#!/bin/sh\necho \"$1\" >> " + Quote(opened.string()) + "\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // A player past the first launch, one rewarded ad short of the first exchange task.
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "Tavrin_FirstCome", "int", "0"}).exitCode, 0);
  ASSERT_EQ(RunTavrin({"prefs", "set", "--data-dir", data.string(), "RVTime", "int", "99"}).exitCode, 0);
  const auto setting = WriteQuickAdSettings(folder.Path(), /*packB=*/true);
  RunResult run;
  {
    PathInFront path(folder.Path());
    std::vector<std::string> arguments = DeterministicRun(data, setting, folder.Write("play.txt", Script(dumps)));
    arguments.insert(arguments.end(), {"--lang", "en"});
    run = RunTavrin(arguments);
  }
  ASSERT_EQ(run.exitCode, 0) << run.output;

  for (const char* game : {"Wheel", "Slots", "Scratch", "Dice"}) {
    EXPECT_EQ(ReadDump(dumps, game)["gamePanel"], "GamePanel" + std::string(game)) << "the shortcut switches the game";
    EXPECT_TRUE(ReadDump(dumps, game)["popups"].empty()) << "and closes the menu";
  }
  EXPECT_EQ(ShownTextUnder(ReadDump(dumps, "taskTip"), "PopPanel_Tips"), "Complete the tasks first");
  EXPECT_EQ(ReadDump(dumps, "tasks")["popups"], nlohmann::json::array({"PopPanel_ExchangeTask"}))
      << "99 ads: the cash display still leads to the tasks";
  EXPECT_EQ(ShownTextUnder(ReadDump(dumps, "tasks"), "text_progress1"), "99/100");
  EXPECT_EQ(ReadDump(dumps, "cash")["popups"], nlohmann::json::array({"PopPanel_Exchange"})) << "100 ads: the exchange";
  EXPECT_EQ(ShownTextUnder(ReadDump(dumps, "cash"), "text_cashNum"), "$2.50");
  EXPECT_EQ(ShownTextUnder(ReadDump(dumps, "redeemTip"), "PopPanel_Tips"), "Redeeming is not available yet. Keep playing!");
  EXPECT_EQ(ShownTextUnder(ReadDump(dumps, "tokens"), "DiamondTokenNum"), "0/5M");
  EXPECT_EQ(ShownTextUnder(ReadDump(dumps, "tokens"), "cashView"), "(not shown)");
  EXPECT_EQ(ShownTextUnder(ReadDump(dumps, "tokenTip"), "PopPanel_Tips"), "Not enough tokens yet");
  EXPECT_EQ(ReadDump(dumps, "ledOn")["popups"], nlohmann::json::array({"PopPanel_Exchange"}))
      << "the tasks' cash-out closes the tasks and the exchange stays";
  EXPECT_EQ(ReadDump(dumps, "shop")["popups"], nlohmann::json::array({"PopPanel_Exchange"}));

  const auto prefs = StoredPrefs(data);
  EXPECT_EQ(prefs.at("Tavrin_SoundOn"), "0");
  EXPECT_EQ(prefs.at("Tavrin_MusicOn"), "0");
  EXPECT_EQ(prefs.at("RVTime"), "100");
  EXPECT_EQ(prefs.at("Tavrin_Cash"), "250") << "redeeming and exchanging change no balance";
  const std::string log = ReadText(data / "tavrin.log");
  const std::string asked = "[info] Open URL: https://redeem.tavrin.example/redeem/?tokens=0&coins=250&acard=0&scard=0&fcard=0\n";
  EXPECT_NE(log.find(asked), std::string::npos) << "one redeem page, with the stored balances";
  EXPECT_EQ(log.find("Open URL"), log.rfind("Open URL")) << "asked for once";
  EXPECT_FALSE(std::filesystem::exists(opened)) << "a headless run starts no browser: " << ReadText(opened);
}

}  // namespace
}  // namespace tavrin
