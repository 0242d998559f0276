#pragma once
// tavrin simulate: many players of the real game at once, each a headless session driven by the
// simulator's bot, and a report of what they earned, played and watched day by day.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
  std::filesystem::path tuningFile;  // changed tuning fields, laid over the shipped tuning
  int shard = 0, shards = 0;         // play the shard-th of `shards` slices of the players; 0: all
};

// `tavrin simulate merge`: shards of one run joined into one run folder.
struct MergeOptions {
  std::vector<std::filesystem::path> shards;
  std::filesystem::path out;
  bool report = true;
};

// `tavrin simulate compare`: two runs side by side, figure by figure.
struct CompareOptions {
  std::filesystem::path runA, runB, out;
  bool report = true;
};

// The seed of player `index`'s session: the same whatever the number of jobs.
std::uint32_t PlayerSeed(std::uint32_t seed, int index);

int RunSimulate(const SimulateOptions& options, const char* argv0);
int RunSimulateMerge(const MergeOptions& options);
int RunSimulateCompare(const CompareOptions& options);

// The plots: makes sure the plotting library is there (installing it, and saying so in one line,
// when it is not) and runs `script` from tools/sim with `arguments`. False with a message on stderr.
bool EnsurePlotting(const char* command);
// Creates the folder a command writes into, and with `report` makes sure the plots can be drawn
// there before any work starts. False with a message on stderr.
bool MakeRunFolder(const char* command, const std::filesystem::path& out, bool report);
bool DrawPlots(const char* command, const std::string& script, const std::vector<std::filesystem::path>& arguments);

}  // namespace tavrin::app
