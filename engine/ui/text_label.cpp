#include "engine/ui/text_label.h"

#include "engine/scene/node.h"
#include "engine/ui/rich_text.h"

namespace engine {

void TextLabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = std::string(text);
  Rebuild();
}

void TextLabel::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
  style_.horizontal = horizontal;
  style_.vertical = vertical;
}

std::string TextLabel::PlainText() const {
  std::string plain;
  for (const TextRun& run : Runs()) plain += run.text;
  return plain;
}

const std::vector<TextRun>& TextLabel::Runs() const {
  if (!(builtColor_ == color)) Rebuild();
  return runs_;
}

void TextLabel::Rebuild() const {
  builtColor_ = color;
  runs_ = ParseColorTags(text_, color);
  builtOutlineColor_ = outlineColor;
  outlineRuns_ = runs_;
  for (TextRun& run : outlineRuns_) run.color = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * run.color.a};
}

void TextLabel::Draw(Canvas2D& canvas, float alpha) const {
  const std::vector<TextRun>& runs = Runs();
  if (runs.empty()) return;
  const float shown = alpha * transitionTint.a;
  if (shown <= 0) return;
  const Node& node = *GetNode();
  const Affine world = node.LocalToWorld();
  if (outlineWidth > 0 && outlineColor.a > 0) {
    if (!(builtOutlineColor_ == outlineColor)) Rebuild();
    // The text stamped round its place in eight directions makes the rim; the text goes on top.
    constexpr float kDiagonal = 0.7071f;
    const Vec2 directions[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal},
                                {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
    for (const Vec2& direction : directions) {
      const Affine shift{1, 0, 0, 1, direction.x * outlineWidth, direction.y * outlineWidth};
      canvas.DrawText(outlineRuns_, style_, world * shift, node.LocalRect(), shown);
    }
  }
  canvas.DrawText(runs, style_, world, node.LocalRect(), shown);
}

}  // namespace engine
