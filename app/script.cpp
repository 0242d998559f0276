/*
 * Turns the text of an automation script into a list of typed commands. ParseScript walks the text
 * line by line, cuts off comments, splits the rest into words and lets the first word choose a
 * branch that checks the arguments and fills in the command. The first bad line ends the parse, so
 * the caller gets either the whole script or none of it. Numbers pass through ParseNumber, while
 * the text of expect-text is cut from the raw line, since splitting into words loses its spacing.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace tavrin::app {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Far beyond any date a test needs, and small enough that the jump cannot overflow the clock's seconds.
constexpr double kMaxClockJump = 1e10;

// from_chars also reads "inf" and "nan": "frames inf" would never end, so only finite numbers count.
// `out` is left as it was unless the whole word is a number: a word only starting like one ("nanny")
// must not overwrite a default.
bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // One sign at most: "+-5" is not a number.
  if (begin != end && *begin == '+' && (begin + 1 == end || begin[1] != '-')) ++begin;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Overflow such as "1e999" fails through `ec`, and trailing characters such as the s of "5s"
  // leave `ptr` short of the end. A lone "+" fails too, because nothing is left to read once its
  // sign is skipped.
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Converting a double beyond float's range to float is undefined behaviour, so the drag values are
// tested with this before they are cast.
bool FitsFloat(double value) { return std::abs(value) <= std::numeric_limits<float>::max(); }

// The rest of the line after the first `skip` words, without surrounding quotes.
std::string RestAfterWords(std::string_view line, int skip) {
  // Each round steps over blanks and then over one word. For `expect-text Title "Big win"` with
  // skip 2, `pos` stops at the blank after Title, and what follows is the quoted text, whose
  // quotes are removed below. A line that ends within the skipped words gives an empty text.
  std::size_t pos = 0;
  for (int i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string_view::npos) return {};
  }
  pos = line.find_first_not_of(" \t", pos);
  if (pos == std::string_view::npos) return {};
  std::string rest(line.substr(pos));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return rest;
}

}  // namespace

bool Script::TakesScreenshots() const {
  for (const ScriptCommand& command : commands) {
    if (command.kind == ScriptCommandKind::Screenshot || command.kind == ScriptCommandKind::CheckLayout) return true;
  }
  return false;
}

std::optional<Script> ParseScript(std::string_view text, std::string source, std::string& error) {
  Script script;
  script.source = std::move(source);
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // A last line without a newline ends at text.size(). For "tap A\ndump f", 12 characters long,
    // the first line ends at 5 and the second starts at 6 and ends at 12; `start` then becomes 13
    // and the loop stops. Blank lines are counted before they are skipped, so messages keep the
    // file's own numbering.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // A # cuts the line wherever it stands, inside quotes too, so an expected text cannot contain
    // one.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = script.source + ":" + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    const std::string& name = words[0];
    ScriptCommand command{ScriptCommandKind::Frames, lineNumber};
    const std::size_t args = words.size() - 1;
    auto number = [&](std::size_t index, double& out) { return ParseNumber(words[index], out); };
    if (name == "frames" || name == "seconds") {
      command.kind = name == "frames" ? ScriptCommandKind::Frames : ScriptCommandKind::Seconds;
      if (args != 1 || !number(1, command.number) || command.number < 0) {
        return fail(name + " needs one non-negative number");
      }
    } else if (name == "tap") {
      command.kind = ScriptCommandKind::Tap;
      if (args != 1) return fail("tap needs one PATH");
      command.paths = {words[1]};
    } else if (name == "tap-any") {
      command.kind = ScriptCommandKind::TapAny;
      command.number = 10;
      // A trailing number is the time-out, as with wait-until; no node is named by a bare number.
      std::size_t pathsEnd = words.size();
      // For `tap-any A B 5` the last word parses, so the time-out is 5 and the paths are A and B.
      // For `tap-any A B` the parse fails and leaves the default of 10 in place. `tap-any 5` has
      // no path left and is refused.
      if (number(args, command.number)) --pathsEnd;
      if (pathsEnd < 2 || command.number < 0) return fail("tap-any needs PATH... and an optional TIMEOUT in seconds");
      command.paths.assign(words.begin() + 1, words.begin() + static_cast<std::ptrdiff_t>(pathsEnd));
    } else if (name == "drag") {
      command.kind = ScriptCommandKind::Drag;
      double values[5];
      bool ok = args == 6;
      // `ok` is already false when the argument count is wrong, so the loop does not read words
      // that are not there.
      for (int i = 0; ok && i < 5; ++i) ok = number(static_cast<std::size_t>(i) + 2, values[i]) && FitsFloat(values[i]);
      if (!ok || values[4] < 0) return fail("drag needs PATH X1 Y1 X2 Y2 SECONDS");
      command.paths = {words[1]};
      command.x1 = static_cast<float>(values[0]);
      command.y1 = static_cast<float>(values[1]);
      command.x2 = static_cast<float>(values[2]);
      command.y2 = static_cast<float>(values[3]);
      command.number = values[4];
    } else if (name == "wait-until") {
      command.kind = ScriptCommandKind::WaitUntil;
      command.number = 10;
      if (args < 1 || args > 2 || (args == 2 && (!number(2, command.number) || command.number < 0))) {
        return fail("wait-until needs PATH and an optional TIMEOUT in seconds");
      }
      command.paths = {words[1]};
    } else if (name == "clock") {
      command.kind = ScriptCommandKind::Clock;
      // The plus is looked for in the word itself because ParseNumber would also take a bare or a
      // negative number. As it refuses "+-5", a jump backwards cannot pass.
      if (args != 1 || words[1].front() != '+' || !number(1, command.number) || command.number > kMaxClockJump) {
        return fail("clock needs +SECONDS, e.g. clock +86400");
      }
    } else if (name == "screenshot" || name == "dump") {
      command.kind = name == "screenshot" ? ScriptCommandKind::Screenshot : ScriptCommandKind::Dump;
      if (args != 1) return fail(name + " needs one FILE");
      command.file = words[1];
    } else if (name == "expect-text") {
      command.kind = ScriptCommandKind::ExpectText;
      if (args < 1) return fail("expect-text needs PATH and TEXT");
      command.paths = {words[1]};
      // With only a PATH on the line the text is empty, and the command then expects an empty
      // label.
      command.text = RestAfterWords(line, 2);
    } else if (name == "show") {
      command.kind = ScriptCommandKind::Show;
      if (args < 1 || args > 2) return fail("show needs PANEL and an optional VARIANT");
      command.paths = {words[1]};
      if (args == 2) command.text = words[2];
    } else if (name == "check-layout") {
      command.kind = ScriptCommandKind::CheckLayout;
      if (args > 1) return fail("check-layout takes an optional NAME for its report");
      if (args == 1) command.text = words[1];
    } else if (name == "restart") {
      command.kind = ScriptCommandKind::Restart;
      if (args != 0) return fail("restart takes nothing");
    } else {
      return fail("unknown command \"" + name + "\"");
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

}  // namespace tavrin::app
