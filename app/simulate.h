#pragma once
// tavrin simulate: many players of the real game at once, each a headless session driven by the
// simulator's bot, and a report of what they earned, played and watched day by day.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::app {

struct SimulateOptions {
  int players = 100;
  int days = 7;
  double minutes = 20;  // play time a day, game seconds / 60
  std::uint32_t seed = 1;
  std::string package = "A";
  std::filesystem::path assetsDir;
  std::filesystem::path settingFile;
  int jobs = 0;  // 0: every core
  std::filesystem::path out = "simulation";
  std::string policy = "watches-every-ad";
  double fixedDt = 0.25;
  std::optional<int> recordPlayer;
  std::filesystem::path recordFile;
  bool report = true;  // draw the plots with tools/sim/report.py
};

// The seed of player `index`'s session: the same whatever the number of jobs.
std::uint32_t PlayerSeed(std::uint32_t seed, int index);

int RunSimulate(const SimulateOptions& options, const char* argv0);

}  // namespace tavrin::app
