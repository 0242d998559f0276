#include "app/script_runner.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/panel_showcase.h"
#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/scene/node_query.h"
#include "engine/ui/text_label.h"
#include "game/game_session.h"

namespace tavrin::app {

namespace {

// "10 s", "0.25 s": a time-out as the script wrote it.
std::string Seconds(double seconds) {
  std::ostringstream text;
  text << seconds << " s";
  return text.str();
}

}  // namespace

engine::Node* ScriptRunner::Resolve(const std::string& path, std::string& why) const {
  const std::vector<engine::Node*> matches = engine::FindNodesByPath(host_.session->Scene().Root(), path);
  if (matches.empty()) {
    why = "no node named " + path;
    return nullptr;
  }
  if (matches.size() > 1) {
    // Several instances share names (closed pop-ups keep their nodes): the shown one wins if it is
    // the only one shown.
    engine::Node* shown = nullptr;
    int shownCount = 0;
    for (engine::Node* match : matches) {
      if (match->IsShownInHierarchy() && host_.session->Input().IsReachable(*match)) {
        shown = match;
        ++shownCount;
      }
    }
    if (shownCount == 1) return shown;
    why = path + " names " + std::to_string(matches.size()) + " nodes (" + matches[0]->Path() + ", " +
          matches[1]->Path() + (matches.size() > 2 ? ", ..." : "") + "); name more of the path";
    return nullptr;
  }
  return matches[0];
}

bool ScriptRunner::IsTappable(const engine::Node& node) const {
  return node.IsShownInHierarchy() && host_.session->Input().IsReachable(node);
}

ScriptRunner::Step ScriptRunner::Fail(const ScriptCommand& command, const std::string& what) {
  failure_ = script_.source + ":" + std::to_string(command.line) + ": " + what;
  return Step::Failed;
}

void ScriptRunner::Next() {
  ++index_;
  progress_ = 0;
  started_ = false;
}

ScriptRunner::Step ScriptRunner::BeforeFrame(double frameSeconds) {
  while (index_ < script_.commands.size()) {
    const ScriptCommand& command = script_.commands[index_];
    std::string why;
    switch (command.kind) {
      case ScriptCommandKind::Frames:
        if (progress_ < command.number) {
          progress_ += 1;
          return Step::RunFrame;
        }
        Next();
        break;
      case ScriptCommandKind::Seconds:
        if (progress_ + 1e-9 < command.number) {
          progress_ += frameSeconds;
          return Step::RunFrame;
        }
        Next();
        break;
      case ScriptCommandKind::Tap: {
        engine::Node* node = Resolve(command.paths[0], why);
        if (!node) return Fail(command, "tap " + command.paths[0] + ": " + why);
        if (!node->IsShownInHierarchy()) return Fail(command, "tap " + command.paths[0] + ": the node is hidden");
        if (!IsTappable(*node)) {
          engine::Node* front = host_.session->Input().HitTest(node->WorldBounds().Center());
          return Fail(command, "tap " + command.paths[0] + ": not reachable (a pointer there reaches " +
                                   (front ? front->Path() : std::string("nothing")) +
                                   ", or the control is not interactable)");
        }
        host_.session->Input().Tap(node->WorldBounds().Center());
        Next();
        return Step::RunFrame;
      }
      case ScriptCommandKind::TapAny: {
        // Waits like wait-until: a pop-up may still be fading in, or its give-up button held back.
        for (const std::string& path : command.paths) {
          std::string ignored;
          engine::Node* node = Resolve(path, ignored);
          if (node && IsTappable(*node)) {
            host_.session->Input().Tap(node->WorldBounds().Center());
            Next();
            return Step::RunFrame;
          }
        }
        if (progress_ >= command.number) {
          return Fail(command, "tap-any: none of the paths is shown and reachable after " + Seconds(command.number));
        }
        progress_ += frameSeconds;
        return Step::RunFrame;
      }
      case ScriptCommandKind::Drag: {
        if (!started_) {
          engine::Node* node = Resolve(command.paths[0], why);
          if (!node) return Fail(command, "drag " + command.paths[0] + ": " + why);
          if (!node->IsShownInHierarchy()) return Fail(command, "drag " + command.paths[0] + ": the node is hidden");
          const engine::Vec2 centre = node->WorldBounds().Center();
          host_.session->Input().Drag(centre + engine::Vec2{command.x1, command.y1},
                                      centre + engine::Vec2{command.x2, command.y2},
                                      static_cast<float>(command.number));
          started_ = true;
          return Step::RunFrame;
        }
        if (host_.session->Input().IsScriptedDragRunning()) return Step::RunFrame;
        Next();
        break;
      }
      case ScriptCommandKind::WaitUntil: {
        std::string ignored;
        engine::Node* node = Resolve(command.paths[0], ignored);
        if (node && IsTappable(*node)) {
          Next();
          break;
        }
        if (progress_ >= command.number) {
          return Fail(command, "wait-until " + command.paths[0] + ": not shown and reachable after " +
                                   Seconds(command.number) + (ignored.empty() ? "" : " (" + ignored + ")"));
        }
        progress_ += frameSeconds;
        return Step::RunFrame;
      }
      case ScriptCommandKind::Clock:
        if (!host_.session->JumpClock(command.number)) return Fail(command, "clock: the wall clock is not manual");
        Next();
        break;
      case ScriptCommandKind::Screenshot:
        if (!host_.screenshot || !host_.screenshot(command.file)) {
          return Fail(command, "screenshot " + command.file.string() + " could not be written");
        }
        Next();
        break;
      case ScriptCommandKind::Dump: {
        std::ofstream out(command.file);
        // A full disk takes the open and fails the write: only the flushed stream tells.
        if (out) out << host_.dump().dump(2) << '\n' << std::flush;
        if (!out) return Fail(command, "dump: cannot write " + command.file.string() + " (" + std::strerror(errno) + ")");
        Next();
        break;
      }
      case ScriptCommandKind::ExpectText: {
        engine::Node* node = Resolve(command.paths[0], why);
        if (!node) return Fail(command, "expect-text " + command.paths[0] + ": " + why);
        const auto* label = node->GetComponent<engine::TextLabel>();
        if (!label) return Fail(command, "expect-text " + command.paths[0] + ": the node has no text label");
        if (label->PlainText() != command.text) {
          return Fail(command, "expect-text " + command.paths[0] + ": expected \"" + command.text + "\", shows \"" +
                                   label->PlainText() + "\"");
        }
        Next();
        break;
      }
      case ScriptCommandKind::Show:
        if (const std::string problem = ShowPanel(command.paths[0], command.text); !problem.empty()) {
          return Fail(command, "show " + command.paths[0] + ": " + problem);
        }
        Next();
        break;
    }
  }
  return Step::Finished;
}

}  // namespace tavrin::app
