#pragma once
// Line breaking for coloured text runs, in pixels of the font it will be rendered with. Measuring
// and drawing share one layout, so a label measured for auto-size draws exactly that size.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/canvas.h"

namespace engine {

struct LaidOutSegment {
  std::string text;
  Color color;
  int x = 0;  // from the start of its line
  int width = 0;
};

struct LaidOutLine {
  std::vector<LaidOutSegment> segments;
  int width = 0;
};

struct TextLayout {
  std::vector<LaidOutLine> lines;
  int width = 0;   // widest line
  int height = 0;  // first line's font height plus the line advance of every further line
  int lineAdvance = 0;
};

struct FontMetrics {
  int height = 0;    // ascent to descent of one line
  int lineSkip = 0;  // the font's advance from one baseline to the next
};

// Pixel width of a UTF-8 text in one font.
using MeasureFunction = std::function<int(std::string_view)>;

// Greedy word wrap at `maxWidth` pixels (0: break only at '\n'). A word wider than the line is
// broken between characters. Spaces where a line wraps are dropped.
TextLayout LayoutText(const std::vector<TextRun>& runs, int maxWidth, FontMetrics metrics, float lineSpacing,
                      const MeasureFunction& measure);

// Offset of a line inside the layout's box for the alignment.
int AlignedLineX(const TextLayout& layout, const LaidOutLine& line, HorizontalAlign align);

}  // namespace engine
