#pragma once
// Canvas2D on an SDL_Renderer. The 1080 x 1920 design canvas is scaled to fit the render target,
// centred, and the bars beside it are filled with a dark colour and never drawn on. Sprites and
// texts become textures on first draw at the scale they are drawn at; caches forget what has not
// been drawn for a while.
//
// A frame's draws are gathered into a list and sent to the renderer when the frame ends, so that
// the pixels drawn are only those that can be seen: a frame whose list is the last one's again
// (nothing moved, no texture changed) is not drawn at all, whatever lies under an opaque image
// that covers the canvas (a full-screen page over the board) is not drawn, nor the canvas fill
// under it, and opaque images are copied without blending. The software renderer spends most of
// a frame on those pixels.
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
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SpriteTextures;
class TextRenderer;

struct CanvasStats {
  std::uint64_t rasterisations = 0;  // sprite textures made (an SVG per size bucket, a PNG once)
  std::uint64_t textRenders = 0;     // text textures made
  std::uint64_t pixelUploads = 0;    // DrawPixels uploads
  std::uint64_t framesDrawn = 0;     // frames sent to the renderer
  std::uint64_t framesUnchanged = 0; // frames left undrawn: the same draws as the frame before
  std::uint64_t drawsCovered = 0;    // draws left out under an opaque image covering the canvas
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

  // Starts a frame: fits the canvas to the current target size.
  void BeginFrame();
  // Ends a frame: closes clips left open, draws the frame's list (the bars and canvas cleared
  // first unless an opaque image covers them) and releases stale textures. False when the frame
  // was the last one again and nothing was drawn: the target still holds it, and there is
  // nothing new to present.
  bool EndFrame();
  // The next frame is drawn even if it is the last one again: the target lost its pixels (a
  // window exposed again) or someone reads them.
  void Invalidate() { shownValid_ = false; }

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
  // One renderer call of the frame, kept so the next frame can be compared with it.
  struct Command {
    enum class Kind : std::uint8_t { Copy, Geometry, Clip };
    Kind kind = Kind::Copy;
    bool blend = true;
    SDL_Texture* texture = nullptr;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // Copy: the texture's colour and alpha modulation
    float x = 0, y = 0, width = 0, height = 0;  // Copy: target; Clip: the rect
    double angle = 0;
    bool flipVertical = false;
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry
    bool operator==(const Command&) const = default;
  };
  struct DisplayList {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear();
    bool SameAs(const DisplayList& other) const;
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
  void AddGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t vertexCount, const int* indices,
                   std::size_t indexCount);
  // Whether `command` paints every pixel of the canvas with opaque pixels.
  bool CoversCanvas(const Command& command) const;
  void Execute(const DisplayList& list);
  std::uint64_t TexturesMade() const;
  float HalfPixelIn(float x, float y) const;
  void DrawWrapped(const CachedTexture& texture, const Affine& transform, const Rect& localRect, Color tint,
                   Vec2 uvOffset, Vec2 uvScale);

  SDL_Renderer* renderer_;
  Letterbox mapping_;
  std::int64_t frame_ = 0;
  std::vector<PixelRect> clips_;  // the canvas viewport first, then every PushClip
  DisplayList frameList_, shownList_;
  bool shownValid_ = false;          // the target holds shownList_'s pixels
  int shownWidth_ = 0, shownHeight_ = 0;
  std::uint64_t texturesMadeAtBegin_ = 0;
  std::uint64_t framesDrawn_ = 0, framesUnchanged_ = 0, drawsCovered_ = 0;
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<TextRenderer> texts_;
  std::map<const PixelImage*, PixelTexture> pixels_;
  std::uint64_t pixelUploads_ = 0;
};

}  // namespace engine
