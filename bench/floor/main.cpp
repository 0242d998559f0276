// One run against the bare SDL floor: every frame benchmark of the busiest screens, then the whole
// programs (the game and bare_sdl_window) started as a player starts them, and a table of every
// ratio with its goal at the end: each side's median over N repetitions (run in a random order,
// interleaved with the floor's) with its quartiles, and the ratio of the medians.
//
//   floor_bench [--window] [--runs N] [--frames-only] [benchmark flags]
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
#include <regex>
#include <string>
#include <vector>

#include "bench/support/bare_sdl.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void BM_BareSdl_Frame(benchmark::State& state) { bench_support::RunBareSdlFrames(state, bench_support::GameTarget()); }
BENCHMARK(BM_BareSdl_Frame)->Unit(benchmark::kMicrosecond);

// Keeps the real time of every repetition of each benchmark, beside the usual console output.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const double seconds = run.iterations > 0 ? run.real_accumulated_time / static_cast<double>(run.iterations) : 0;
      times[run.run_name.function_name].push_back(seconds * 1e3);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> times;  // milliseconds an iteration, one a repetition
};

// One finished program: wall time, the start-up lines it printed or logged, its peak memory.
struct ProgramRun {
  bool ok = false;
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
    std::fprintf(stderr, "floor_bench: cannot start %s: %s\n", argv[0], std::strerror(spawned));
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  ReadStartupLines(linesFile, run);
  if (!run.ok) std::fprintf(stderr, "floor_bench: %s failed, see %s\n", argv[0], outputFile.c_str());
  return run;
}

// A measure over repetitions: its median and the quartiles around it.
struct Sample {
  double median = 0, low = 0, high = 0;
  int count = 0;
};

Sample Summarise(std::vector<double> values) {
  Sample sample;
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

// Every screen and pop-up a player can meet, shown one after the other in one run.
constexpr const char* kEveryPanel[] = {
    "GamePanelDice", "GamePanelScratch", "GamePanelSlots", "GamePanelWheel", "PopPanel_Terms",
    "PopPanel_ExtraReward", "PopPanel_DiceReward gold", "PopPanel_DiceReward cash", "PopPanel_DiceSlots",
    "PopPanel_Double", "PopPanel_DiceBuyEnergy", "PopPanel_Cashout", "PopPanel_Tips", "PopPanel_Rateus",
    "PopPanel_Sign", "PopPanel_Phone", "LD_Main", "LD_Pop", "PopPanel_Setting", "PopPanel_ExchangeTask",
    "PopPanel_Exchange cash", "PopPanel_Exchange token"};

struct WholePrograms {
  bool startupMeasured = false, memoryMeasured = false;
  Sample gameWarmStartMs, gameFirstInstallMs, bareFirstFrameMs;
  Sample gameExitMs, bareExitMs;
  Sample gamePeakMiB, barePeakMiB;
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
// shown every panel.
WholePrograms MeasureWholePrograms(int runs, bool framesOnly) {
  WholePrograms result;
  if (framesOnly) return result;
  if (!std::getenv("DISPLAY")) {
    std::printf("\nWhole programs: left out, there is no $DISPLAY (run under xvfb-run).\n");
    return result;
  }
  const fs::path scratch = fs::temp_directory_path() / "tavrin-floor-bench";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path data = scratch / "data", fresh = scratch / "fresh", cache = scratch / "cache";
  const std::vector<std::string> warmEnvironment = EnvironmentWithCache(cache);
  const std::vector<std::string> freshEnvironment = EnvironmentWithCache(scratch / "fresh-cache");
  std::vector<double> gameWarm, gameFresh, bareFirst, gameExit, bareExit;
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
    if (!warm.ok || !bare.ok || !first.ok || warm.firstFrameAfterMainMs < 0 || bare.firstFrameAfterMainMs < 0 ||
        first.firstFrameAfterMainMs < 0) {
      return result;
    }
    gameWarm.push_back(warm.FirstFrameMs());
    gameFresh.push_back(first.FirstFrameMs());
    bareFirst.push_back(bare.FirstFrameMs());
    gameExit.push_back(warm.wallMs);
    bareExit.push_back(bare.wallMs);
    result.gamePhases = warm.phases;
  }
  result.gameWarmStartMs = Summarise(gameWarm);
  result.gameFirstInstallMs = Summarise(gameFresh);
  result.bareFirstFrameMs = Summarise(bareFirst);
  result.gameExitMs = Summarise(gameExit);
  result.bareExitMs = Summarise(bareExit);
  result.startupMeasured = true;

  // A returning player with every guide done, so no first-run pop-up stands in front of the menu.
  fs::remove_all(data);
  for (const char* key : {"Tavrin_PackB", "Tavrin_GuideDice", "Tavrin_GuideScratch", "Tavrin_GuideSlots"}) {
    RunProgram({TAVRIN_BINARY, "prefs", "set", "--data-dir", data.string(), key, "int", "1"}, scratch / "prefs.out",
               scratch / "prefs.out");
  }
  RunProgram({TAVRIN_BINARY, "prefs", "set", "--data-dir", data.string(), "Tavrin_FirstCome", "int", "0"},
             scratch / "prefs.out", scratch / "prefs.out");

  std::ofstream script(scratch / "every_panel.txt");
  script << "wait-until btn_Setting 30\n";
  for (const char* panel : kEveryPanel) script << "show " << panel << "\nseconds 1\n";
  script.close();
  std::vector<double> gamePeak, barePeak;
  for (int i = 0; i < std::max(1, runs / 2); ++i) {
    const ProgramRun game = RunProgram({TAVRIN_BINARY, "--data-dir", data.string(), "--fixed-dt", "0.0166667",
                                        "--seed", "7", "--script", (scratch / "every_panel.txt").string()},
                                       scratch / "panels.out", data / "tavrin.log", &warmEnvironment);
    const ProgramRun bare = RunProgram({BARE_SDL_BINARY, "120"}, scratch / "bare.out", scratch / "bare.out");
    if (!game.ok || !bare.ok) return result;
    gamePeak.push_back(game.peakMiB);
    barePeak.push_back(bare.peakMiB);
  }
  result.gamePeakMiB = Summarise(gamePeak);
  result.barePeakMiB = Summarise(barePeak);
  result.memoryMeasured = true;
  fs::remove_all(scratch);
  return result;
}

std::string Cell(const Sample& sample, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f %s (%.3f-%.3f)", sample.median, unit, sample.low, sample.high);
  return text;
}

// Medians, the quartiles of each side as its spread, and the ratio of the medians.
void PrintRow(const char* measure, const Sample& game, const Sample& floor, const char* unit, double goal) {
  if (!(game.median > 0) || !(floor.median > 0)) return;  // left out of this run (a filter, a skip)
  const double ratio = game.median / floor.median;
  std::printf("| %-44s | %-32s | %-32s | %6.2fx | %4.1fx | %-7s |\n", measure, Cell(game, unit).c_str(),
              Cell(floor, unit).c_str(), ratio, goal, ratio <= goal ? "met" : "not met");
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
    } else {
      rest.push_back(argv[i]);
    }
  }
  // Repetitions in a random order, so the game's frames and the floor's share whatever else the
  // machine is doing; a run that asks for its own keeps them.
  std::string repetitions = "--benchmark_repetitions=" + std::to_string(runs);
  std::string interleaved = "--benchmark_enable_random_interleaving=true";
  const bool ownRepetitions = std::any_of(rest.begin(), rest.end(), [](const char* arg) {
    return std::strncmp(arg, "--benchmark_repetitions", 23) == 0;
  });
  if (!ownRepetitions) {
    rest.push_back(repetitions.data());
    rest.push_back(interleaved.data());
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  // The programs first, while this process is small: Linux counts a spawned child's peak memory
  // from the parent's before the exec.
  const WholePrograms programs = MeasureWholePrograms(runs, framesOnly);
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto time = [&](const char* name) {
    const auto found = reporter.times.find(name);
    return found == reporter.times.end() ? Sample{} : Summarise(found->second);
  };
  const Sample floorFrame = time("BM_BareSdl_Frame");
  std::printf("\nAgainst the bare SDL floor (%s; medians of %d repetitions, quartiles in brackets):\n",
              bench_support::GameTarget() == bench_support::Target::Window ? "frames in a real window"
                                                                            : "frames offscreen",
              floorFrame.count);
  std::printf("| %-44s | %-32s | %-32s | %7s | %5s | %-7s |\n", "Measure", "Game", "Floor", "Ratio", "Goal", "");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(34, '-').c_str(),
              std::string(34, '-').c_str(), std::string(9, '-').c_str(), std::string(7, '-').c_str(),
              std::string(9, '-').c_str());
  if (programs.startupMeasured) {
    PrintRow("warm start to first presented frame (window)", programs.gameWarmStartMs, programs.bareFirstFrameMs, "ms",
             1.2);
    PrintRow("first install to first frame (window)", programs.gameFirstInstallMs, programs.bareFirstFrameMs, "ms", 1.6);
    PrintRow("warm start to first frame and exit (window)", programs.gameExitMs, programs.bareExitMs, "ms", 1.3);
  }
  if (programs.memoryMeasured) {
    PrintRow("peak memory, every panel shown (window)", programs.gamePeakMiB, programs.barePeakMiB, "MiB", 1.3);
  }
  PrintRow("first frame in process, cold templates", time("BM_Game_FirstFrame"), time("BM_BareSdl_FirstFrame"), "ms", 1.3);
  const struct {
    const char* measure;
    const char* name;
    double goal;
  } frames[] = {{"frame: dice board idle", "BM_DiceBoard_IdleFrame", 1.5},
                {"frame: dice hop", "BM_DiceBoard_HopFrame", 3.0},
                {"frame: dice slots spin", "BM_DiceSlots_SpinFrame", 3.0},
                {"frame: scratch drag", "BM_Scratch_DragFrame", 3.0},
                {"frame: slot reels", "BM_Slots_ReelsFrame", 3.0},
                {"frame: wheel run", "BM_Wheel_HighlightFrame", 3.0},
                {"frame: lucky-draw dial", "BM_LuckyDraw_SpinFrame", 3.0},
                {"frame: lucky-draw at rest", "BM_LuckyDraw_IdleFrame", 3.0},
                {"frame: loading screen", "BM_LoadingScreen_Frame", 3.0}};
  for (const auto& frame : frames) PrintRow(frame.measure, time(frame.name), floorFrame, "ms", frame.goal);
  if (programs.startupMeasured) std::printf("\nGame start-up phases, after main: %s\n", programs.gamePhases.c_str());
  return 0;
}
