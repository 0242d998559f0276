#pragma once
// Runs a parsed script against a live game session, one frame at a time. The app asks it before
// every frame what to do; a command that fails stops the run with a message naming the line.
// A bot plays through the same runner: it hands over its next command whenever the script runs dry,
// and the runner can write what was done as a script that replays it frame for frame.
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/script.h"

namespace engine {
class Node;
}

namespace tavrin {
class GameSession;
}

namespace tavrin::app {

class ScriptRunner {
 public:
  struct Host {
    GameSession* session = nullptr;
    // Draws the current frame and writes it as PNG; false (with the reason logged) on failure.
    std::function<bool(const std::filesystem::path&)> screenshot;
    // What "dump" writes.
    std::function<nlohmann::json()> dump;
    // Asked for the next command when the script has none left; nullopt ends the run.
    std::function<std::optional<ScriptCommand>(const ScriptRunner&)> next;
    // Receives, line by line, a script of what was done: every tap and drag after the frames
    // that passed before it, and the clock jumps and restarts.
    std::function<void(const std::string&)> record;
    // What "check-layout" finds on the current frame, one line a finding ("control: problem").
    std::function<std::vector<std::string>()> checkLayout;
  };

  // Restart: the player closed the game; the caller starts a new session on the same store and clock
  // and hands it over with SetSession before the next frame.
  enum class Step { RunFrame, Finished, Failed, Restart };

  ScriptRunner(Script script, Host host) : script_(std::move(script)), host_(std::move(host)) {}

  // Carries out commands until one needs a frame to pass; `frameSeconds` is the length of that frame.
  Step BeforeFrame(double frameSeconds);
  const std::string& Failure() const { return failure_; }
  // Commands carried out to the end so far.
  std::size_t CommandsDone() const { return index_; }
  void SetSession(GameSession* session) {
    host_.session = session;
    matches_ = {};
    lastFound_ = {};
  }
  GameSession& Session() const { return *host_.session; }
  // The first of `paths` that names one node shown and reachable (the node a tap of that path
  // reaches), the way tap-any picks; a null node when none does.
  struct Tappable {
    const std::string* path = nullptr;
    engine::Node* node = nullptr;
  };
  Tappable FirstTappable(const std::vector<std::string>& paths) const;

 private:
  Step Fail(const ScriptCommand& command, const std::string& what);
  void Next();
  Step Frame() {
    ++frames_;
    return Step::RunFrame;
  }
  // Writes `line` to the recording after the frames run since the last recorded action.
  void Record(const std::string& line, bool takesFrame);
  Step TapAt(engine::Node& node, const std::string& path);
  // The one node a PATH names; nullptr with `why` set when there is none or more than one.
  engine::Node* Resolve(const std::string& path, std::string& why) const;
  bool IsTappable(const engine::Node& node) const;

  Script script_;
  Host host_;
  std::size_t index_ = 0;
  double progress_ = 0;  // frames or seconds spent on the current command
  bool started_ = false;  // the current command has begun (a drag in flight)
  std::string failure_;
  std::size_t layoutFindings_ = 0;  // a run with any fails when its script ends
  // The matches of every path looked over, kept while the scene's structure version stays: a bot
  // asks about the same controls every frame and then taps one of them by its own path, and nodes
  // are seldom made, renamed or freed.
  struct PathMatches {
    std::uint64_t version = 0;
    std::unordered_map<std::string, std::vector<engine::Node*>> byPath;
    // The list asked last and its paths' entries in byPath: the bot asks the same list every frame.
    std::vector<std::string> lastList;
    std::vector<const std::vector<engine::Node*>*> lastMatches;
  };
  mutable PathMatches matches_;
  // What FirstTappable found last and at which frame: a bot's tap-any of the path it has just found
  // is that node, with nothing run in between to change it.
  struct Found {
    std::int64_t frame = -1;
    std::string path;
    engine::Node* node = nullptr;
  };
  mutable Found lastFound_;
  std::int64_t frames_ = 0;        // frames run so far
  std::int64_t recordedUpTo_ = 0;  // frames the recording accounts for
};

}  // namespace tavrin::app
