/*
 * Runs many players of the game side by side, one forked child process per player, and turns what
 * they did into tables, a summary and optional plots. The parent writes the settings file first,
 * because the children read it, then keeps up to `jobs` children running and listens on one pipe
 * they share for their roll counts and final status. A child drives its session with a bot and
 * leaves its rows as a CSV file in the scratch folder. Once the children are done, the parent
 * joins those files in player order and deletes the scratch folder.
 */
#include "app/simulate.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <thread>

#include "app/game_runner.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "app/sim_bot.h"
#include "engine/res/resources.h"

namespace tavrin::app {

namespace {

using Clock = std::chrono::steady_clock;

// Every player opens the game on this morning and at this time on each day after.
constexpr const char* kFirstMorning = "2024-05-15 09:00:00";

// The shortest text that reads back as the same number: the replay line must give the same step.
std::string Exact(double value) {
  std::ostringstream text;
  // Seventeen significant digits are enough for a double to read back unchanged: 0.25 prints as
  // 0.25, while 0.1 prints as 0.10000000000000001.
  text << std::setprecision(17) << value;
  return text.str();
}

// The settings the players run on: the given ones (or the shipped ones) with ads on, on a simulated
// network that is always ready and answers at once, and the package asked for.
bool WriteSimSetting(const SimulateOptions& options, const std::filesystem::path& assets,
                     const std::filesystem::path& file, std::string& error) {
  std::filesystem::path base = options.settingFile;
  if (base.empty()) base = assets / "StreamingAssets/setting.json";
  if (!std::filesystem::exists(base)) base = assets / "ConfigAssets/SettingDefaults.json";
  const std::optional<std::string> text = engine::ReadFileText(base);
  // Parsing with exceptions turned off gives a discarded value for malformed text, and an
  // unreadable file gives null; neither is an object, so both end in the error below.
  nlohmann::json setting = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!setting.is_object()) {
    error = "the settings " + base.string() + " are not a JSON object";
    return false;
  }
  setting["ad_open"] = true;
  setting["defaultPackB"] = options.package == "B";
  // A rewarded ad still counts down (a second), so a player who closes it at once goes without its
  // reward; a watcher skips the wait, as the test ad allows.
  const nlohmann::json unit = {{"ready", true}, {"failedLoads", 0}, {"displayFails", false}, {"seconds", 1}};
  setting["simulatedAds"] = {{"loadDelay", 0}, {"rewarded", unit}, {"interstitial", unit}};
  std::ofstream out(file);
  out << setting.dump(2) << '\n' << std::flush;
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// The per-day table: one header, one row per player and day.
std::string DayHeader() {
  // DayRow writes its cells in this same order, and RunSimulate picks them by position (3 cash, 14
  // rolls, 18 and 19 the ads, the last two the flags), so a new column has to be added in step in
  // these places.
  std::string header =
      "player,day,play_seconds,cash,gold,diamond,amazon,token_777,token_fruits,scratch_tickets,wheel_tickets,"
      "dice_energy,lucky_tickets,phone_debris,rolls,slots_spins,wheel_spins,scratch_cards,rewarded_ads,"
      "interstitial_ads,refused_ads";
  for (const char* kind : kCreditKinds) header += std::string(",credit_") + kind;
  return header + ",task_done,phone_done";
}

std::string DayRow(int player, const SimDay& d) {
  std::ostringstream row;
  row << player << ',' << d.day << ',' << std::llround(d.playSeconds) << ',' << d.cash << ',' << d.gold << ','
      << d.diamond << ',' << d.amazon << ',' << d.token777 << ',' << d.tokenFruits << ',' << d.scratchTickets << ','
      << d.wheelTickets << ',' << d.diceEnergy << ',' << d.luckyTickets << ',' << d.phoneDebris << ',' << d.rolls
      << ',' << d.slotsSpins << ',' << d.wheelSpins << ',' << d.scratchCards << ',' << d.rewardedAds << ','
      << d.interstitialAds << ',' << d.refusedAds;
  for (std::int64_t credit : d.credits) row << ',' << credit;
  // The flags print as 0 or 1, and RunSimulate compares these cells with "1".
  row << ',' << d.taskDone << ',' << d.phoneDone;
  return row.str();
}

// The command line that replays player `index` from a fresh data folder.
std::string ReplayLine(const SimulateOptions& options, const std::filesystem::path& setting, int index) {
  return "tavrin --headless --seed " + std::to_string(PlayerSeed(options.seed, index)) + " --clock \"" +
         kFirstMorning + "\" --fixed-dt " + Exact(options.fixedDt) + " --setting " + setting.string() +
         " --data-dir DIR --script FILE";
}

// One player, in a child process of its own: the game's process-wide state (the scheduler, the frame
// time, the random source, the store in use) is then this player's alone. Reports its rolls on
// `progress` as it goes and writes its rows to `rows`; returns the exit code.
int PlayOne(const SimulateOptions& options, const std::filesystem::path& assets, const std::filesystem::path& setting,
            const std::filesystem::path& scratch, int index, int progress) {
  SimPlan plan;
  // Dereferenced without a test because RunSimulate turns away an unknown policy before it forks.
  plan.policy = *ParseSimPolicy(options.policy);
  plan.days = options.days;
  plan.minutesPerDay = options.minutes;
  plan.firstMorning = *engine::DateTime::Parse(kFirstMorning);
  // The lambda below holds the bot by reference and its days are read after the game ends, so it
  // has to outlive RunGame.
  SimBot bot(plan);

  GameOptions game;
  game.headless = true;
  game.quiet = true;
  // The recorded player's store is kept beside the tables, to hold a replay against.
  const bool recorded = options.recordPlayer && *options.recordPlayer == index;
  game.dataDir = (recorded ? std::filesystem::absolute(options.out) : scratch) / ("player-" + std::to_string(index));
  std::error_code ec;
  // A store left by an earlier run would give the recording a different start from the fresh
  // folder its replay begins with.
  if (recorded) std::filesystem::remove_all(game.dataDir, ec);
  game.assetsDir = assets;
  game.settingFile = setting;
  game.seed = PlayerSeed(options.seed, index);
  game.clock = kFirstMorning;
  game.fixedDt = options.fixedDt;
  std::int64_t calls = 0;
  game.bot = [&](const ScriptRunner& runner) {
    // The count goes out on call 4096, 8192 and so on, not on each call. Lines this short reach a
    // pipe in one piece under POSIX, so the reports of different players do not mix.
    if (++calls % 4096 == 0) {
      const std::string line = "p " + std::to_string(index) + " " + std::to_string(bot.RollsSoFar()) + "\n";
      (void)!write(progress, line.data(), line.size());
    }
    return bot.Next(runner);
  };
  std::ofstream record;
  if (recorded) {
    record.open(options.recordFile);
    record << "# The taps of simulated player " << index << " (" << options.policy << ", package " << options.package
           << "). Replay from a fresh data folder with\n# " << ReplayLine(options, setting, index) << '\n';
    game.record = [&record](const std::string& line) { record << line << '\n'; };
  }
  const int code = RunGame(game, "tavrin");
  if (record.is_open()) record.flush();

  std::ofstream rows(scratch / ("player-" + std::to_string(index) + ".csv"));
  for (const SimDay& day : bot.Days()) rows << DayRow(index, day) << '\n';
  rows.flush();
  // Deleting the store as soon as the session is over keeps the memory file system from filling up
  // with those of finished players.
  if (!recorded) std::filesystem::remove_all(game.dataDir, ec);
  // The "d" line has to come last, since the parent reacts to it by waiting for this process to
  // exit. Its status is 0 when the game ended well and both files were written; the state of
  // `record` is also good when no recording was opened.
  const std::string line = "d " + std::to_string(index) + " " + std::to_string(bot.RollsSoFar()) + " " +
                           std::to_string(code == kExitOk && rows && record.good() ? 0 : 1) + "\n";
  (void)!write(progress, line.data(), line.size());
  return code;
}

std::string Duration(double seconds) {
  // Rounds to the nearest second before splitting, so 59.6 becomes 60 and prints as "1m00s", not
  // "60s"; 65 gives "1m05s" and 5 gives "5s".
  const int s = static_cast<int>(std::max(0.0, seconds) + 0.5);
  std::ostringstream text;
  if (s >= 60) text << s / 60 << "m";
  text << std::setw(s >= 60 ? 2 : 1) << std::setfill('0') << s % 60 << "s";
  return text.str();
}

class ProgressBar {
 public:
  ProgressBar(int players) : players_(players), tty_(isatty(STDERR_FILENO)) {}
  void Draw(int done, std::int64_t rolls, double seconds, bool last = false) {
    const double rate = seconds > 0 ? rolls / seconds : 0;
    // Assumes the remaining players finish at the average pace so far: with 25 of 100 done after
    // 50 s, 50 * 75 / 25 gives 150 s left. With none done there is no pace yet, and the line shows
    // "..." instead.
    const double left = done > 0 ? seconds * (players_ - done) / done : 0;
    std::ostringstream line;
    constexpr int kWidth = 30;
    const int filled = players_ > 0 ? kWidth * done / players_ : kWidth;
    line << "[" << std::string(static_cast<std::size_t>(filled), '#') << std::string(static_cast<std::size_t>(kWidth - filled), '.')
         << "] " << done << "/" << players_ << " players  " << static_cast<std::int64_t>(rate) << " rolls/s  "
         << (done > 0 ? Duration(left) + " left" : std::string("...")) << "   ";
    // A terminal redraws one line in place through the carriage return; in a file or pipe those
    // redraws would pile up, so a plain line goes out about every ten seconds and at the end.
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
  double lastLine_ = 0;
};

// Takes a copy, so the caller's order survives the sort. An even count averages the middle pair:
// 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::filesystem::path ReportScript() {
  return std::filesystem::path(TAVRIN_SOURCE_ASSETS).parent_path() / "tools/sim/report.py";
}

}  // namespace

std::uint32_t PlayerSeed(std::uint32_t seed, int index) {
  // splitmix64 over (seed, index): neighbouring players get unrelated streams.
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) + static_cast<std::uint64_t>(index) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

int RunSimulate(const SimulateOptions& options, const char* argv0) {
  if (!ParseSimPolicy(options.policy)) {
    std::cerr << "tavrin simulate: --policy " << options.policy << " is not one of " << SimPolicyNames() << '\n';
    return kExitUsage;
  }
  if (options.recordPlayer && *options.recordPlayer >= options.players) {
    std::cerr << "tavrin simulate: --record-player " << *options.recordPlayer << " is not one of the "
              << options.players << " players (0 to " << options.players - 1 << ")\n";
    return kExitUsage;
  }
  const std::filesystem::path assets = ResolveAssetsDir(options.assetsDir, argv0);
  std::error_code ec;
  std::filesystem::create_directories(options.out, ec);
  if (ec) {
    std::cerr << "tavrin simulate: cannot create " << options.out.string() << " (" << ec.message() << ")\n";
    return kExitFailure;
  }
  const std::filesystem::path out = std::filesystem::absolute(options.out);
  const std::filesystem::path setting = out / "setting.json";
  std::string error;
  if (!WriteSimSetting(options, assets, setting, error)) {
    std::cerr << "tavrin simulate: " << error << '\n';
    return kExitFailure;
  }
  // The players' stores live in memory where the system offers a memory file system.
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path scratch =
      (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
      ("tavrin-sim-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch, ec);
  if (ec) {
    std::cerr << "tavrin simulate: cannot create " << scratch.string() << " (" << ec.message() << ")\n";
    return kExitFailure;
  }

  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int jobs = std::min(options.players, options.jobs > 0 ? options.jobs : cores);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    std::cerr << "tavrin simulate: cannot open a pipe to the players\n";
    return kExitFailure;
  }
  std::cout << "tavrin simulate: " << options.players << " players x " << options.days << " days x "
            << options.minutes << " min, policy " << options.policy << ", package " << options.package << ", "
            << jobs << " jobs\n"
            << std::flush;

  const Clock::time_point started = Clock::now();
  std::map<pid_t, int> running;
  std::vector<std::int64_t> rolls(static_cast<std::size_t>(options.players), 0);
  std::vector<int> failed;
  int next = 0, done = 0;
  ProgressBar bar(options.players);
  std::string pending;
  while (done < options.players) {
    while (next < options.players && static_cast<int>(running.size()) < jobs) {
      // Fork copies unwritten output as well, so the buffer is emptied first and the child has
      // nothing of the parent's to print again.
      std::cout << std::flush;
      const pid_t pid = fork();
      if (pid < 0) {
        std::cerr << "tavrin simulate: cannot start a player process\n";
        break;
      }
      if (pid == 0) {
        close(pipeEnds[0]);
        // A player's own messages go to its file, so the progress bar stays readable.
        const std::string err = (scratch / ("player-" + std::to_string(next) + ".err")).string();
        if (std::FILE* f = std::fopen(err.c_str(), "w")) dup2(fileno(f), STDERR_FILENO);
        if (std::FILE* f = std::fopen("/dev/null", "w")) dup2(fileno(f), STDOUT_FILENO);
        // _exit ends the child without running the exit handlers and static destructors it
        // inherited from the parent; the objects local to PlayOne are already destroyed by then.
        _exit(PlayOne(options, assets, setting, scratch, next, pipeEnds[1]));
      }
      running[pid] = next++;
    }
    if (running.empty()) break;
    pollfd poller{pipeEnds[0], POLLIN, 0};
    // Children are collected in two places, and the lookup by process id makes sure that one is
    // counted once. A death by signal is a failure just like a nonzero exit code.
    auto reaped = [&](pid_t pid, int status) {
      const auto found = running.find(pid);
      if (found == running.end()) return;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(found->second);
      running.erase(found);
      ++done;
    };
    // The parent keeps its own write end open, so the pipe never reports end of file here; the 200
    // ms limit lets the loop go on to collect children that died in silence and to redraw the bar.
    if (poll(&poller, 1, 200) > 0) {
      char buffer[4096];
      const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
      if (n > 0) pending.append(buffer, static_cast<std::size_t>(n));
      // A read can end in the middle of a line; the rest stays in `pending` until its newline
      // arrives. The erase sits in the loop's step so that `continue` drops the handled line too.
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        std::istringstream line(pending.substr(0, end));
        char kind = 0;
        int index = -1, status = 0;
        std::int64_t count = 0;
        line >> kind >> index >> count >> status;
        if (index < 0 || index >= options.players) continue;
        rolls[static_cast<std::size_t>(index)] = count;
        if (kind != 'd') continue;
        if (status != 0) failed.push_back(index);
        // The player's last word: it exits next, and its place goes to the next player at once.
        const auto it = std::find_if(running.begin(), running.end(), [&](const auto& entry) { return entry.second == index; });
        if (it != running.end()) {
          int exitStatus = 0;
          const pid_t pid = it->first;
          // Blocks until the child is gone, which is short because "d" is the last thing PlayOne
          // sends; further work after that line would hold up the whole loop here.
          if (waitpid(pid, &exitStatus, 0) == pid) reaped(pid, exitStatus);
        }
      }
    }
    // Collects children that ended without a "d" line, such as crashed ones. waitpid gives 0 while
    // the rest are still running and -1 when there are none, and both end the loop.
    for (int status = 0;;) {
      const pid_t pid = waitpid(-1, &status, WNOHANG);
      if (pid <= 0) break;
      reaped(pid, status);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    bar.Draw(done, std::accumulate(rolls.begin(), rolls.end(), std::int64_t{0}), seconds);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const std::int64_t totalRolls = std::accumulate(rolls.begin(), rolls.end(), std::int64_t{0});
  bar.Draw(done, totalRolls, seconds, true);

  // A player can be listed twice, by its "d" status and by its exit code; unique drops only
  // neighbouring duplicates, so the list is sorted first.
  std::sort(failed.begin(), failed.end());
  failed.erase(std::unique(failed.begin(), failed.end()), failed.end());
  // One failed player ends the run before the tables are written. Its message file is read before
  // the scratch folder goes, and of 5000 bytes the last 2000 are shown.
  if (!failed.empty()) {
    const std::string err = engine::ReadFileText(scratch / ("player-" + std::to_string(failed[0]) + ".err")).value_or("");
    std::cerr << "tavrin simulate: " << failed.size() << " players failed, the first is player " << failed[0]
              << (err.empty() ? std::string() : ":\n" + err.substr(err.size() > 2000 ? err.size() - 2000 : 0)) << '\n';
    std::filesystem::remove_all(scratch, ec);
    return kExitFailure;
  }

  // The tables, in player order whatever order the players finished in.
  std::ofstream days(out / "days.csv");
  days << DayHeader() << '\n';
  std::ofstream players(out / "players.csv");
  players << "player,seed,rolls,cash,rewarded_ads,days_to_task,days_to_phone\n";
  std::vector<double> finalCash, adsPerDay;
  int taskDone = 0, phoneDone = 0;
  for (int index = 0; index < options.players; ++index) {
    const std::string text =
        engine::ReadFileText(scratch / ("player-" + std::to_string(index) + ".csv")).value_or("");
    days << text;
    std::int64_t playerRolls = 0, ads = 0, cash = 0;
    int dayToTask = -1, dayToPhone = -1, day = 0;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);) {
      std::vector<std::string> cells;
      std::istringstream fields(row);
      for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
      // Skips a row cut short before its 21 fixed cells, so that the positions used below exist.
      if (cells.size() < 21) continue;
      ++day;
      // A balance, so the last day's value replaces the earlier ones, while rolls and ads are
      // counts per day and are added up.
      cash = std::stoll(cells[3]);
      playerRolls += std::stoll(cells[14]);
      ads += std::stoll(cells[18]);
      adsPerDay.push_back(static_cast<double>(std::stoll(cells[18]) + std::stoll(cells[19])));
      // Keeps the first day the flag is set: 0, 0, 1, 1 gives day 3. If that never happens it
      // stays -1 and leaves an empty cell in players.csv.
      if (dayToTask < 0 && cells[cells.size() - 2] == "1") dayToTask = day;
      if (dayToPhone < 0 && cells.back() == "1") dayToPhone = day;
    }
    finalCash.push_back(static_cast<double>(cash));
    taskDone += dayToTask > 0;
    phoneDone += dayToPhone > 0;
    players << index << ',' << PlayerSeed(options.seed, index) << ',' << playerRolls << ',' << cash << ',' << ads << ','
            << (dayToTask > 0 ? std::to_string(dayToTask) : "") << ','
            << (dayToPhone > 0 ? std::to_string(dayToPhone) : "") << '\n';
  }
  // Both streams are still open when the report script runs, so without the flush it could read
  // incomplete tables.
  days.flush();
  players.flush();
  std::filesystem::remove_all(scratch, ec);
  if (!days || !players) {
    std::cerr << "tavrin simulate: cannot write the tables in " << out.string() << '\n';
    return kExitFailure;
  }

  const double perMinute = seconds > 0 ? totalRolls * 60.0 / seconds : 0;
  std::ostringstream summary;
  summary << std::fixed << std::setprecision(1) << "players " << options.players << ", days " << options.days
          << ", minutes a day " << options.minutes << ", policy " << options.policy << ", package "
          << options.package << ", seed " << options.seed << "\n"
          << "dice rolls: " << totalRolls << " in " << seconds << " s of wall time on " << jobs << " jobs: "
          << static_cast<std::int64_t>(perMinute) << " a minute, " << static_cast<std::int64_t>(perMinute / jobs)
          << " a minute per job\n"
          << "cash after the last day (hundredths): median " << Median(finalCash) << "\n"
          << "ads a day (rewarded and interstitial): median " << Median(adsPerDay) << "\n"
          << "exchange task done: " << taskDone << " of " << options.players << " players; phone prize complete: "
          << phoneDone << "\n";
  std::ofstream(out / "summary.txt") << summary.str();
  std::cout << summary.str() << "tables: " << (out / "days.csv").string() << ", " << (out / "players.csv").string()
            << '\n';
  if (options.recordPlayer) std::cout << "taps of player " << *options.recordPlayer << ": " << options.recordFile.string() << '\n';

  // A failure to draw leaves the tables and the summary in place, but still makes the run exit
  // with a failure.
  if (options.report) {
    const std::filesystem::path tools = ReportScript().parent_path().parent_path();
    const std::string command = "'" + (tools / "install-deps.sh").string() + "' python3-matplotlib >/dev/null && "
                                "/usr/bin/python3 '" + ReportScript().string() + "' '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) {
      std::cerr << "tavrin simulate: the plots could not be drawn (" << command << ")\n";
      return kExitFailure;
    }
  }
  return kExitOk;
}

}  // namespace tavrin::app
