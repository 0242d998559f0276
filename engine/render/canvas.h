#pragma once
// The drawing surface widgets draw on. Coordinates are design units with y up; each call carries
// the widget's local-to-world transform and its rect in local space, so rotation and scale come for
// free. The SDL implementation maps the 1080 x 1920 canvas onto the window (letterboxed); a
// recording implementation serves tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextRun {
  std::string text;  // UTF-8
  Color color;
};

// Ui: the game's faces (Noto Sans). Log: the log viewer's face, which also draws the Chinese of the
// log texts.
enum class FontFace { Ui, Log };

struct TextStyle {
  float fontSize = 40;  // design units
  FontFace face = FontFace::Ui;
  bool bold = false;
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = false;    // wrap at the rect's width
  float lineSpacing = 1.0f;
  // A rim of `outlineColor`, `outlineWidth` design units wide, round every glyph; none at 0.
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
};

// A CPU-side RGBA8 image that a widget edits (the scratch cover's erase mask). `revision` changes
// whenever the pixels change, so the renderer re-uploads only then.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t revision = 0;
};

class Canvas2D {
 public:
  virtual ~Canvas2D() = default;

  // `uvOffset` scrolls the texture (wrapping), for strips and reels; `uvScale` shows a part of it.
  virtual void DrawSprite(const Sprite& sprite, const Affine& transform, const Rect& localRect, Color tint,
                          Vec2 uvOffset = {}, Vec2 uvScale = {1, 1}) = 0;
  virtual void FillRect(const Affine& transform, const Rect& localRect, Color color) = 0;
  virtual void DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& transform,
                        const Rect& localRect, float alpha) = 0;
  // Size in design units of the laid-out text (for auto-size and layout).
  virtual Vec2 MeasureText(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth) = 0;
  virtual void DrawPixels(const PixelImage& image, const Affine& transform, const Rect& localRect, Color tint) = 0;
  // Clips drawing to an axis-aligned world rect until the matching PopClip (scroll views).
  virtual void PushClip(const Rect& worldRect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace engine
