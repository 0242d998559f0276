#pragma once
// Runs a parsed script against a live game session, one frame at a time. The app asks it before
// every frame what to do; a command that fails stops the run with a message naming the line.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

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
  };

  enum class Step { RunFrame, Finished, Failed };

  ScriptRunner(Script script, Host host) : script_(std::move(script)), host_(std::move(host)) {}

  // Carries out commands until one needs a frame to pass; `frameSeconds` is the length of that frame.
  Step BeforeFrame(double frameSeconds);
  const std::string& Failure() const { return failure_; }
  // Commands carried out to the end so far.
  std::size_t CommandsDone() const { return index_; }

 private:
  Step Fail(const ScriptCommand& command, const std::string& what);
  void Next();
  // The one node a PATH names; nullptr with `why` set when there is none or more than one.
  engine::Node* Resolve(const std::string& path, std::string& why) const;
  bool IsTappable(const engine::Node& node) const;

  Script script_;
  Host host_;
  std::size_t index_ = 0;
  double progress_ = 0;  // frames or seconds spent on the current command
  bool started_ = false;  // the current command has begun (a drag in flight)
  std::string failure_;
};

}  // namespace tavrin::app
