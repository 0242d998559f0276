// One run against the bare SDL floor: every frame benchmark of the busiest screens, then the whole
// programs (the game and bare_sdl_window) started as a player starts them, and a table of every
// ratio with its goal at the end.
//
//   floor_bench [--window] [--runs N] [benchmark flags]
//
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

// Keeps the real time of each run's iteration, and its counters, beside the usual console output.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const double seconds = run.iterations > 0 ? run.real_accumulated_time / static_cast<double>(run.iterations) : 0;
      times[run.benchmark_name()] = seconds;
      for (const auto& [name, counter] : run.counters) counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // seconds an iteration
  std::map<std::string, double> counters;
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
ProgramRun RunProgram(const std::vector<std::string>& args, const fs::path& outputFile, const fs::path& linesFile) {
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
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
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

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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
  double gameFirstFrameMs = 0, bareFirstFrameMs = 0;
  double gameExitMs = 0, bareExitMs = 0;
  double gamePeakMiB = 0, barePeakMiB = 0;
  std::string gamePhases;
};

// The game and the bare program, interleaved so a busy machine slows both alike: start-up to the
// first presented frame (a fresh data folder each time, as a new player), and peak memory after
// the game has shown every panel.
WholePrograms MeasureWholePrograms(int runs) {
  WholePrograms result;
  if (!std::getenv("DISPLAY")) {
    std::printf("\nWhole programs: left out, there is no $DISPLAY (run under xvfb-run).\n");
    return result;
  }
  const fs::path scratch = fs::temp_directory_path() / "tavrin-floor-bench";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path data = scratch / "data";
  std::vector<double> gameFirst, bareFirst, gameExit, bareExit;
  for (int i = 0; i < runs; ++i) {
    fs::remove_all(data);
    const ProgramRun game = RunProgram({TAVRIN_BINARY, "--data-dir", data.string(), "--frames", "1"},
                                       scratch / "game.out", data / "tavrin.log");
    const ProgramRun bare = RunProgram({BARE_SDL_BINARY}, scratch / "bare.out", scratch / "bare.out");
    if (!game.ok || !bare.ok || game.firstFrameAfterMainMs < 0 || bare.firstFrameAfterMainMs < 0) return result;
    gameFirst.push_back(game.FirstFrameMs());
    bareFirst.push_back(bare.FirstFrameMs());
    gameExit.push_back(game.wallMs);
    bareExit.push_back(bare.wallMs);
    result.gamePhases = game.phases;
  }
  result.gameFirstFrameMs = Median(gameFirst);
  result.bareFirstFrameMs = Median(bareFirst);
  result.gameExitMs = Median(gameExit);
  result.bareExitMs = Median(bareExit);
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
  const ProgramRun game = RunProgram({TAVRIN_BINARY, "--data-dir", data.string(), "--fixed-dt", "0.0166667",
                                      "--seed", "7", "--script", (scratch / "every_panel.txt").string()},
                                     scratch / "panels.out", data / "tavrin.log");
  const ProgramRun bare = RunProgram({BARE_SDL_BINARY, "120"}, scratch / "bare.out", scratch / "bare.out");
  if (!game.ok || !bare.ok) return result;
  result.gamePeakMiB = game.peakMiB;
  result.barePeakMiB = bare.peakMiB;
  result.memoryMeasured = true;
  fs::remove_all(scratch);
  return result;
}

void PrintRow(const char* measure, double game, double floor, const char* unit, double goal) {
  if (!(game > 0) || !(floor > 0)) return;  // left out of this run (a filter, a skip)
  const double ratio = game / floor;
  std::printf("| %-44s | %10.3f %-3s | %10.3f %-3s | %6.2fx | %4.1fx | %-7s |\n", measure, game, unit, floor, unit, ratio,
              goal, ratio <= goal ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      bench_support::GameTarget() = bench_support::Target::Window;
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  // The programs first, while this process is small: Linux counts a spawned child's peak memory
  // from the parent's before the exec.
  const WholePrograms programs = MeasureWholePrograms(runs);
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto time = [&](const char* name) {
    const auto found = reporter.times.find(name);
    return found == reporter.times.end() ? 0.0 : found->second * 1e3;
  };
  const double floorFrame = time("BM_BareSdl_Frame");
  std::printf("\nAgainst the bare SDL floor (%s):\n", bench_support::GameTarget() == bench_support::Target::Window
                                                         ? "frames in a real window"
                                                         : "frames offscreen");
  std::printf("| %-44s | %14s | %14s | %7s | %5s | %-7s |\n", "Measure", "Game", "Floor", "Ratio", "Goal", "");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(16, '-').c_str(),
              std::string(16, '-').c_str(), std::string(9, '-').c_str(), std::string(7, '-').c_str(),
              std::string(9, '-').c_str());
  if (programs.startupMeasured) {
    PrintRow("start to first presented frame (window)", programs.gameFirstFrameMs, programs.bareFirstFrameMs, "ms", 1.3);
    PrintRow("start to first frame and exit (window)", programs.gameExitMs, programs.bareExitMs, "ms", 1.3);
  }
  if (programs.memoryMeasured) {
    PrintRow("peak memory, every panel shown (window)", programs.gamePeakMiB, programs.barePeakMiB, "MiB", 1.5);
  }
  PrintRow("first frame in process, cold templates", time("BM_Game_FirstFrame"), time("BM_BareSdl_FirstFrame"), "ms", 1.3);
  const std::pair<const char*, const char*> frames[] = {
      {"frame: dice hop", "BM_DiceBoard_HopFrame"},     {"frame: dice slots spin", "BM_DiceSlots_SpinFrame"},
      {"frame: scratch drag", "BM_Scratch_DragFrame"},  {"frame: slot reels", "BM_Slots_ReelsFrame"},
      {"frame: wheel run", "BM_Wheel_HighlightFrame"},  {"frame: lucky-draw dial", "BM_LuckyDraw_SpinFrame"},
      {"frame: lucky-draw at rest", "BM_LuckyDraw_IdleFrame"}, {"frame: loading screen", "BM_LoadingScreen_Frame"}};
  for (const auto& [measure, name] : frames) {
    PrintRow(measure, time(name), floorFrame, "ms", 2.0);
  }
  if (programs.startupMeasured) std::printf("\nGame start-up phases, after main: %s\n", programs.gamePhases.c_str());
  return 0;
}
