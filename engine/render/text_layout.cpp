/*
 * Breaks coloured runs into lines and gives each segment its place. The text is first cut into
 * words, stretches of spaces and newlines; LayoutText feeds these to a LineBuilder, which fills
 * the current line and closes it when the next word does not fit. A second pass then measures the
 * merged segments again and sets offsets and widths, because the builder's own sums only serve to
 * decide breaks. Widths are whole pixels as reported by the caller's measure function.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Piece {
  std::string text;
  Color color;
};

enum class TokenKind { Word, Space, Newline };

// A word may span runs ("<color=#f00>12</color>kg" is one word); it breaks only at spaces.
struct Token {
  TokenKind kind;
  std::vector<Piece> pieces;
};

std::vector<Token> Tokenise(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (const TextRun& run : runs) {
    for (char c : run.text) {
      // Dropped so that CR LF counts as one line break.
      if (c == '\r') continue;
      const TokenKind kind = c == '\n' ? TokenKind::Newline : (c == ' ' || c == '\t') ? TokenKind::Space
                                                                                       : TokenKind::Word;
      // Each newline gets its own token, so blank lines survive; words and spaces join the token
      // before them if it is of their kind, even across runs. A text of a, two spaces, b, two
      // newlines and c becomes word, space, word, newline, newline, word.
      if (kind == TokenKind::Newline || tokens.empty() || tokens.back().kind != kind) tokens.push_back({kind, {}});
      if (kind == TokenKind::Newline) continue;
      std::vector<Piece>& pieces = tokens.back().pieces;
      if (pieces.empty() || !(pieces.back().color == run.color)) pieces.push_back({"", run.color});
      pieces.back().text += c == '\t' ? ' ' : c;
    }
  }
  return tokens;
}

// The high bits of a character's first byte tell how many bytes it takes: 0xE2 starts a sequence
// of three.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xe0) == 0xc0) return 2;
  if ((lead & 0xf0) == 0xe0) return 3;
  if ((lead & 0xf8) == 0xf0) return 4;
  return 1;  // a stray continuation byte: step over it alone
}

class LineBuilder {
 public:
  LineBuilder(int maxWidth, const MeasureFunction& measure) : maxWidth_(maxWidth), measure_(measure) {}

  bool HasContent() const { return !current_.segments.empty(); }
  // A limit of 0 or less means no limit, and a line filled exactly still fits.
  bool Fits(int extra) const { return maxWidth_ <= 0 || width_ + extra <= maxWidth_; }

  void Append(const Piece& piece) { Append(piece.text, piece.color, measure_(piece.text)); }

  void Append(const std::string& text, Color color, int width) {
    if (text.empty()) return;
    auto& segments = current_.segments;
    if (!segments.empty() && segments.back().color == color) {
      segments.back().text += text;
    } else {
      segments.push_back({text, color, 0, 0});
    }
    width_ += width;
  }

  // Places a word wider than a whole line, breaking it between characters.
  void AppendBroken(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
      std::string fitted;
      for (std::size_t at = 0; at < piece.text.size();) {
        const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(piece.text[at])),
                                            piece.text.size() - at);
        std::string candidate = fitted + piece.text.substr(at, length);
        // A character that does not fit closes the line, but an empty line accepts its first
        // character regardless, so the loop advances even when the limit is narrower than one.
        // With 10-pixel characters and a limit of 25, abcde becomes ab, cd and e, and e stays on
        // the open line for what follows.
        if (!Fits(measure_(candidate)) && (HasContent() || !fitted.empty())) {
          Append(fitted, piece.color, measure_(fitted));
          Break();
          candidate = piece.text.substr(at, length);
        }
        fitted = std::move(candidate);
        at += length;
      }
      Append(fitted, piece.color, measure_(fitted));
    }
  }

  void Break() {
    lines_.push_back(std::move(current_));
    current_ = {};
    width_ = 0;
  }

  std::vector<LaidOutLine> Finish() {
    // Text that ends in a newline keeps its empty last line, so one word plus a newline gives two
    // lines; empty text gives none.
    if (HasContent() || !lines_.empty()) Break();
    return std::move(lines_);
  }

 private:
  int maxWidth_;
  const MeasureFunction& measure_;
  std::vector<LaidOutLine> lines_;
  LaidOutLine current_;
  int width_ = 0;  // sum of the pieces' own widths, close enough to decide a break
};

int PiecesWidth(const std::vector<Piece>& pieces, const MeasureFunction& measure) {
  int width = 0;
  for (const Piece& piece : pieces) width += measure(piece.text);
  return width;
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, int maxWidth, FontMetrics metrics, float lineSpacing,
                      const MeasureFunction& measure) {
  LineBuilder builder(maxWidth, measure);
  // Spaces wait here until the next word shows whether the line goes on, so those before a newline
  // or the end of the text are dropped. The pointer leads into the token list, which lives as long
  // as the loop.
  const Token* pendingSpace = nullptr;
  bool afterWrap = false;
  for (const Token& token : Tokenise(runs)) {
    switch (token.kind) {
      case TokenKind::Newline:
        builder.Break();
        pendingSpace = nullptr;
        afterWrap = false;
        break;
      case TokenKind::Space:
        // Spaces that open a paragraph indent it; spaces after a wrap are swallowed by it.
        if (builder.HasContent()) {
          pendingSpace = &token;
        } else if (!afterWrap) {
          for (const Piece& piece : token.pieces) builder.Append(piece);
        }
        break;
      case TokenKind::Word: {
        const int wordWidth = PiecesWidth(token.pieces, measure);
        const int spaceWidth = pendingSpace ? PiecesWidth(pendingSpace->pieces, measure) : 0;
        // With 10-pixel characters and a limit of 50, "ab cd ef" puts ab and cd on one line (20 +
        // 10 + 20 = 50); ef would reach 80, so it opens the next line without its space.
        if (builder.HasContent() && !builder.Fits(spaceWidth + wordWidth)) {
          builder.Break();
          afterWrap = true;
        } else if (pendingSpace) {
          for (const Piece& piece : pendingSpace->pieces) builder.Append(piece);
        }
        pendingSpace = nullptr;
        // This fails only for a word wider than a whole line, which by now starts on an empty one.
        if (builder.Fits(wordWidth)) {
          for (const Piece& piece : token.pieces) builder.Append(piece);
        } else {
          builder.AppendBroken(token.pieces);
          afterWrap = true;
        }
        break;
      }
    }
  }

  TextLayout layout;
  layout.lines = builder.Finish();
  // Widths from the merged segments as they will be rendered, so kerning inside a segment counts.
  for (LaidOutLine& line : layout.lines) {
    int x = 0;
    for (LaidOutSegment& segment : line.segments) {
      segment.x = x;
      segment.width = measure(segment.text);
      x += segment.width;
    }
    line.width = x;
    layout.width = std::max(layout.width, x);
  }
  layout.lineAdvance = static_cast<int>(std::lround(metrics.lineSkip * lineSpacing));
  if (!layout.lines.empty()) {
    // With a height of 18, a line skip of 20 and a spacing of 1.5, the advance is 30 and three
    // lines are 18 + 2 * 30 = 78 high.
    layout.height = metrics.height + layout.lineAdvance * static_cast<int>(layout.lines.size() - 1);
  }
  return layout;
}

int AlignedLineX(const TextLayout& layout, const LaidOutLine& line, HorizontalAlign align) {
  switch (align) {
    case HorizontalAlign::Left: return 0;
    case HorizontalAlign::Center: return (layout.width - line.width) / 2;
    case HorizontalAlign::Right: return layout.width - line.width;
  }
  return 0;
}

}  // namespace engine
