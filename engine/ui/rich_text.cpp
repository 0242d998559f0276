/*
 * Turns tagged text into coloured runs in three passes: collect the well-formed tags, pair
 * closings with openings on a stack, then cut the text at the paired tags. An unpaired tag stays
 * visible because the last pass skips it without moving its cursor.
 */
#include "engine/ui/rich_text.h"

#include <optional>

#include "engine/ui/hex_color.h"

namespace engine {

namespace {
constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

struct Tag {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past '>'
  bool open = false;
  Color color;
  bool matched = false;
};

// The offsets returned count from the start of the whole text, not from `at`.
std::optional<Tag> TagAt(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  if (rest.starts_with(kClose)) return Tag{at, at + kClose.size(), false, {}};
  if (!rest.starts_with(kOpenPrefix)) return std::nullopt;
  const std::size_t close = rest.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  const auto color = ParseHexColor(rest.substr(kOpenPrefix.size(), close - kOpenPrefix.size()));
  if (!color) return std::nullopt;
  return Tag{at, at + close + 1, true, *color};
}

void Append(std::vector<TextRun>& runs, std::string_view piece, Color color) {
  if (piece.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(piece);
  } else {
    runs.push_back({std::string(piece), color});
  }
}
}  // namespace

std::vector<TextRun> ParseColorTags(std::string_view text, Color baseColor) {
  std::vector<Tag> tags;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (auto tag = TagAt(text, at)) {
      tags.push_back(*tag);
      // The loop's own `at + 1` then resumes the search exactly at the tag's end.
      at = tag->end - 1;
    }
  }
  // Pair each closing tag with the latest unpaired opening tag; whatever stays unpaired is text.
  std::vector<std::size_t> openStack;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].open) {
      openStack.push_back(i);
    } else if (!openStack.empty()) {
      // With two openings and one closing, the inner opening is paired and the outer one stays
      // text.
      tags[i].matched = tags[openStack.back()].matched = true;
      openStack.pop_back();
    }
  }

  std::vector<TextRun> runs;
  std::vector<Color> colors{baseColor};
  std::size_t cursor = 0;
  for (const Tag& tag : tags) {
    if (!tag.matched) continue;
    Append(runs, text.substr(cursor, tag.begin - cursor), colors.back());
    cursor = tag.end;
    if (tag.open) {
      // A nested tag replaces the enclosing colour, and its alpha is scaled by the base alpha
      // alone, not by the enclosing tag's.
      colors.push_back({tag.color.r, tag.color.g, tag.color.b, tag.color.a * baseColor.a});
    } else {
      // The base colour is never popped, since each matched closing follows its own opening.
      colors.pop_back();
    }
  }
  Append(runs, text.substr(cursor), colors.back());
  return runs;
}

}  // namespace engine
