#pragma once
// A text label. Its text may carry colour tags (see rich_text.h); the parsed runs are kept and
// only rebuilt when the text or `color` changes, so a static label costs nothing per frame.
// Labels do not take pointer input unless asked to.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

class TextLabel : public Graphic {
 public:
  TextLabel() { raycastTarget = false; }

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  // The text as shown, without its colour tags.
  std::string PlainText() const;

  TextStyle& Style() { return style_; }
  const TextStyle& Style() const { return style_; }
  void SetFontSize(float size) { style_.fontSize = size; }
  void SetBold(bool bold) { style_.bold = bold; }
  void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
  void SetWrap(bool wrap) { style_.wrap = wrap; }

  // The runs as drawn; rebuilt here when `color` was changed since the last build.
  const std::vector<TextRun>& Runs() const;

  // A rim of `outlineColor`, `outlineWidth` design units wide, round every glyph: what lets a light
  // text read on a light or busy picture. No rim at a width of 0.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;

  void Draw(Canvas2D& canvas, float alpha) const override;

 private:
  void Rebuild() const;

  std::string text_;
  TextStyle style_;
  mutable std::vector<TextRun> runs_;
  mutable Color builtColor_{};
};

}  // namespace engine
