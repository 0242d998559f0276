#pragma once
// Canvas2D on an SDL_Renderer. The 1080 x 1920 design canvas is scaled to fit the render target,
// centred, and the bars beside it are filled with a dark colour and never drawn on. Sprites and
// texts become textures on first draw at the scale they are drawn at; caches forget what has not
// been drawn for a while.
//
// Texture coordinates for uvOffset/uvScale follow the usual material convention: (0, 0) is the
// bottom-left of the image and v grows upwards, so a positive uvOffset.y moves the image down.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/letterbox.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;

namespace engine {

class SpriteTextures;
class TextRenderer;

struct CanvasStats {
  std::uint64_t rasterisations = 0;  // sprite textures made (an SVG per size bucket, a PNG once)
  std::uint64_t textRenders = 0;     // text textures made
  std::uint64_t pixelUploads = 0;    // DrawPixels uploads
  std::size_t cachedSpriteTextures = 0;
  std::size_t cachedTexts = 0;
  std::size_t textTextureBytes = 0;
};

class SdlCanvas final : public Canvas2D {
 public:
  static constexpr Color kBarColor{0.06f, 0.06f, 0.08f, 1.0f};
  static constexpr Color kCanvasClearColor{0, 0, 0, 1};
  // Cached textures not drawn for this many frames are released.
  static constexpr std::int64_t kKeepFrames = 120;

  explicit SdlCanvas(SDL_Renderer* renderer);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Starts a frame: fits the canvas to the current target size and clears it.
  void BeginFrame();
  // Ends a frame: closes clips left open and releases stale textures.
  void EndFrame();

  // After a lost device (SDL_RENDER_DEVICE_RESET) every texture is void; they are made again on
  // the next draws.
  void ReleaseTextures();

  const Letterbox& Mapping() const { return mapping_; }
  CanvasStats Stats() const;

  void DrawSprite(const Sprite& sprite, const Affine& transform, const Rect& localRect, Color tint,
                  Vec2 uvOffset = {}, Vec2 uvScale = {1, 1}) override;
  void FillRect(const Affine& transform, const Rect& localRect, Color color) override;
  void DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& transform,
                const Rect& localRect, float alpha) override;
  Vec2 MeasureText(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth) override;
  void DrawPixels(const PixelImage& image, const Affine& transform, const Rect& localRect, Color tint) override;
  void PushClip(const Rect& worldRect) override;
  void PopClip() override;

 private:
  struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct PixelTexture {
    CachedTexture texture;
    const std::uint8_t* data = nullptr;
    std::uint64_t revision = 0;
  };

  Vec2 ToPixels(const Affine& transform, Vec2 local) const { return mapping_.ToPixels(transform.Apply(local)); }
  void FitToTarget();
  bool ClippedAway() const;
  void ApplyClip();
  void DrawTexture(const CachedTexture& texture, const Affine& transform, const Rect& localRect, Color tint);
  void DrawWrapped(const CachedTexture& texture, const Affine& transform, const Rect& localRect, Color tint,
                   Vec2 uvOffset, Vec2 uvScale);

  SDL_Renderer* renderer_;
  Letterbox mapping_;
  std::int64_t frame_ = 0;
  std::vector<PixelRect> clips_;  // the canvas viewport first, then every PushClip
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<TextRenderer> texts_;
  std::map<const PixelImage*, PixelTexture> pixels_;
  std::uint64_t pixelUploads_ = 0;
};

}  // namespace engine
