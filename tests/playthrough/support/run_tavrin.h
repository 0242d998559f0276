#pragma once
// Runs the built game as a tester would, from the command line, and captures what it prints.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_path.h"

extern char** environ;

namespace tavrin::test_support {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Quotes one argument for the shell that popen uses; the arguments are the test's own.
inline std::string Quote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `launcher`: a command the game runs under (xvfb-run), the shell's words as they stand.
inline RunResult RunTavrin(const std::vector<std::string>& arguments, const std::string& launcher = {}) {
  std::string command = (launcher.empty() ? "" : launcher + " ") + Quote(TAVRIN_BINARY);
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  command += " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Starts the game with its output appended to `output`; the caller waits for it or kills it. -1 when
// it cannot be started.
inline pid_t SpawnTavrin(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
  std::vector<std::string> all = {TAVRIN_BINARY};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, TAVRIN_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The game (or another of its commands) started in the background with its output appended to
// `output`, to be stopped or killed mid-run by the test; stopped with SIGTERM when it goes.
class Child {
 public:
  Child(const std::vector<std::string>& arguments, const std::filesystem::path& output)
      : pid_(SpawnTavrin(arguments, output)) {}
  ~Child() { Stop(SIGTERM); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The process id; -1 when it could not be started.
  pid_t Pid() const { return pid_; }
  // Sends `signal` and reaps the child; its exit code, or -1 when a signal ended it.
  int Stop(int signal) {
    if (pid_ > 0) kill(pid_, signal);
    return Wait();
  }
  int Wait() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) Reaped(status);
    return exitCode_;
  }
  // False once it has ended (it is reaped then, so its id is never signalled again).
  bool Running() {
    int status = 0;
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    Reaped(status);
    return false;
  }

 private:
  void Reaped(int status) {
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = -1;
  int exitCode_ = -1;
};

// A fresh folder per test (or, named by its suite, for a whole suite's shared session), removed afterwards.
class TempFolder {
 public:
  TempFolder() : path_(test_support::TestScratchPath("tavrin-run")) { MakeEmpty(); }
  // Made before any test of the suite runs, so named by the suite alone.
  explicit TempFolder(const std::string& suite)
      : path_(std::filesystem::temp_directory_path() / ("tavrin-run-" + suite + "-" + std::to_string(::getpid()))) {
    MakeEmpty();
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return path_ / name;
  }

 private:
  void MakeEmpty() const {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }

  std::filesystem::path path_;
};

// "key<TAB>value" lines of `tavrin prefs dump`.
inline std::map<std::string, std::string> ParsePrefsDump(const std::string& output) {
  std::map<std::string, std::string> values;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) values[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return values;
}

// Every value stored in the data folder `data`, as `tavrin prefs dump` lists them (none when it fails).
inline std::map<std::string, std::string> StoredPrefs(const std::filesystem::path& data) {
  return ParsePrefsDump(RunTavrin({"prefs", "dump", "--data-dir", data.string()}).output);
}

// Stores values in the data folder the way a tester stages a state: each is KEY int|text VALUE.
inline void Stage(const std::filesystem::path& data, const std::vector<std::vector<std::string>>& values) {
  for (const auto& value : values) {
    std::vector<std::string> command = {"prefs", "set", "--data-dir", data.string()};
    command.insert(command.end(), value.begin(), value.end());
    ASSERT_EQ(RunTavrin(command).exitCode, 0) << value[0];
  }
}

}  // namespace tavrin::test_support
