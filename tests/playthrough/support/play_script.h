#pragma once
// What the scripted play-throughs share: a deterministic command line, the shipped settings with the
// simulated ads made quick, a generated script that answers whatever the game puts in front of the
// player, and readers for the game's log and its lucky-draw record.
#include <nlohmann/json.hpp>

#include "engine/res/resources.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_tavrin.h"

namespace tavrin::test_support {

inline const char* const kStartClock = "2024-05-15 14:30:00";

// Headless, fixed step, manual clock and seeded random: the same run every time.
inline std::vector<std::string> DeterministicRun(const std::filesystem::path& dataDir,
                                                 const std::filesystem::path& setting,
                                                 const std::filesystem::path& script,
                                                 const std::string& clock = kStartClock) {
  return {"--headless", "--fixed-dt", "0.0166667", "--clock", clock, "--seed", "7",
          "--data-dir", dataDir.string(), "--setting", setting.string(), "--script", script.string()};
}

// The whole text of a file; empty when it cannot be read (the assertions on it then fail plainly).
inline std::string ReadText(const std::filesystem::path& file) { return engine::ReadFileText(file).value_or(""); }

// A game run and what its data folder holds once it has quit.
struct PlayedRun {
  RunResult run;
  std::string log;  // the folder's whole log, the lines of earlier runs on it included
  std::map<std::string, std::string> prefs;
};

// A DeterministicRun of `script` on the data folder `data`, then its log and stored values.
inline PlayedRun PlayDeterministicRun(const std::filesystem::path& data, const std::filesystem::path& setting,
                                      const std::filesystem::path& script, const std::string& clock = kStartClock) {
  PlayedRun played;
  played.run = RunTavrin(DeterministicRun(data, setting, script, clock));
  played.log = ReadText(data / "tavrin.log");
  played.prefs = StoredPrefs(data);
  return played;
}

// The shipped settings, with ads on the simulated network always ready, loading fast and counting
// down for a second, so the run watches ads without spending its time on them; or with ads off.
inline std::filesystem::path WriteQuickAdSettings(const std::filesystem::path& folder, bool packB = false,
                                                  bool adsOn = true) {
  nlohmann::json setting =
      nlohmann::json::parse(ReadText(std::filesystem::path(TAVRIN_ASSETS_DIR) / "ConfigAssets/SettingDefaults.json"));
  setting["ad_open"] = adsOn;
  setting["defaultPackB"] = packB;
  const nlohmann::json unit = {{"ready", true}, {"failedLoads", 0}, {"displayFails", false}, {"seconds", 1}};
  setting["simulatedAds"] = {{"loadDelay", 0.2}, {"rewarded", unit}, {"interstitial", unit}};
  std::ofstream(folder / "setting.json") << setting.dump(2);
  return folder / "setting.json";
}

// Every control that answers a pop-up, best answer first: the ad's skip and close, the notices, the
// rewards taken by ad where offered (so multipliers and doubles are exercised), a slots miss left by
// "no thanks", energy bought when it runs out. The roll button comes after them all, and last the
// surfaces a tap cannot change (the fly effect's cover, the top pop-up, the currency bar), so a tap
// always lands while the game is between answers (fading, counting down, hopping).
inline const std::vector<std::string>& AnswerPaths() {
  static const std::vector<std::string> paths = {
      "btn_SkipAd", "btn_CloseAd", "PopPanel_Terms/btn_Accept", "PopPanel_Rateus/btn_no",
      "PopPanel_ExtraReward/btn_Open", "PopPanel_ExtraReward/btn_Get", "PopPanel_DiceReward/btn_Spin",
      "PopPanel_DiceReward/btn_GiveUp", "PopPanel_DiceReward/btn_Close", "PopPanel_DiceSlots/btn_Nothanks",
      "PopPanel_DiceSlots/btn_Spin", "PopPanel_Double/btn_Random", "PopPanel_Double/btn_Close",
      "PopPanel_DiceBuyEnergy/btn_Buy", "trans_guideMask", "BtnRoll", "Pop_FlyReward", "PopPanelRoot", "rect_Top"};
  return paths;
}

// A script that waits for the terms notice, then taps the best answer `taps` times, `framesBetween`
// frames apart, and lets the last roll or pop-up settle.
inline std::string AnswerEverythingScript(int taps, int framesBetween = 10) {
  std::string tapAny = "tap-any";
  for (const std::string& path : AnswerPaths()) tapAny += " " + path;
  std::string script = "wait-until PopPanel_Terms/btn_Accept 30\n";
  for (int i = 0; i < taps; ++i) script += "frames " + std::to_string(framesBetween) + "\n" + tapAny + "\n";
  return script + "frames 300\n";
}

// A bot of one line repeated `lines` times, with no pause: tap-any waits for whatever the game shows next.
inline std::string OneLineBotScript(int lines) {
  std::string script;
  for (int i = 0; i < lines; ++i) {
    script += "tap-any BtnRoll btn_Accept btn_Buy btn_Open btn_Get btn_Spin btn_Claim btn_Close btn_GiveUp "
              "btn_Nothanks btn_no btn_Go\n";
  }
  return script;
}

// The steps of every roll, from the board's "nextStep = N" log lines.
inline std::vector<int> RollSteps(const std::string& log) {
  static const std::regex line(R"(\[info\] nextStep = (-?\d+))");
  std::vector<int> steps;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    steps.push_back(std::stoi((*it)[1]));
  }
  return steps;
}

struct JournalEntry {
  std::string balance;
  int change = 0;
  int after = 0;
};

// The ledger's "Ledger NAME +C -> A" lines, in order.
inline std::vector<JournalEntry> LedgerJournal(const std::string& log) {
  static const std::regex line(R"(\[info\] Ledger (\S+) ([+-]\d+) -> (-?\d+))");
  std::vector<JournalEntry> entries;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    entries.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3])});
  }
  return entries;
}

// The lucky-draw record ("LD_Save_Data") of a prefs dump.
inline nlohmann::json LuckyDrawRecord(const std::map<std::string, std::string>& prefs) {
  const auto found = prefs.find("LD_Save_Data");
  return found == prefs.end() ? nlohmann::json::object() : nlohmann::json::parse(found->second, nullptr, false);
}

}  // namespace tavrin::test_support
