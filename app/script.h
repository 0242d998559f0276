#pragma once
// Automation scripts: one command a line, "#" starts a comment.
//   frames N | seconds S | tap PATH | tap-any PATH... [TIMEOUT] | drag PATH X1 Y1 X2 Y2 SECONDS
//   wait-until PATH [TIMEOUT] | clock +SECONDS | screenshot FILE | dump FILE | expect-text PATH TEXT
//   show PANEL [VARIANT] | restart | check-layout [NAME]
// PATH names a node by names joined with "/", each an ancestor of the next, or by a unique node name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::app {

enum class ScriptCommandKind { Frames, Seconds, Tap, TapAny, Drag, WaitUntil, Clock, Screenshot, Dump, ExpectText, Show, Restart, CheckLayout };

struct ScriptCommand {
  ScriptCommandKind kind;
  int line = 0;
  std::vector<std::string> paths;  // tap, tap-any, drag, wait-until, expect-text; show: the panel
  double number = 0;               // frames, seconds, wait-until and tap-any timeout, clock jump, drag seconds
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // drag offsets from the node's centre, design units
  std::filesystem::path file;      // screenshot, dump
  std::string text;                // expect-text; show: the variant; check-layout: the screen's name
};

struct Script {
  std::string source;  // the file name, for messages
  std::vector<ScriptCommand> commands;
  bool TakesScreenshots() const;
};

// Parses the whole script up front so a typo fails before anything runs. On a usage error returns
// nullopt and sets `error` to "FILE:LINE: what is wrong".
std::optional<Script> ParseScript(std::string_view text, std::string source, std::string& error);

}  // namespace tavrin::app
