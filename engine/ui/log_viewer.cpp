/*
 * Paints the latest lines of a log ring as coloured rows over a translucent backing. The ring
 * pointer sits in the current runtime, shared by its viewers, and Draw looks it up on each call,
 * so a new source shows at the next draw.
 */
#include "engine/ui/log_viewer.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
Color LineColor(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return Color::FromHex(0xff6b6b);
    case LogLevel::Warning: return Color::FromHex(0xffc857);
    case LogLevel::Info: break;
  }
  return Color::FromHex(0xe8e8e8);
}
}  // namespace

void LogViewer::SetSource(const RingLogSink* ring) { Runtime::Current().logRing = ring; }

void LogViewer::Draw(Canvas2D& canvas, float alpha) const {
  const Node& node = *GetNode();
  const Affine transform = node.LocalToWorld();
  const Rect area = node.LocalRect();
  canvas.FillRect(transform, area, Color{0, 0, 0, 0.6f * alpha});
  const RingLogSink* source = Runtime::Current().logRing;
  if (!source) return;
  const auto& lines = source->Lines();
  // A negative `visibleLines` becomes 0 before the cast; as an unsigned number it would be huge
  // and let every line through.
  const std::size_t count = std::min<std::size_t>(lines.size(), static_cast<std::size_t>(std::max(visibleLines, 0)));
  const float lineHeight = fontSize * 1.3f;
  TextStyle style;
  style.fontSize = fontSize;
  style.face = FontFace::Log;
  style.horizontal = HorizontalAlign::Left;
  style.vertical = VerticalAlign::Middle;
  // Newest line at the bottom.
  for (std::size_t i = 0; i < count; ++i) {
    // With 20 lines held and a count of 14, i = 0 reads index 6 and i = 13 reads index 19, the
    // newest.
    const LogLine& line = lines[lines.size() - count + i];
    const float top = area.y + area.height - static_cast<float>(i) * lineHeight;
    const Rect row{area.x + 12, top - lineHeight, area.width - 24, lineHeight};
    Color color = LineColor(line.level);
    color.a *= alpha;
    canvas.DrawText({{line.text, color}}, style, transform, row, alpha);
  }
}

}  // namespace engine
