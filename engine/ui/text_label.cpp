/*
 * Parses tagged text into coloured runs, caches them and draws them on a canvas. New text rebuilds
 * the cache at once, while a colour change is noticed on the next read, because Draw and PlainText
 * both go through Runs. The style is not part of the cache; it is handed over at draw time.
 */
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
  // `color` can be assigned directly, without a call to Rebuild, so it is compared here.
  if (!(builtColor_ == color)) Rebuild();
  return runs_;
}

void TextLabel::Rebuild() const {
  builtColor_ = color;
  runs_ = ParseColorTags(text_, color);
}

void TextLabel::Draw(Canvas2D& canvas, float alpha) const {
  const std::vector<TextRun>& runs = Runs();
  if (runs.empty()) return;
  // 0.5 from the caller and a tint alpha of 0.5 draw at 0.25.
  const float shown = alpha * transitionTint.a;
  if (shown <= 0) return;
  const Node& node = *GetNode();
  if (!(outlineWidth > 0 && outlineColor.a > 0)) {
    canvas.DrawText(runs, style_, node.LocalToWorld(), node.LocalRect(), shown);
    return;
  }
  // The rim is part of the text's one texture: a label costs one draw, outlined or not.
  TextStyle outlined = style_;
  outlined.outlineWidth = outlineWidth;
  outlined.outlineColor = outlineColor;
  canvas.DrawText(runs, outlined, node.LocalToWorld(), node.LocalRect(), shown);
}

}  // namespace engine
