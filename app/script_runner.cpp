/*
 * Plays script commands against a live game session, a frame at a time. BeforeFrame keeps a cursor
 * into the command list and carries out commands in a row until one has to let a frame pass, so
 * several instant commands may run before the same frame. Paths become nodes through Resolve, or
 * through FirstTappable and its cache for tap-any. Frame counts the frames handed out, and Record
 * uses that count to put the right `frames N` lines between recorded actions. A finished command
 * must go through Next, which clears the state that belonged to it.
 */
#include "app/script_runner.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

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

// The shortest text that reads back as the same number, so a recorded script replays exactly.
std::string Exact(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc{} ? end : buffer);
}

}  // namespace

// A single match is returned even when it is hidden or covered, so callers that act on the node
// must test that themselves. Only among several matches do visibility and reachability decide.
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

ScriptRunner::Tappable ScriptRunner::FirstTappable(const std::vector<std::string>& paths) const {
  // A path resolves to a tappable node exactly when one of its matches is tappable: a single match,
  // or the one shown and reachable among several (Resolve).
  const engine::Scene& scene = host_.session->Scene();
  // A new structure version may mean freed nodes, so the whole cache goes at once, including
  // lastMatches, whose pointers lead into byPath.
  if (matches_.version != scene.StructureVersion()) {
    matches_ = {};
    matches_.version = scene.StructureVersion();
  }
  // The list asked last time skips the path lookups altogether. For a different list, only the
  // paths not yet seen under this structure version are searched, all in one call.
  if (paths != matches_.lastList) {
    std::vector<std::string> unseen;
    for (const std::string& path : paths) {
      if (!matches_.byPath.contains(path)) unseen.push_back(path);
    }
    if (!unseen.empty()) {
      std::vector<std::vector<engine::Node*>> found = engine::FindNodesByPaths(scene.Root(), unseen);
      for (std::size_t i = 0; i < unseen.size(); ++i) matches_.byPath[unseen[i]] = std::move(found[i]);
    }
    matches_.lastList = paths;
    matches_.lastMatches.clear();
    // Pointers to the values of an unordered_map survive a rehash, so these stay good while later
    // lists add entries to byPath.
    for (const std::string& path : paths) matches_.lastMatches.push_back(&matches_.byPath.at(path));
  }
  const std::vector<const std::vector<engine::Node*>*>& matches = matches_.lastMatches;
  // One hit walk answers for every candidate.
  std::vector<const engine::Node*> candidates;
  for (const auto* found : matches) candidates.insert(candidates.end(), found->begin(), found->end());
  const std::vector<bool> reachable = host_.session->Input().AreReachable(candidates);
  // `reachable` is one flat list over the matches of all paths, and `next` walks it in step with
  // them. If A has two matches and B one, and all three are reachable, A uses flags 0 and 1,
  // counts 2 and is passed over as ambiguous; B uses flag 2, counts 1 and is returned. Leaving the
  // inner loop early would shift the flags of the paths that follow.
  std::size_t next = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    engine::Node* tappable = nullptr;
    int count = 0;
    for (engine::Node* node : *matches[i]) {
      if (reachable[next++]) {
        tappable = node;
        ++count;
      }
    }
    if (count == 1) {
      // The path is copied here, whereas the returned pointer leads into the caller's `paths` and
      // lasts only as long as that vector does.
      lastFound_ = {frames_, paths[i], tappable};
      return {&paths[i], tappable};
    }
  }
  lastFound_ = {};
  return {};
}

void ScriptRunner::Record(const std::string& line, bool takesFrame) {
  if (!host_.record) return;
  // With 12 frames run and 5 accounted for, this writes `frames 7` ahead of the action. A tap then
  // sets the mark to 13, because the frame TapAt is about to start is run by the tap itself on
  // replay; counting it again would move everything after it by one frame.
  if (frames_ > recordedUpTo_) host_.record("frames " + std::to_string(frames_ - recordedUpTo_));
  host_.record(line);
  recordedUpTo_ = frames_ + (takesFrame ? 1 : 0);
}

ScriptRunner::Step ScriptRunner::TapAt(engine::Node& node, const std::string& path) {
  Record("tap " + path, true);
  host_.session->Input().Tap(node.WorldBounds().Center());
  Next();
  return Frame();
}

void ScriptRunner::Next() {
  ++index_;
  progress_ = 0;
  started_ = false;
  lastFound_ = {};
}

ScriptRunner::Step ScriptRunner::BeforeFrame(double frameSeconds) {
  while (true) {
    if (index_ == script_.commands.size()) {
      // A command handed over here is appended to the script and runs like a parsed one. `command`
      // is bound only afterwards, since push_back may move the elements. The break below leaves
      // the loop and ends the run, whereas a break inside the switch only goes on to the next
      // command.
      std::optional<ScriptCommand> next = host_.next ? host_.next(*this) : std::nullopt;
      if (!next) break;
      script_.commands.push_back(std::move(*next));
    }
    const ScriptCommand& command = script_.commands[index_];
    std::string why;
    switch (command.kind) {
      case ScriptCommandKind::Frames:
        // A fraction rounds up: `frames 2.5` lets a frame pass while progress_ is 0, 1 and 2, so
        // it runs three.
        if (progress_ < command.number) {
          progress_ += 1;
          return Frame();
        }
        Next();
        break;
      case ScriptCommandKind::Seconds:
        // Adding 1/60 sixty times may land a hair under 1; the margin keeps that rounding from
        // costing `seconds 1` an extra frame.
        if (progress_ + 1e-9 < command.number) {
          progress_ += frameSeconds;
          return Frame();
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
        return TapAt(*node, command.paths[0]);
      }
      case ScriptCommandKind::TapAny: {
        // The frame must match as well as the path: once another frame has run, the node may be
        // covered or gone, and the search has to be made again.
        if (command.paths.size() == 1 && lastFound_.node && lastFound_.frame == frames_ &&
            lastFound_.path == command.paths[0]) {
          return TapAt(*lastFound_.node, command.paths[0]);
        }
        // Waits like wait-until: a pop-up may still be fading in, or its give-up button held back.
        if (const Tappable found = FirstTappable(command.paths); found.node) return TapAt(*found.node, *found.path);
        // Tested after the search, so a time-out of 0 still gets one try, and a node that becomes
        // reachable just as the time runs out is still tapped.
        if (progress_ >= command.number) {
          return Fail(command, "tap-any: none of the paths is shown and reachable after " + Seconds(command.number));
        }
        progress_ += frameSeconds;
        return Frame();
      }
      case ScriptCommandKind::Drag: {
        // started_ keeps later calls from launching the same drag again while it is in flight. The
        // drag is recorded with takesFrame false because the number of frames it takes is known
        // only when it ends; recordedUpTo_ catches up there.
        if (!started_) {
          engine::Node* node = Resolve(command.paths[0], why);
          if (!node) return Fail(command, "drag " + command.paths[0] + ": " + why);
          if (!node->IsShownInHierarchy()) return Fail(command, "drag " + command.paths[0] + ": the node is hidden");
          const engine::Vec2 centre = node->WorldBounds().Center();
          Record("drag " + command.paths[0] + " " + Exact(command.x1) + " " + Exact(command.y1) + " " +
                     Exact(command.x2) + " " + Exact(command.y2) + " " + Exact(command.number),
                 false);
          host_.session->Input().Drag(centre + engine::Vec2{command.x1, command.y1},
                                      centre + engine::Vec2{command.x2, command.y2},
                                      static_cast<float>(command.number));
          started_ = true;
          return Frame();
        }
        if (host_.session->Input().IsScriptedDragRunning()) return Frame();
        recordedUpTo_ = frames_;  // the replayed drag runs these frames itself
        Next();
        break;
      }
      case ScriptCommandKind::WaitUntil: {
        std::string ignored;
        engine::Node* node = Resolve(command.paths[0], ignored);
        // Nothing is recorded for the wait itself; the frames it took come out as `frames N`
        // before the next recorded action.
        if (node && IsTappable(*node)) {
          Next();
          break;
        }
        if (progress_ >= command.number) {
          return Fail(command, "wait-until " + command.paths[0] + ": not shown and reachable after " +
                                   Seconds(command.number) + (ignored.empty() ? "" : " (" + ignored + ")"));
        }
        progress_ += frameSeconds;
        return Frame();
      }
      case ScriptCommandKind::Clock:
        // The jump is made before it is recorded, so a refused one does not enter the recording.
        if (!host_.session->JumpClock(command.number)) return Fail(command, "clock: the wall clock is not manual");
        Record("clock +" + Exact(command.number), false);
        Next();
        break;
      case ScriptCommandKind::Restart:
        Record("restart", false);
        // Moving on before returning lets the new session begin with the command after the restart
        // instead of restarting again.
        Next();
        return Step::Restart;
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
      case ScriptCommandKind::CheckLayout: {
        if (!host_.checkLayout) return Fail(command, "check-layout: no frame to check");
        const std::string name = command.text.empty() ? std::string("screen") : command.text;
        const std::vector<std::string> findings = host_.checkLayout();
        for (const std::string& finding : findings) std::cout << "layout " << name << ": " << finding << '\n';
        std::cout << std::flush;
        // Findings do not stop the run. They add up and turn its end into a failure, so one run
        // can report on several screens.
        layoutFindings_ += findings.size();
        Next();
        break;
      }
      case ScriptCommandKind::Show:
        // An empty answer means the request was accepted, and no frame passes here. A script that
        // needs the panel on screen should follow this with wait-until.
        if (const std::string problem = ShowPanel(command.paths[0], command.text); !problem.empty()) {
          return Fail(command, "show " + command.paths[0] + ": " + problem);
        }
        Next();
        break;
    }
  }
  if (host_.record && frames_ > recordedUpTo_) host_.record("frames " + std::to_string(frames_ - recordedUpTo_));
  // Marking these frames as written keeps another call after the end from recording them twice.
  recordedUpTo_ = frames_;
  if (layoutFindings_ > 0) {
    failure_ = script_.source + ": check-layout found " + std::to_string(layoutFindings_) + " faults of layout";
    return Step::Failed;
  }
  return Step::Finished;
}

}  // namespace tavrin::app
