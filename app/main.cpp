// tavrin: the game, and the tools that testers and designers drive it with.
//
//   tavrin [--headless] [--data-dir DIR] [--assets DIR] [--setting FILE] [--lang LANGUAGE] [--seed N]
//          [--clock "YYYY-MM-DD HH:MM:SS"] [--fixed-dt SECONDS] [--frames N] [--script FILE]
//          [--screenshot FILE] [--window WxH]
//   tavrin prefs dump --data-dir DIR
//   tavrin prefs journal --data-dir DIR [--seq]
//   tavrin prefs set --data-dir DIR KEY int|text VALUE
//   tavrin config check [--assets DIR]
//   tavrin devserver [--port N] [--state FILE] [--host ADDRESS] [--setting FILE]
//   tavrin simulate [--players N] [--days D] [--minutes M] [--seed S] [--package A|B] [--policy NAME]
//                   [--jobs J] [--out DIR] [--record-player K FILE] [--assets DIR] [--setting FILE]
//                   [--tuning FILE] [--shard K/N]
//   tavrin simulate merge DIR... --out DIR
//   tavrin simulate compare RUN_A RUN_B --out DIR
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <charconv>
#include <cstring>
#include <iostream>
#include <sstream>

#include "app/config_command.h"
#include "app/game_runner.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "app/simulate.h"
#include "engine/platform/platform.h"

using namespace tavrin::app;

namespace {

// A number in [minimum, maximum], checked on the text before CLI11 converts it: its conversion lets
// "nan" through and wraps an integer too large for its type.
CLI::Validator NumberFrom(double minimum, double maximum, bool integer) {
  // CLI11 takes an empty string from the check as a pass and other text as the error to print. The
  // limits are captured by value because the validator is stored in the option and runs long after
  // this call has returned.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double value = 0;
        // from_chars stops at the first character it cannot use, so "10x" leaves `end` short of
        // the text's end and is refused below; so are an empty text and one with a leading space
        // or plus.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The digits-only test refuses "5.0", "1e3" and "-1" for whole numbers, though each reads
        // well as a double.
        const bool whole = !integer || text.find_first_not_of("0123456789") == std::string::npos;
        // The range test is written as a negated "inside" because comparisons with NaN are false:
        // "nan" is then not inside and is refused. With `value < minimum || value > maximum` it
        // would pass.
        if (ec != std::errc{} || end != text.data() + text.size() || !whole || !(value >= minimum && value <= maximum)) {
          std::ostringstream range;
          range << "must be " << (integer ? "a whole number" : "a number") << " from " << minimum << " to " << maximum;
          return range.str();
        }
        return {};
      },
      "");
}

// The server is tavrin-devserver beside this program; it takes over this process, so whoever
// started `tavrin devserver` (a test, a tester's shell) stops it as before.
int ExecDevServer(const char* argv0, const std::string& host, int port, const std::filesystem::path& stateFile,
                  const std::filesystem::path& settingFile) {
  const std::string server = BesideExecutable("tavrin-devserver", argv0).string();
  // These strings need names of their own: execl gets bare pointers into them, which must stay
  // valid until the call.
  const std::string portText = std::to_string(port), state = stateFile.string(), setting = settingFile.string();
  // A successful exec drops this process's memory without running destructors or exit handlers, so
  // text still buffered in cout would be lost.
  std::cout.flush();
  // The path is passed twice, first as the file to run and then as the new program's argv[0];
  // host, port, state and setting follow by position. The null that ends the list is cast because
  // a variadic call would not turn a plain 0 into a pointer.
  execl(server.c_str(), server.c_str(), host.c_str(), portText.c_str(), state.c_str(), setting.c_str(),
        static_cast<char*>(nullptr));
  // execl returns only when it failed, so reaching this line is the error case and needs no test.
  std::cerr << "tavrin devserver: cannot start " << server << " (" << std::strerror(errno) << ")\n";
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // Read before anything else and copied into the game's options at the end of main. The field's
  // own default would be taken later, when `game` is constructed.
  const auto startedAt = std::chrono::steady_clock::now();
  engine::platform::TuneAllocator();
  CLI::App cli{"Tavrin: a dice-board casual game, with its tools for testers and designers."};
  // No subcommand is allowed because that is how the game itself is started.
  cli.require_subcommand(0, 1);

  // The options below are bound to these fields by reference and write to them during cli.parse,
  // so the variables must live until then. An option that is not given leaves its field at its
  // default.
  GameOptions game;
  cli.add_flag("--headless", game.headless, "Run without a window and without a sound device");
  cli.add_option("--data-dir", game.dataDir, "Folder of the player's data (default: $XDG_DATA_HOME/tavrin)");
  cli.add_option("--assets", game.assetsDir, "Assets folder (default: installed beside the game, or the source tree)");
  cli.add_option("--setting", game.settingFile, "A setting.json to use instead of the shipped one")
      ->check(CLI::ExistingFile);
  cli.add_option("--lang", game.language, "Device language to report, e.g. pt-BR or en-US");
  cli.add_option("--seed", game.seed, "Seed of the random source, for a repeatable run");
  cli.add_option("--clock", game.clock, "Start the wall clock at this local time, \"YYYY-MM-DD HH:MM:SS\"");
  // The check runs only on text that was given, so the default 0, meaning real frame time, stays
  // possible although 0 cannot be typed. The same holds for --frames, whose default 0 means no
  // limit.
  cli.add_option("--fixed-dt", game.fixedDt, "Advance every frame by this many seconds (deterministic runs)")
      ->check(NumberFrom(1e-4, 1, false));
  cli.add_option("--frames", game.frames, "Stop after this many frames")->check(NumberFrom(1, 1e12, true));
  cli.add_option("--script", game.script, "Automation script to run, one command a line")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", game.screenshot, "Write a PNG of the last frame here when the run ends");
  std::string windowSize;
  cli.add_option("--window", windowSize, "Window size WxH, e.g. 540x1200 for a tall 9:20 phone (headless: the frame's)")
      ->check([](const std::string& text) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // Exactly three conversions means nothing follows the height: "540x1200" gives 3,
        // "540x1200px" gives 4 through `rest`, and "540" gives 1.
        return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x' && w >= 64 && h >= 64 &&
                       w <= 8192 && h <= 8192
                   ? std::string()
                   : "needs WIDTHxHEIGHT, each 64 to 8192, e.g. 540x1200";
      });

  CLI::App* prefs = cli.add_subcommand("prefs", "Read or write the player's stored values");
  // Runs inside cli.parse once the options have been read, so the text has already passed the
  // check above and needs no second test. Without --window both sizes stay 0.
  cli.callback([&] {
    if (!windowSize.empty()) std::sscanf(windowSize.c_str(), "%dx%d", &game.windowWidth, &game.windowHeight);
  });
  // Exactly one of the subcommands must follow, so a bare `tavrin prefs` is a usage error and the
  // dispatch at the end need not test `prefs` itself.
  prefs->require_subcommand(1);
  // The three subcommands can share this variable because only one of them can be given in a run.
  std::filesystem::path prefsDataDir;
  CLI::App* dump = prefs->add_subcommand("dump", "Print every stored key and value, \"key<TAB>value\", sorted");
  dump->add_option("--data-dir", prefsDataDir, "Folder of the player's data")->required();
  CLI::App* journal = prefs->add_subcommand(
      "journal", "Print the store's journal of the player's values, \"name<TAB>change<TAB>after\", oldest first");
  journal->add_option("--data-dir", prefsDataDir, "Folder of the player's data")->required();
  bool journalSeq = false;
  journal->add_flag("--seq", journalSeq,
                    "Start each line with the record's sequence number, which only grows (the oldest records go "
                    "past 20000)");
  CLI::App* set = prefs->add_subcommand("set", "Write one value and save it (to set up a state to test)");
  std::string key, kind, value;
  set->add_option("--data-dir", prefsDataDir, "Folder of the player's data")->required();
  set->add_option("KEY", key, "Store key")->required();
  set->add_option("KIND", kind, "int or text")->required()->check(CLI::IsMember({"int", "text"}));
  // VALUE stays text here even when KIND is int; it is handed to RunPrefsSet together with KIND.
  set->add_option("VALUE", value, "The value")->required();

  CLI::App* config = cli.add_subcommand("config", "Work with the tuning and text assets");
  config->require_subcommand(1);
  std::filesystem::path configAssets;
  CLI::App* check = config->add_subcommand("check", "Verify the tuning and text assets and name each fault");
  check->add_option("--assets", configAssets, "Assets folder (default: as for the game)");

  CLI::App* devserver =
      cli.add_subcommand("devserver", "Serve the attribution check, the remote switch and the event collector locally");
  int devPort = 8765;
  std::filesystem::path devState;
  std::string devHost = "127.0.0.1";
  devserver->add_option("--port", devPort, "Port to listen on; 0 takes a free one (default 8765)")
      ->check(CLI::Range(0, 65535));
  devserver->add_option("--state", devState, "SQLite file of events and marks (default: devserver.db in the data folder)");
  devserver->add_option("--host", devHost, "Address to bind (default 127.0.0.1, this machine only)");
  std::filesystem::path devSetting;
  devserver->add_option("--setting", devSetting, "Settings whose attributionTokens name the events (default: as for the game)");

  CLI::App* simulate = cli.add_subcommand(
      "simulate", "Play many players of the real game headless, in parallel, and report their economy");
  SimulateOptions sim;
  // Holds the two words after the option, K and then FILE. K is still text here and is converted
  // after the parse.
  std::vector<std::string> recordPlayer;
  simulate->add_option("--players", sim.players, "Players to simulate (default 100)")->check(NumberFrom(1, 1e6, true));
  simulate->add_option("--days", sim.days, "Days of play per player (default 7)")->check(NumberFrom(1, 365, true));
  simulate->add_option("--minutes", sim.minutes, "Minutes of play a day (default 20)")->check(NumberFrom(0.5, 1440, false));
  // The upper limit is 2^32 - 1, the largest 32-bit unsigned number, which a double holds exactly;
  // 4294967296 is refused.
  simulate->add_option("--seed", sim.seed, "Seed the players' seeds are drawn from (default 1)")
      ->check(NumberFrom(0, 4294967295.0, true));
  simulate->add_option("--package", sim.package, "A (plain) or B (the cash presentation)")->check(CLI::IsMember({"A", "B"}));
  simulate->add_option("--policy", sim.policy, "watches-every-ad (default; plays every game), never-watches, dice-only")
      ->check(CLI::IsMember({"watches-every-ad", "never-watches", "dice-only"}));
  simulate->add_option("--jobs", sim.jobs, "Players played at once (default: every core)")->check(NumberFrom(1, 1024, true));
  simulate->add_option("--out", sim.out, "Folder for the tables and plots (default ./simulation)");
  simulate->add_option("--fixed-dt", sim.fixedDt, "Seconds of game time a frame (default 0.25)")
      ->check(NumberFrom(1e-4, 1, false));
  simulate->add_option("--record-player", recordPlayer, "Write player K's taps as a script to FILE")
      ->expected(2)
      ->type_name("K FILE");
  simulate->add_option("--assets", sim.assetsDir, "Assets folder (default: as for the game)");
  simulate->add_option("--setting", sim.settingFile, "A setting.json to start from instead of the shipped one")
      ->check(CLI::ExistingFile);
  // The leading "!" makes this a negated flag: giving --no-report stores false in `report`, and
  // leaving it out keeps the field's default.
  simulate->add_flag("!--no-report", sim.report, "Write the tables only, without the plots");
  simulate->add_option("--tuning", sim.tuningFile,
                       "A JSON file of changed tuning fields, laid over the shipped tuning (a JSON merge patch)")
      ->check(CLI::ExistingFile);
  std::string shard;
  simulate->add_option("--shard", shard, "Play the K-th of N slices of the players (the seeds of the whole run)")
      ->type_name("K/N");
  // Without a subcommand `simulate` plays the players itself; with one, merge or compare works on
  // folders of earlier runs.
  simulate->require_subcommand(0, 1);
  CLI::App* merge = simulate->add_subcommand("merge", "Join the shards of one run into one run folder");
  MergeOptions mergeOptions;
  merge->add_option("DIR", mergeOptions.shards, "The shards' run folders")->required()->check(CLI::ExistingDirectory);
  merge->add_option("--out", mergeOptions.out, "Folder for the joined run")->required();
  merge->add_flag("!--no-report", mergeOptions.report, "Write the tables only, without the plots");
  CLI::App* compare = simulate->add_subcommand("compare", "Two runs side by side: each figure with its confidence interval");
  CompareOptions compareOptions;
  compare->add_option("RUN_A", compareOptions.runA, "The first run's folder")->required()->check(CLI::ExistingDirectory);
  compare->add_option("RUN_B", compareOptions.runB, "The second run's folder")->required()->check(CLI::ExistingDirectory);
  compare->add_option("--out", compareOptions.out, "Folder for the tables and plots of the comparison")->required();
  compare->add_flag("!--no-report", compareOptions.report, "Write the tables only, without the plots");

  // The checks that follow the parse sit in the same try block so that a bad K or shard is printed
  // and ends with the same exit code as an error found by CLI11.
  try {
    cli.parse(argc, argv);
    if (!recordPlayer.empty()) {
      int player = -1;
      const std::string& text = recordPlayer[0];
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), player);
      // "abc" fails with an error code, "3x" stops before the end, and "-1" is read but is
      // negative. "0" is valid, as players are counted from 0 here.
      if (ec != std::errc{} || end != text.data() + text.size() || player < 0) {
        throw CLI::ValidationError("--record-player", "K must be a player number from 0, not \"" + text + "\"");
      }
      sim.recordPlayer = player;
      sim.recordFile = recordPlayer[1];
    }
    if (!shard.empty()) {
      char slash = 0, rest = 0;
      // "1/4" gives three conversions, with shard 1 and shards 4. "1/" gives two and "1/4x" gives
      // four, so both are refused. Only the form is tested here; the numbers go on to RunSimulate
      // as read.
      if (std::sscanf(shard.c_str(), "%d%c%d%c", &sim.shard, &slash, &sim.shards, &rest) != 3 || slash != '/') {
        throw CLI::ValidationError("--shard", "must be K/N, the K-th of N slices (1/4), not \"" + shard + "\"");
      }
    }
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it must be caught first, or asking for help would
    // end with the usage error code. Here exit prints the help and returns 0.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints; CLI11's own error number is dropped so that callers see
    // the shared usage code.
    cli.exit(e);
    return kExitUsage;
  }

  if (dump->parsed()) return RunPrefsDump(ResolveDataDir(prefsDataDir));
  if (journal->parsed()) return RunPrefsJournal(ResolveDataDir(prefsDataDir), journalSeq);
  if (set->parsed()) return RunPrefsSet(ResolveDataDir(prefsDataDir), key, kind, value);
  if (devserver->parsed()) {
    // This subcommand has no --assets option, so the settings are looked for in the default assets
    // folder unless --setting names a file. The call returns only if the server could not be
    // started.
    return ExecDevServer(argv[0], devHost, devPort, devState.empty() ? ResolveDataDir({}) / "devserver.db" : devState,
                         ResolveSettingFile(devSetting, ResolveAssetsDir({}, argv[0])));
  }
  // A parent counts as parsed along with its subcommand, so merge and compare must be tested
  // before simulate. In the other order `tavrin simulate merge a b --out c` would start a new
  // simulation.
  if (merge->parsed()) return RunSimulateMerge(mergeOptions);
  if (compare->parsed()) return RunSimulateCompare(compareOptions);
  if (simulate->parsed()) return RunSimulate(sim, argv[0]);
  if (check->parsed()) return RunConfigCheck(ResolveAssetsDir(configAssets, argv[0]));
  // Reached only when no subcommand was given.
  game.startedAt = startedAt;
  return RunGame(game, argv[0]);
}
