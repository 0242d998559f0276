// One run against the bare SDL floor: every frame benchmark of the busiest screens, then the whole
// programs (the game and bare_sdl_window) started as a player starts them, and a table of every
// ratio with its goal at the end: each side's median over N repetitions with its quartiles, and the
// ratio of the medians. The repetitions are this program's own rounds: each round runs every
// benchmark once, in a new random order, so the game's frames and the floor's share whatever else
// the machine is doing at the time. A repetition that fails is named in its row; the others still
// count.
//
//   floor_bench [--window] [--runs N] [--frames-only] [--benchmark_filter=REGEX] [benchmark flags]
//
// --frames-only leaves out the whole programs (start-up, memory): for looking at one screen's frame.
// --window draws the frame benchmarks, and their floor, in a real window on $DISPLAY (Xvfb with
// Mesa's software renderer, say) instead of SDL's offscreen driver. The whole-program part needs
// a display and is left out without one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "bench/support/bare_sdl.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void BM_BareSdl_Frame(benchmark::State& state) { bench_support::RunBareSdlFrames(state, bench_support::GameTarget()); }
BENCHMARK(BM_BareSdl_Frame)->Unit(benchmark::kMicrosecond);

// What the repetitions of one measure gave: a value each (milliseconds an iteration, MiB), and the
// reason of each one that failed.
struct Repetitions {
  std::vector<double> values;
  std::vector<std::string> errors;
};

// Keeps the real time of every repetition of each benchmark, beside the usual console output. The
// machine's description is printed once, not once a round.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  bool ReportContext(const Context& context) override {
    if (contextShown_) return true;
    contextShown_ = true;
    return ConsoleReporter::ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      Repetitions& kept = kept_[run.run_name.function_name];
      if (run.error_occurred) {
        kept.errors.push_back(run.error_message);
      } else if (run.iterations > 0) {
        kept.values.push_back(run.real_accumulated_time / static_cast<double>(run.iterations) * 1e3);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const Repetitions& Of(const std::string& name) const {
    static const Repetitions none;
    const auto found = kept_.find(name);
    return found == kept_.end() ? none : found->second;
  }

 private:
  bool contextShown_ = false;
  std::map<std::string, Repetitions> kept_;
};

// One finished program: wall time, the start-up lines it printed or logged, its peak memory.
struct ProgramRun {
  bool ok = false;
  std::string error;  // why it did not count, when it did not
  double wallMs = 0;
  double firstFrameAfterMainMs = -1;  // "Start-up: first frame presented X ms after main"
  double mainToEndMs = -1;            // "Run: X ms from main to the end"
  double peakMiB = 0;
  std::string phases;

  // From the spawn to the first presented frame: the wall time less what ran after that frame.
  double FirstFrameMs() const { return wallMs - (mainToEndMs - firstFrameAfterMainMs); }
};

void ReadStartupLines(const fs::path& file, ProgramRun& run) {
  static const std::regex first(R"(Start-up: first frame presented ([0-9.]+) ms after main(?: \((.*)\))?)");
  static const std::regex end(R"(Run: ([0-9.]+) ms from main to the end)");
  std::ifstream in(file);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, first)) {
      run.firstFrameAfterMainMs = std::stod(match[1]);
      run.phases = match[2];
    } else if (std::regex_search(line, match, end)) {
      run.mainToEndMs = std::stod(match[1]);
    }
  }
}

// Runs `argv` to its end with its output in `outputFile`; the start-up lines come from `linesFile`.
ProgramRun RunProgram(const std::vector<std::string>& args, const fs::path& outputFile, const fs::path& linesFile,
                      const std::vector<std::string>* environment = nullptr) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ProgramRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  std::vector<char*> envp;
  if (environment) {
    for (const std::string& variable : *environment) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
  }
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    std::fprintf(stderr, "floor_bench: %s\n", run.error.c_str());
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  ReadStartupLines(linesFile, run);
  if (!run.ok) {
    // The scratch folder goes at the end of the run: the reason comes along.
    std::ifstream output(outputFile);
    std::string last;
    for (std::string line; std::getline(output, line);) {
      if (!line.empty()) last = line;
    }
    run.error = fs::path(argv[0]).filename().string() + " failed: " + last;
  } else if (run.firstFrameAfterMainMs < 0 || run.mainToEndMs < 0) {
    run.ok = false;
    run.error = fs::path(argv[0]).filename().string() + " logged no start-up lines in " + linesFile.string();
  }
  if (!run.ok) std::fprintf(stderr, "floor_bench: %s\n", run.error.c_str());
  return run;
}

// A measure over repetitions: its median and the quartiles around it, and the repetitions that failed.
struct Sample {
  double median = 0, low = 0, high = 0;
  int count = 0;
  std::vector<std::string> errors;
};

Sample Summarise(const Repetitions& repetitions) {
  Sample sample;
  sample.errors = repetitions.errors;
  std::vector<double> values = repetitions.values;
  if (values.empty()) return sample;
  std::sort(values.begin(), values.end());
  const auto at = [&](double fraction) {
    const double position = fraction * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
  };
  sample.median = at(0.5);
  sample.low = at(0.25);
  sample.high = at(0.75);
  sample.count = static_cast<int>(values.size());
  return sample;
}

// Keeps a whole program's measure, or why this repetition has none.
void Keep(Repetitions& repetitions, const ProgramRun& run, double value) {
  if (run.ok) {
    repetitions.values.push_back(value);
  } else {
    repetitions.errors.push_back(run.error);
  }
}

// Every screen and pop-up a player can meet, shown one after the other in one run.
constexpr const char* kEveryPanel[] = {
    "GamePanelDice", "GamePanelScratch", "GamePanelSlots", "GamePanelWheel", "PopPanel_Terms",
    "PopPanel_ExtraReward", "PopPanel_DiceReward gold", "PopPanel_DiceReward cash", "PopPanel_DiceSlots",
    "PopPanel_Double", "PopPanel_DiceBuyEnergy", "PopPanel_Cashout", "PopPanel_Tips", "PopPanel_Rateus",
    "PopPanel_Sign", "PopPanel_Phone", "LD_Main", "LD_Pop", "PopPanel_Setting", "PopPanel_ExchangeTask",
    "PopPanel_Exchange cash", "PopPanel_Exchange token"};

struct WholePrograms {
  bool measured = false;
  Repetitions gameWarmStartMs, gameFirstInstallMs, bareFirstFrameMs;
  Repetitions gameExitMs, bareExitMs;
  Repetitions gamePeakMiB, barePeakMiB;
  std::string gamePhases;
};

// The environment of this process with XDG_CACHE_HOME set to `cache`: a first install has no
// rasterised sprites kept from an earlier run.
std::vector<std::string> EnvironmentWithCache(const fs::path& cache) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    if (std::strncmp(*variable, "XDG_CACHE_HOME=", 15) != 0) variables.emplace_back(*variable);
  }
  variables.push_back("XDG_CACHE_HOME=" + cache.string());
  return variables;
}

// The game and the bare program, interleaved so a busy machine slows both alike: start-up to the
// first presented frame of a returning player (data and sprite cache kept from the run before) and
// of a first install (a fresh data folder, an empty cache), and peak memory after the game has
// shown every panel. A run that fails is kept as a failure of its measure, and the next goes on.
WholePrograms MeasureWholePrograms(int runs, bool framesOnly) {
  WholePrograms result;
  if (framesOnly) return result;
  if (!std::getenv("DISPLAY")) {
    std::printf("\nWhole programs: left out, there is no $DISPLAY (run under xvfb-run).\n");
    return result;
  }
  result.measured = true;
  const fs::path scratch = fs::temp_directory_path() / "tavrin-floor-bench";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path data = scratch / "data", fresh = scratch / "fresh", cache = scratch / "cache";
  const std::vector<std::string> warmEnvironment = EnvironmentWithCache(cache);
  const std::vector<std::string> freshEnvironment = EnvironmentWithCache(scratch / "fresh-cache");
  // One start before the measured ones makes the data folder and the cache a returning player has.
  RunProgram({TAVRIN_BINARY, "--data-dir", data.string(), "--frames", "1"}, scratch / "game.out", data / "tavrin.log",
             &warmEnvironment);
  for (int i = 0; i < runs; ++i) {
    const ProgramRun warm = RunProgram({TAVRIN_BINARY, "--data-dir", data.string(), "--frames", "1"},
                                       scratch / "game.out", data / "tavrin.log", &warmEnvironment);
    const ProgramRun bare = RunProgram({BARE_SDL_BINARY}, scratch / "bare.out", scratch / "bare.out");
    fs::remove_all(fresh);
    fs::remove_all(scratch / "fresh-cache");
    const ProgramRun first = RunProgram({TAVRIN_BINARY, "--data-dir", fresh.string(), "--frames", "1"},
                                        scratch / "fresh.out", fresh / "tavrin.log", &freshEnvironment);
    Keep(result.gameWarmStartMs, warm, warm.FirstFrameMs());
    Keep(result.gameFirstInstallMs, first, first.FirstFrameMs());
    Keep(result.bareFirstFrameMs, bare, bare.FirstFrameMs());
    Keep(result.gameExitMs, warm, warm.wallMs);
    Keep(result.bareExitMs, bare, bare.wallMs);
    if (warm.ok) result.gamePhases = warm.phases;
  }

  std::ofstream script(scratch / "every_panel.txt");
  script << "wait-until btn_Setting 30\n";
  for (const char* panel : kEveryPanel) script << "show " << panel << "\nseconds 1\n";
  script.close();
  for (int i = 0; i < std::max(1, runs / 2); ++i) {
    // A returning player with every guide done, so no first-run pop-up stands in front of the menu;
    // made afresh each time, as a tour leaves the player with rewards and notices to show.
    fs::remove_all(data);
    for (const char* key : {"Tavrin_PackB", "Tavrin_GuideDice", "Tavrin_GuideScratch", "Tavrin_GuideSlots"}) {
      RunProgram({TAVRIN_BINARY, "prefs", "set", "--data-dir", data.string(), key, "int", "1"},
                 scratch / "prefs.out", scratch / "prefs.out");
    }
    RunProgram({TAVRIN_BINARY, "prefs", "set", "--data-dir", data.string(), "Tavrin_FirstCome", "int", "0"},
               scratch / "prefs.out", scratch / "prefs.out");
    const ProgramRun game = RunProgram({TAVRIN_BINARY, "--data-dir", data.string(), "--fixed-dt", "0.0166667",
                                        "--seed", "7", "--script", (scratch / "every_panel.txt").string()},
                                       scratch / "panels.out", data / "tavrin.log", &warmEnvironment);
    const ProgramRun bare = RunProgram({BARE_SDL_BINARY, "120"}, scratch / "bare.out", scratch / "bare.out");
    Keep(result.gamePeakMiB, game, game.peakMiB);
    Keep(result.barePeakMiB, bare, bare.peakMiB);
  }
  fs::remove_all(scratch);
  return result;
}

// Three significant digits, without an exponent for the hundreds and thousands.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : "%.3g", value);
  return text;
}

std::string Cell(const Sample& sample, const char* unit) {
  if (sample.count == 0) return "-";
  return Number(sample.median) + " " + unit + " (" + Number(sample.low) + "-" + Number(sample.high) + ")";
}

// Medians, the quartiles of each side as its spread, and the ratio of the medians. A measure whose
// repetitions failed says how many and why (the first reason; the console output has them all).
void PrintRow(const char* measure, const Repetitions& gameRuns, const Repetitions& floorRuns, const char* unit,
              double goal) {
  const Sample game = Summarise(gameRuns), floor = Summarise(floorRuns);
  if (game.count == 0 && game.errors.empty()) return;  // left out of this run (a filter)
  std::string verdict = "-", ratioText = "-";
  if (game.count > 0 && floor.count > 0 && floor.median > 0) {
    const double ratio = game.median / floor.median;
    char text[16];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    ratioText = text;
    verdict = ratio <= goal ? "met" : "not met";
  }
  for (const Sample* side : {&game, &floor}) {
    if (side->errors.empty()) continue;
    verdict += "; " + std::to_string(side->errors.size()) + " of " +
               std::to_string(side->errors.size() + static_cast<std::size_t>(side->count)) +
               (side == &game ? " game" : " floor") + " repetitions failed: " + side->errors.front();
  }
  std::printf("| %-44s | %-26s | %-26s | %6s | %4.1fx | %s |\n", measure, Cell(game, unit).c_str(),
              Cell(floor, unit).c_str(), ratioText.c_str(), goal, verdict.c_str());
}

// A row of frames or first frames: the game's benchmark against the floor's.
struct FrameRow {
  const char* measure;
  const char* game;
  const char* floor;
  double goal;
};

constexpr FrameRow kFrameRows[] = {
    {"first frame in process, cold templates", "BM_Game_FirstFrame", "BM_BareSdl_FirstFrame", 1.3},
    {"frame: dice board idle", "BM_DiceBoard_IdleFrame", "BM_BareSdl_Frame", 1.5},
    {"frame: dice hop", "BM_DiceBoard_HopFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: dice slots spin", "BM_DiceSlots_SpinFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: scratch drag", "BM_Scratch_DragFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: slot reels", "BM_Slots_ReelsFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: wheel run", "BM_Wheel_HighlightFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: lucky-draw dial", "BM_LuckyDraw_SpinFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: lucky-draw at rest", "BM_LuckyDraw_IdleFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: exchange pop-up over the board", "BM_Exchange_PopUpFrame", "BM_BareSdl_Frame", 3.0},
    {"frame: loading screen", "BM_LoadingScreen_Frame", "BM_BareSdl_Frame", 3.0}};

// The benchmarks of every row that the filter keeps, each once.
std::vector<std::string> BenchmarksToRun(const std::string& filter) {
  const std::regex keep(filter.empty() || filter == "all" ? "." : filter);
  std::vector<std::string> names;
  for (const FrameRow& row : kFrameRows) {
    if (!std::regex_search(row.game, keep)) continue;
    for (const char* name : {row.game, row.floor}) {
      if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    }
  }
  return names;
}

// The machine's load average over the last minute, as the kernel counts it.
double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  bool framesOnly = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      bench_support::GameTarget() = bench_support::Target::Window;
    } else if (std::strcmp(argv[i], "--frames-only") == 0) {
      framesOnly = true;
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) {
      std::fprintf(stderr, "floor_bench: the repetitions are its own rounds: use --runs N\n");
      return 2;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  std::vector<double> loads{LoadAverage()};
  // The programs first, while this process is small: Linux counts a spawned child's peak memory
  // from the parent's before the exec.
  const WholePrograms programs = MeasureWholePrograms(runs, framesOnly);
  loads.push_back(LoadAverage());
  KeepingReporter reporter;
  std::vector<std::string> names = BenchmarksToRun(benchmark::GetBenchmarkFilter());
  std::mt19937 order(std::random_device{}());
  for (int round = 0; round < runs; ++round) {
    std::shuffle(names.begin(), names.end(), order);
    for (const std::string& name : names) benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "$");
    loads.push_back(LoadAverage());
  }
  benchmark::Shutdown();

  const Sample load = Summarise({loads, {}});
  std::printf("\nAgainst the bare SDL floor (%s; medians of %d rounds, quartiles in brackets; load average "
              "%.0f (%.0f-%.0f) on %ld cores):\n",
              bench_support::GameTarget() == bench_support::Target::Window ? "frames in a real window"
                                                                            : "frames offscreen",
              runs, load.median, load.low, load.high, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("| %-44s | %-26s | %-26s | %6s | %5s | %s |\n", "Measure", "Game", "Floor", "Ratio", "Goal", "");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(28, '-').c_str(),
              std::string(28, '-').c_str(), std::string(8, '-').c_str(), std::string(7, '-').c_str(),
              std::string(9, '-').c_str());
  if (programs.measured) {
    PrintRow("warm start to first presented frame (window)", programs.gameWarmStartMs, programs.bareFirstFrameMs, "ms",
             1.2);
    PrintRow("first install to first frame (window)", programs.gameFirstInstallMs, programs.bareFirstFrameMs, "ms", 1.6);
    PrintRow("warm start to first frame and exit (window)", programs.gameExitMs, programs.bareExitMs, "ms", 1.3);
    PrintRow("peak memory, every panel shown (window)", programs.gamePeakMiB, programs.barePeakMiB, "MiB", 1.3);
  }
  for (const FrameRow& row : kFrameRows) {
    PrintRow(row.measure, reporter.Of(row.game), reporter.Of(row.floor), "ms", row.goal);
  }
  if (!programs.gamePhases.empty()) std::printf("\nGame start-up phases, after main: %s\n", programs.gamePhases.c_str());
  return 0;
}
