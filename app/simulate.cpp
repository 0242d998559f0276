/*
 * Plays many simulated players of the game side by side in one process and turns their days into
 * tables, a summary and, if asked, plots. RunSimulate checks the options, writes the settings and
 * the run record to the output folder, then starts threads that take player numbers from a shared
 * counter. PlayOne runs one session driven by a SimBot and leaves its rows in a scratch folder;
 * `Progress` carries counts and failures back. Once the threads are joined, the rows are read in
 * player order and written by WriteTables. RunSimulateMerge joins the day rows of matching shards
 * and ends in the same WriteTables.
 */
#include "app/simulate.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <thread>

#include "app/game_runner.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "app/sim_bot.h"
#include "app/simulate_tables.h"
#include "app/simulate_tuning.h"
#include "engine/res/resources.h"

namespace tavrin::app {

namespace {

using Clock = std::chrono::steady_clock;

// Every player opens the game on this morning and at this time on each day after.
constexpr const char* kFirstMorning = "2024-05-15 09:00:00";

// The shortest text that reads back as the same number: the replay line must give the same step.
std::string Exact(double value) {
  std::ostringstream text;
  // 17 significant digits are enough to bring a finite double back bit for bit: 0.1 is written as
  // 0.10000000000000001.
  text << std::setprecision(17) << value;
  return text.str();
}

// The settings the players run on: the given ones (or the shipped ones) with ads on, on a simulated
// network that is always ready and answers at once, and the package asked for.
bool WriteSimSetting(const SimulateOptions& options, const std::filesystem::path& assets,
                     const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path base = ResolveSettingFile(options.settingFile, assets);
  const std::optional<std::string> text = engine::ReadFileText(base);
  // With exceptions off, malformed text parses to a discarded value and an unreadable file gives
  // null. Neither is an object, so both end in the error below.
  nlohmann::json setting = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!setting.is_object()) {
    error = "the settings " + base.string() + " are not a JSON object";
    return false;
  }
  // Just the keys set from here on are replaced; the rest of the base settings reach the players
  // as they were.
  setting["ad_open"] = true;
  setting["defaultPackB"] = options.package == "B";
  // A rewarded ad still counts down (a second), so a player who closes it at once goes without its
  // reward; a watcher skips the wait, as the test ad allows.
  const nlohmann::json unit = {{"ready", true}, {"failedLoads", 0}, {"displayFails", false}, {"seconds", 1}};
  setting["simulatedAds"] = {{"loadDelay", 0}, {"rewarded", unit}, {"interstitial", unit}};
  std::ofstream out(file);
  // The flush comes before the stream is tested, so a write that fails late, on a full disk for
  // instance, is still reported.
  out << setting.dump(2) << '\n' << std::flush;
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// The command line that replays player `index` from a fresh data folder.
std::string ReplayLine(const SimulateOptions& options, const std::filesystem::path& assets,
                       const std::filesystem::path& setting, int index) {
  // Shipped assets need no option in the replay; a tuned run has to name the folder its players
  // read.
  const std::string tunedAssets = options.tuningFile.empty() ? "" : " --assets " + assets.string();
  // The seed given is the player's derived one, not the run's, because the replay is a single game
  // that knows nothing of player numbers.
  return "tavrin --headless" + tunedAssets + " --seed " + std::to_string(PlayerSeed(options.seed, index)) + " --clock \"" +
         kFirstMorning + "\" --fixed-dt " + Exact(options.fixedDt) + " --setting " + setting.string() +
         " --data-dir DIR --script FILE";
}

// What the players tell the progress bar as they go.
struct Progress {
  // Atomics can be neither copied nor moved, so the vector gets its full size here and is not
  // resized. In a shard that starts at player 200, player 250 reports in slot 50.
  explicit Progress(int players) : rolls(static_cast<std::size_t>(players)) {}
  std::vector<std::atomic<std::int64_t>> rolls;  // by player, counted from the first of the shard
  std::atomic<int> done{0};
  // Held by the workers while they add to `failed`. The main thread reads the list without it, but
  // only after joining them.
  std::mutex failedGuard;
  std::vector<int> failed;
};

// One player, on the calling thread: its run is a session of its own (its own runtime, so its own
// scheduler, frame time, random source, clock and store) beside the other players' in this process.
// Reports its rolls in `progress` as it goes and writes its rows and its messages to the scratch
// folder.
void PlayOne(const SimulateOptions& options, const std::filesystem::path& assets, const std::filesystem::path& setting,
             const std::filesystem::path& scratch, int index, int first, Progress& progress) {
  SimPlan plan;
  // Dereferenced unchecked: RunSimulate has refused an unknown policy before starting a thread.
  plan.policy = *ParseSimPolicy(options.policy);
  plan.days = options.days;
  plan.minutesPerDay = options.minutes;
  plan.firstMorning = *engine::DateTime::Parse(kFirstMorning);
  SimBot bot(plan);
  std::atomic<std::int64_t>& rolls = progress.rolls[static_cast<std::size_t>(index - first)];

  GameOptions game;
  game.headless = true;
  game.quiet = true;
  // The recorded player's store is kept beside the tables, to hold a replay against.
  const bool recorded = options.recordPlayer && *options.recordPlayer == index;
  game.dataDir = (recorded ? std::filesystem::absolute(options.out) : scratch) / ("player-" + std::to_string(index));
  std::error_code ec;
  // The output folder may hold this player's store from an earlier run; left there, the player
  // would carry on from it and the replay from a fresh folder would differ.
  if (recorded) std::filesystem::remove_all(game.dataDir, ec);
  game.assetsDir = assets;
  game.settingFile = setting;
  game.seed = PlayerSeed(options.seed, index);
  game.clock = kFirstMorning;
  game.fixedDt = options.fixedDt;
  // The bot hears the session's log here and gives its commands through `game.bot` below. Both
  // refer to locals of this function, which therefore have to live until RunGame returns.
  game.logSink = &bot;
  game.logFile = recorded;
  // A player's own messages go to its file, so the progress bar stays readable.
  std::ofstream messages(scratch / ("player-" + std::to_string(index) + ".err"));
  game.messages = &messages;
  std::int64_t calls = 0;
  game.bot = [&](const ScriptRunner& runner) {
    // Published once every 4096 commands to keep the reading of the counters rare. Relaxed order
    // will do, since the figure only feeds the progress bar and is stored again when the player
    // ends.
    if (++calls % 4096 == 0) rolls.store(bot.RollsSoFar(), std::memory_order_relaxed);
    return bot.Next(runner);
  };
  std::ofstream record;
  // For the other players the stream stays unopened, and an unopened stream still counts as good
  // in the check at the end.
  if (recorded) {
    record.open(options.recordFile);
    record << "# The taps of simulated player " << index << " (" << options.policy << ", package " << options.package
           << "). Replay from a fresh data folder with\n# " << ReplayLine(options, assets, setting, index) << '\n';
    game.record = [&record](const std::string& line) { record << line << '\n'; };
  }
  const int code = RunGame(game, "tavrin");
  // Flushed so that a failed write shows in the state of `record` when it is tested below.
  if (record.is_open()) record.flush();
  messages.flush();

  std::ofstream rows(scratch / ("player-" + std::to_string(index) + ".csv"));
  for (const SimDay& day : bot.Days()) rows << DayRow(index, day) << '\n';
  rows.flush();
  // The store goes as soon as its player is done, so the scratch folder, which may be in memory,
  // does not fill up with finished players.
  if (!recorded) std::filesystem::remove_all(game.dataDir, ec);
  // Brings in the rolls made since the last 4096th command. With the last day closed, the bot
  // answers from its own sum of the closed days.
  rolls.store(bot.RollsSoFar(), std::memory_order_relaxed);
  // A player fails if its session ends with an error, its rows cannot be written, or its tap
  // record could not be opened or written.
  if (code != kExitOk || !rows || !record.good()) {
    const std::lock_guard<std::mutex> lock(progress.failedGuard);
    progress.failed.push_back(index);
  }
  // Counted for failed players too, or the loop in RunSimulate would wait forever. It comes last,
  // and its release order pairs with the acquire load there, so a player counted as done has its
  // rows on file.
  progress.done.fetch_add(1, std::memory_order_release);
}

// Rounds to the nearest second and takes a negative time as 0. Seconds are padded only after
// minutes, and minutes are not split into hours: 7.2 gives "7s", 65.4 gives "1m05s", 3700 gives
// "61m40s".
std::string Duration(double seconds) {
  const int s = static_cast<int>(std::max(0.0, seconds) + 0.5);
  std::ostringstream text;
  if (s >= 60) text << s / 60 << "m";
  text << std::setw(s >= 60 ? 2 : 1) << std::setfill('0') << s % 60 << "s";
  return text.str();
}

// Redraws one line in place on a terminal; elsewhere, such as in a log file, it writes a new line
// at intervals of at least ten seconds, plus the last one.
class ProgressBar {
 public:
  // The terminal test is made on standard error because the bar is drawn there, which leaves
  // standard output to the title and the results.
  ProgressBar(int players) : players_(players), tty_(isatty(STDERR_FILENO)) {}
  void Draw(int done, std::int64_t rolls, double seconds, bool last = false) {
    const double rate = seconds > 0 ? rolls / seconds : 0;
    // Assumes the remaining players go at the average pace so far: 25 of 100 done in 50 s leaves
    // 50 * 75 / 25 = 150 s. With none done there is no pace yet, and "..." is shown.
    const double left = done > 0 ? seconds * (players_ - done) / done : 0;
    std::ostringstream line;
    constexpr int kWidth = 30;
    const int filled = players_ > 0 ? kWidth * done / players_ : kWidth;
    // The trailing spaces cover the end of the previous drawing when the new line is shorter, as
    // '\r' moves the cursor back without erasing.
    line << "[" << std::string(static_cast<std::size_t>(filled), '#') << std::string(static_cast<std::size_t>(kWidth - filled), '.')
         << "] " << done << "/" << players_ << " players  " << static_cast<std::int64_t>(rate) << " rolls/s  "
         << (done > 0 ? Duration(left) + " left" : std::string("...")) << "   ";
    if (tty_) {
      std::cerr << '\r' << line.str() << (last ? "\n" : "") << std::flush;
    } else if (last || seconds - lastLine_ >= 10) {
      std::cerr << line.str() << '\n';
      lastLine_ = seconds;
    }
  }

 private:
  int players_;
  bool tty_;
  // Starting from 0 means a log gets its first line after ten seconds; a shorter run writes just
  // the final one.
  double lastLine_ = 0;
};

// The path comes from a macro, so it is fixed when the program is built: the tools are looked for
// beside that assets folder, wherever the program is run from.
std::filesystem::path SimTools() { return std::filesystem::path(TAVRIN_SOURCE_ASSETS).parent_path() / "tools"; }

// For the command lines given to std::system, where a path with spaces has to stay one argument.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

// Depends on nothing but the pair, so a player has the same game whatever the shard, the number of
// jobs or the order of play. A change to the mixing gives every player another game for the same
// --seed.
std::uint32_t PlayerSeed(std::uint32_t seed, int index) {
  // splitmix64 over (seed, index): neighbouring players get unrelated streams.
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) + static_cast<std::uint64_t>(index) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // The low 32 bits of the mixed value become the seed.
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

bool EnsurePlotting(const char* command) {
  // The probe names the same interpreter as DrawPlots, so what it finds holds for the plots as
  // well.
  if (std::system("/usr/bin/python3 -c 'import matplotlib' >/dev/null 2>&1") == 0) return true;
  // Flushed so the notice appears before anything the install script prints.
  std::cout << command << ": installing the plotting library (Debian's python3-matplotlib) first\n" << std::flush;
  const std::string install = Quoted(SimTools() / "install-deps.sh") + " python3-matplotlib >/dev/null";
  if (std::system(install.c_str()) == 0) return true;
  std::cerr << command << ": the plotting library could not be installed (" << install
            << "); --no-report writes the tables without plots\n";
  return false;
}

// A folder that already exists is no error. The plotting library is seen to here, before the long
// part of the run, so a machine that cannot draw is found out before any player starts.
bool MakeRunFolder(const char* command, const std::filesystem::path& out, bool report) {
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << command << ": cannot create " << out.string() << " (" << ec.message() << ")\n";
    return false;
  }
  return !report || EnsurePlotting(command);
}

// Called once the tables are on disk, so a failure here costs the plots alone; the printed command
// can be run again by hand.
bool DrawPlots(const char* command, const std::string& script, const std::vector<std::filesystem::path>& arguments) {
  std::string line = "/usr/bin/python3 " + Quoted(SimTools() / "sim" / script);
  for (const std::filesystem::path& argument : arguments) line += " " + Quoted(argument);
  if (std::system(line.c_str()) == 0) return true;
  std::cerr << command << ": the plots could not be drawn (" << line << ")\n";
  return false;
}

namespace {

// The record of what the options play, with the tuning's hash; the version from the settings.
RunRecord RecordOf(const SimulateOptions& options, const nlohmann::json& tuning, const std::filesystem::path& setting) {
  // RunSimulate calls this twice: first without settings, just to learn the player range, then
  // with the written settings to get the version.
  RunRecord record;
  const nlohmann::json settings =
      nlohmann::json::parse(engine::ReadFileText(setting).value_or("{}"), nullptr, false);
  // A missing key, or settings that are not an object, gives "?" rather than an error. dump()
  // takes a string or a number alike but leaves the quotes on a string, hence the erase below.
  const auto text = [&](const char* key) {
    return settings.is_object() && settings.contains(key) ? settings[key].dump() : std::string("?");
  };
  std::string version = text("version");
  std::erase(version, '"');
  record.version = version + " (" + text("bundleVersion") + ")";
  record.package = options.package;
  record.policy = options.policy;
  record.seed = options.seed;
  record.players = options.players;
  record.days = options.days;
  record.minutes = options.minutes;
  record.fixedDt = options.fixedDt;
  // The file name alone is recorded, so shards started from different folders can still have equal
  // records when they are merged.
  if (!options.settingFile.empty()) record.setting = options.settingFile.filename().string();
  if (!options.tuningFile.empty()) record.tuning = options.tuningFile.filename().string();
  // The hash is taken over the parsed values written out again, so the spacing and key order of
  // the tuning file do not change it.
  record.tuningHash = ShortHash(tuning.dump());
  record.shard = options.shard;
  record.shards = options.shards;
  return record;
}

// The tables and the summary of the players [first, end) from their scratch rows.
bool WriteTables(const std::filesystem::path& out, const std::string& daysText, const RunRecord& record,
                 std::string& summary) {
  // `daysText` holds rows without a header, each ended by a newline; the header is put in front
  // both for this parse and for days.csv.
  const CsvTable days = CsvTable::Parse(DayHeader() + "\n" + daysText);
  summary = Summary(days, record);
  std::ofstream daysFile(out / "days.csv"), playersFile(out / "players.csv"), summaryFile(out / "summary.txt");
  daysFile << DayHeader() << '\n' << daysText << std::flush;
  playersFile << PlayersTable(days, record.seed) << std::flush;
  summaryFile << summary << std::flush;
  // True only if all three files were opened and fully written; the flushes above bring out late
  // write errors before this test.
  return daysFile && playersFile && summaryFile;
}

}  // namespace

// Returns kExitUsage for options that cannot be played and kExitFailure when the run itself fails.
int RunSimulate(const SimulateOptions& options, const char* argv0) {
  constexpr const char* kCommand = "tavrin simulate";
  if (!ParseSimPolicy(options.policy)) {
    std::cerr << kCommand << ": --policy " << options.policy << " is not one of " << SimPolicyNames() << '\n';
    return kExitUsage;
  }
  // `shards` of 0 stands for a whole run and skips this check.
  if (options.shards > 0 && (options.shard < 1 || options.shard > options.shards || options.shards > options.players)) {
    std::cerr << kCommand << ": --shard " << options.shard << "/" << options.shards
              << " is not one of 1/N to N/N with N at most the " << options.players << " players\n";
    return kExitUsage;
  }
  // Players are numbered from 0, so of 100 players the last that can be recorded is 99.
  if (options.recordPlayer && *options.recordPlayer >= options.players) {
    std::cerr << kCommand << ": --record-player " << *options.recordPlayer << " is not one of the "
              << options.players << " players (0 to " << options.players - 1 << ")\n";
    return kExitUsage;
  }
  const std::filesystem::path shippedAssets = ResolveAssetsDir(options.assetsDir, argv0);
  std::string error;
  const std::optional<nlohmann::json> tuning = PatchedTuning(shippedAssets, options.tuningFile, error);
  if (!tuning) {
    std::cerr << kCommand << ": " << error << '\n';
    // An error with a tuning file the user gave is put down to the command line; without one, the
    // shipped tuning is at fault.
    return options.tuningFile.empty() ? kExitFailure : kExitUsage;
  }
  RunRecord record = RecordOf(options, *tuning, {});
  // `end` is one past the last player, here and in the loops below.
  const int first = record.FirstPlayer(), end = record.EndPlayer();
  if (options.recordPlayer && (*options.recordPlayer < first || *options.recordPlayer >= end)) {
    std::cerr << kCommand << ": --record-player " << *options.recordPlayer << " is not in shard " << options.shard
              << "/" << options.shards << " (players " << first << " to " << end - 1 << ")\n";
    return kExitUsage;
  }
  // Comes after the option checks, so a refused command leaves no folder behind.
  if (!MakeRunFolder(kCommand, options.out, options.report)) return kExitFailure;
  const std::filesystem::path out = std::filesystem::absolute(options.out);
  // A changed tuning is played from a folder of links to the shipped assets with the tuning in its
  // place; it stays beside the tables, so the recorded player's replay line can name it.
  std::filesystem::path assets = shippedAssets;
  if (!options.tuningFile.empty()) {
    assets = out / "assets";
    if (!MakeTunedAssets(shippedAssets, *tuning, assets, error)) {
      std::cerr << kCommand << ": " << error << '\n';
      return kExitFailure;
    }
    std::ofstream(out / "tuning.json") << tuning->dump(2) << '\n';
  }
  std::error_code ec;
  const std::filesystem::path setting = out / "setting.json";
  if (!WriteSimSetting(options, shippedAssets, setting, error)) {
    std::cerr << kCommand << ": " << error << '\n';
    return kExitFailure;
  }
  // Made again now that the settings file exists, so the record and the title carry the version.
  record = RecordOf(options, *tuning, setting);
  if (!WriteRunRecord(out, record, error)) {
    std::cerr << kCommand << ": " << error << '\n';
    return kExitFailure;
  }
  // The players' stores live in memory where the system offers a memory file system.
  const std::filesystem::path shm = "/dev/shm";
  // The process id in the name keeps two simulations on one machine out of each other's files.
  const std::filesystem::path scratch =
      (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
      ("tavrin-sim-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch, ec);
  if (ec) {
    std::cerr << kCommand << ": cannot create " << scratch.string() << " (" << ec.message() << ")\n";
    return kExitFailure;
  }

  const int count = end - first;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // hardware_concurrency() may return 0, which counts as one core. There are never more threads
  // than players: 3 players on 8 cores get 3.
  const int jobs = std::min(count, options.jobs > 0 ? options.jobs : cores);
  std::cout << record.Title() << "\n" << kCommand << ": players " << first << " to " << end - 1 << " on " << jobs
            << " jobs\n"
            << std::flush;

  // `jobs` threads, each playing the next player not yet taken until none is left; the players' order
  // of play does not matter, as each draws from its own seeded source.
  const Clock::time_point started = Clock::now();
  Progress progress(count);
  std::atomic<int> next{first};
  std::vector<std::thread> workers;
  for (int job = 0; job < jobs; ++job) {
    workers.emplace_back([&] {
      // fetch_add hands each number to one thread only. Each thread stops on its first number past
      // the range, so with 4 jobs and an `end` of 100 the counter finishes at 104.
      for (int index; (index = next.fetch_add(1)) < end;) PlayOne(options, assets, setting, scratch, index, first, progress);
    });
  }
  ProgressBar bar(count);
  const auto totalRolls = [&progress] {
    std::int64_t total = 0;
    for (const std::atomic<std::int64_t>& rolls : progress.rolls) total += rolls.load(std::memory_order_relaxed);
    return total;
  };
  // Waits on the count rather than in join(), so the bar can be redrawn five times a second.
  while (progress.done.load(std::memory_order_acquire) < count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bar.Draw(progress.done.load(), totalRolls(), std::chrono::duration<double>(Clock::now() - started).count());
  }
  // After the joins the roll total is final and `failed` can be read without its lock.
  for (std::thread& worker : workers) worker.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const std::int64_t rolls = totalRolls();
  bar.Draw(count, rolls, seconds, true);

  std::vector<int>& failed = progress.failed;
  // Threads add failures as they come; sorting makes the player named below the lowest-numbered
  // one.
  std::sort(failed.begin(), failed.end());
  failed.erase(std::unique(failed.begin(), failed.end()), failed.end());
  if (!failed.empty()) {
    // At most the last 2000 characters of its messages are shown: from 5000, those from 3000 on.
    const std::string err = engine::ReadFileText(scratch / ("player-" + std::to_string(failed[0]) + ".err")).value_or("");
    std::cerr << kCommand << ": " << failed.size() << " players failed, the first is player " << failed[0]
              << (err.empty() ? std::string() : ":\n" + err.substr(err.size() > 2000 ? err.size() - 2000 : 0)) << '\n';
    std::filesystem::remove_all(scratch, ec);
    return kExitFailure;
  }

  // The tables, in player order whatever order the players finished in.
  std::string daysText;
  // Reached only if no player failed, so each player's row file was written in full.
  for (int index = first; index < end; ++index) {
    daysText += engine::ReadFileText(scratch / ("player-" + std::to_string(index) + ".csv")).value_or("");
  }
  std::filesystem::remove_all(scratch, ec);
  std::string summary;
  if (!WriteTables(out, daysText, record, summary)) {
    std::cerr << kCommand << ": cannot write the tables in " << out.string() << '\n';
    return kExitFailure;
  }
  // For example, 90000 rolls in 30 s are 180000 a minute, or 45000 a minute per job on 4 jobs.
  const double perMinute = seconds > 0 ? rolls * 60.0 / seconds : 0;
  std::ostringstream speed;
  speed << "dice rolls: " << rolls << " in " << std::fixed << std::setprecision(1) << seconds
        << " s of wall time on " << jobs << " jobs: " << static_cast<std::int64_t>(perMinute) << " a minute, "
        << static_cast<std::int64_t>(perMinute / jobs) << " a minute per job\n";
  // Wall time changes from run to run, so it has a file of its own and stays out of summary.txt.
  std::ofstream(out / "speed.txt") << speed.str();
  std::cout << summary << speed.str() << "tables: " << (out / "days.csv").string() << ", "
            << (out / "players.csv").string() << '\n';
  if (options.recordPlayer) std::cout << "taps of player " << *options.recordPlayer << ": " << options.recordFile.string() << '\n';
  if (options.report && !DrawPlots(kCommand, "report.py", {out})) return kExitFailure;
  return kExitOk;
}

// Needs at least one shard folder, since the first record is the one the others are held against.
int RunSimulateMerge(const MergeOptions& options) {
  constexpr const char* kCommand = "tavrin simulate merge";
  std::string error;
  std::vector<RunRecord> records;
  for (const std::filesystem::path& folder : options.shards) {
    std::optional<RunRecord> record = ReadRunRecord(folder, error);
    if (!record) {
      std::cerr << kCommand << ": " << error << '\n';
      return kExitUsage;
    }
    records.push_back(*record);
  }
  // Shards of one run: the same run record but for the shard, each of 1..N once.
  RunRecord whole = records.front();
  whole.shard = whole.shards = 0;
  // Slot k holds the position of the folder with shard k+1. The number of folders, which no
  // position reaches, marks an empty slot. Folders given as 2/3, 3/3, 1/3 fill it as {2, 0, 1}.
  std::vector<std::size_t> byShard(static_cast<std::size_t>(records.front().shards), options.shards.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    RunRecord same = records[i];
    const int shard = same.shard;
    same.shard = same.shards = 0;
    const std::string where = options.shards[i].string();
    // The shard fields are zeroed before the comparison, as they differ by design, so the shard
    // count is compared on its own.
    if (records[i].shards != records.front().shards || ToJson(same) != ToJson(whole)) {
      std::cerr << kCommand << ": " << where << " is not a shard of the same run as " << options.shards.front().string()
                << " (" << records[i].Title() << " against " << records.front().Title() << ")\n";
      return kExitUsage;
    }
    // The test for a whole run has to come first: `byShard` is then empty and must not be indexed.
    if (records[i].shards == 0 || byShard[static_cast<std::size_t>(shard - 1)] != options.shards.size()) {
      std::cerr << kCommand << ": " << where << (records[i].shards == 0 ? " is a whole run, not a shard" : " repeats shard " + std::to_string(shard)) << '\n';
      return kExitUsage;
    }
    byShard[static_cast<std::size_t>(shard - 1)] = i;
  }
  std::string daysText;
  for (std::size_t k = 0; k < byShard.size(); ++k) {
    // Gaps can be seen only now, with all folders placed. Going by slot also puts the rows in
    // shard order, whatever order the folders were named in.
    if (byShard[k] == options.shards.size()) {
      std::cerr << kCommand << ": shard " << k + 1 << "/" << byShard.size() << " is missing\n";
      return kExitUsage;
    }
    const std::filesystem::path file = options.shards[byShard[k]] / "days.csv";
    const std::optional<std::string> text = engine::ReadFileText(file);
    // The whole header line has to match, or rows with other columns would be joined under this
    // one.
    if (!text || !text->starts_with(DayHeader() + "\n")) {
      std::cerr << kCommand << ": " << file.string() << " is missing or not a days table of this version\n";
      return kExitUsage;
    }
    // Drops the header and its newline, leaving bare rows as WriteTables expects.
    daysText += text->substr(DayHeader().size() + 1);
  }
  if (!MakeRunFolder(kCommand, options.out, options.report)) return kExitFailure;
  const std::filesystem::path out = std::filesystem::absolute(options.out);
  std::error_code ec;
  // What the shards played beside the tables: the settings, and a changed tuning where there was one.
  for (const char* played : {"setting.json", "tuning.json"}) {
    if (std::filesystem::exists(options.shards.front() / played)) {
      // The first shard can speak for all, as their records were found equal. Overwriting lets a
      // merge be repeated into the same folder.
      std::filesystem::copy_file(options.shards.front() / played, out / played,
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
  std::string summary;
  // The summary and the players table are worked out afresh from all the rows, not put together
  // from those of the shards.
  if (!WriteRunRecord(out, whole, error) || !WriteTables(out, daysText, whole, summary)) {
    std::cerr << kCommand << ": cannot write the tables in " << out.string() << '\n';
    return kExitFailure;
  }
  std::cout << summary << "tables: " << (out / "days.csv").string() << ", " << (out / "players.csv").string() << '\n';
  if (options.report && !DrawPlots(kCommand, "report.py", {out})) return kExitFailure;
  return kExitOk;
}

}  // namespace tavrin::app
