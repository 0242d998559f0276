#pragma once
// A Canvas2D for tests: it draws nothing and remembers every call, with the world rect each draw
// covers, so widget tests can check what was drawn, where, in which colour and in what order.
// Text measures fontSize * 0.5 per character (code point, so "ação" is four), which keeps layout
// arithmetic in tests easy to follow.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/canvas.h"

namespace engine {

enum class CanvasCall { Sprite, Fill, Text, Pixels, PushClip, PopClip };

struct RecordedDraw {
  CanvasCall call = CanvasCall::Fill;
  std::string sprite;          // Sprite: the sprite's name
  Rect worldRect;              // the axis-aligned bounds of the drawn rect (PushClip: the clip)
  Affine transform;
  Rect localRect;
  Color color;                 // tint, fill colour; Text: the first run's colour with alpha applied
  std::string text;            // Text: all runs joined
  std::vector<TextRun> runs;
  TextStyle style;
  float alpha = 1;             // Text
  Vec2 uvOffset, uvScale{1, 1};
  const PixelImage* pixels = nullptr;
  std::uint64_t pixelsRevision = 0;
};

class RecordingCanvas final : public Canvas2D {
 public:
  static constexpr float kCharWidth = 0.5f;  // of the font size

  const std::vector<RecordedDraw>& Draws() const { return draws_; }
  void Clear() { draws_.clear(); }

  std::vector<const RecordedDraw*> Of(CanvasCall call) const {
    std::vector<const RecordedDraw*> found;
    for (const RecordedDraw& draw : draws_) {
      if (draw.call == call) found.push_back(&draw);
    }
    return found;
  }
  // The first text draw whose joined text equals `text`; null when none.
  const RecordedDraw* FindText(std::string_view text) const {
    for (const RecordedDraw& draw : draws_) {
      if (draw.call == CanvasCall::Text && draw.text == text) return &draw;
    }
    return nullptr;
  }
  // The first draw of the named sprite; null when none.
  const RecordedDraw* FindSprite(std::string_view name) const {
    for (const RecordedDraw& draw : draws_) {
      if (draw.call == CanvasCall::Sprite && draw.sprite == name) return &draw;
    }
    return nullptr;
  }

  static Rect WorldBounds(const Affine& transform, const Rect& local) { return TransformedBounds(transform, local); }

  static std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
  }

  void DrawSprite(const Sprite& sprite, const Affine& transform, const Rect& localRect, Color tint,
                  Vec2 uvOffset = {}, Vec2 uvScale = {1, 1}) override {
    RecordedDraw& draw = Record(CanvasCall::Sprite, transform, localRect, tint);
    draw.sprite = sprite.name;
    draw.uvOffset = uvOffset;
    draw.uvScale = uvScale;
  }
  void FillRect(const Affine& transform, const Rect& localRect, Color color) override {
    Record(CanvasCall::Fill, transform, localRect, color);
  }
  void DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& transform,
                const Rect& localRect, float alpha) override {
    Color color = runs.empty() ? Color{} : runs.front().color;
    color.a *= alpha;
    RecordedDraw& draw = Record(CanvasCall::Text, transform, localRect, color);
    for (const TextRun& run : runs) draw.text += run.text;
    draw.runs = runs;
    draw.style = style;
    draw.alpha = alpha;
  }
  // Lines break at '\n'; a wrapping style also breaks a line wider than `maxWidth` into as many
  // lines of `maxWidth` as it takes.
  Vec2 MeasureText(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth) override {
    std::string text;
    for (const TextRun& run : runs) text += run.text;
    if (text.empty()) return {};
    const float charWidth = style.fontSize * kCharWidth;
    const bool wraps = style.wrap && maxWidth > 0;
    float width = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find('\n', start);
      const float lineWidth = charWidth * static_cast<float>(CodePoints(
                                  std::string_view(text).substr(start, end == std::string::npos ? end : end - start)));
      const int wrapped = wraps && lineWidth > maxWidth ? static_cast<int>(std::ceil(lineWidth / maxWidth)) : 1;
      lines += wrapped;
      width = std::max(width, wrapped > 1 ? maxWidth : lineWidth);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return {width, style.fontSize * style.lineSpacing * static_cast<float>(lines)};
  }
  void DrawPixels(const PixelImage& image, const Affine& transform, const Rect& localRect, Color tint) override {
    RecordedDraw& draw = Record(CanvasCall::Pixels, transform, localRect, tint);
    draw.pixels = &image;
    draw.pixelsRevision = image.revision;
  }
  void PushClip(const Rect& worldRect) override {
    RecordedDraw& draw = Record(CanvasCall::PushClip, {}, worldRect, {});
    draw.worldRect = worldRect;
  }
  void PopClip() override { Record(CanvasCall::PopClip, {}, {}, {}); }

 private:
  RecordedDraw& Record(CanvasCall call, const Affine& transform, const Rect& localRect, Color color) {
    RecordedDraw& draw = draws_.emplace_back();
    draw.call = call;
    draw.transform = transform;
    draw.localRect = localRect;
    draw.worldRect = WorldBounds(transform, localRect);
    draw.color = color;
    return draw;
  }

  std::vector<RecordedDraw> draws_;
};

}  // namespace engine
