#pragma once
// Canvas2D on an SDL_Renderer. The 1080 x 1920 design canvas is scaled to fit the render target,
// centred, and the bars beside it are filled with a dark colour and never drawn on. Sprites and
// texts become textures on first draw at the scale they are drawn at; caches forget what has not
// been drawn for a while.
//
// The frame is retained: a frame's draws are gathered into a list, matched against the last
// frame's list, and only the pixels of the draws that changed, appeared or went are drawn again
// (see damage.h), into a kept frame that is then presented whole. A frame that changed nothing is
// not drawn at all. Each damaged rect is drawn from the top-most opaque image that covers it whole
// (what lies under it is never touched) or from the canvas fill, and opaque images are copied
// without blending: the software renderer spends most of a frame on the pixels it blends.
//
// The kept frame is the render target itself where it keeps its pixels between frames (the
// software renderer's surface; the back buffer of Mesa's software GL, checked once on the second
// frame), else a target texture copied to the target whole each frame drawn: a GPU's back buffer
// holds nothing defined after a present. In software GL that copy would cost three bare frames.
//
// Texture coordinates for uvOffset/uvScale follow the usual material convention: (0, 0) is the
// bottom-left of the image and v grows upwards, so a positive uvOffset.y moves the image down.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/damage.h"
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
  std::uint64_t drawsCovered = 0;    // draws left out under an opaque image covering the rect redrawn
  std::uint64_t pixelsRedrawn = 0;   // canvas pixels of every damaged rect drawn, all frames
  std::int64_t lastDamagedPixels = 0;  // of the last frame drawn
  std::size_t cachedSpriteTextures = 0;
  std::size_t cachedTexts = 0;
  std::size_t textTextureBytes = 0;
  std::size_t spriteTextureBytes = 0;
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
  // Ends a frame: closes clips left open, redraws what changed since the last frame into the kept
  // frame, puts that on the render target, and releases stale textures. False when the frame was
  // the last one again and nothing was drawn: there is nothing new to present.
  bool EndFrame();
  // The next frame is drawn whole, even if it is the last one again: the kept frame lost its
  // pixels (a window exposed again, render targets reset).
  void Invalidate() { shownValid_ = false; }
  // Keeps the frame in a texture of its own even where the back buffer would keep it (GPU
  // renderers only): what a back buffer that loses its pixels on present falls back to.
  void KeepFrameInTexture();
  // Reads the kept frame (the last frame drawn) as RGBA32 rows of `pitch` bytes; false, with
  // SDL's error set, when it cannot be read.
  bool ReadFrame(void* pixels, int pitch);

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
  // One renderer call of the frame, kept so the next frame can be matched against it.
  struct Command {
    enum class Kind : std::uint8_t { Copy, Geometry };
    Kind kind = Kind::Copy;
    bool blend = true;
    SDL_Texture* texture = nullptr;
    std::uint64_t textureId = 0;  // what is drawn: the pointer of a freed texture comes back
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // Copy: the texture's colour and alpha modulation
    float x = 0, y = 0, width = 0, height = 0;  // Copy: target
    double angle = 0;
    bool flipVertical = false;
    bool stretched = false;  // a clip moves its pixels in software: scaled, turned, mirrored, triangles
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry
    PixelRect clip;    // in force when it was drawn
    PixelRect bounds;  // every pixel it can touch, inside the clip
    PixelRect opaque;  // Copy: pixels it paints opaque whatever lies beneath (its texture's opaque interior)
  };
  struct DisplayList {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear();
    // Whether command `i` of this list paints the same pixels as command `j` of `other`.
    bool Same(std::size_t i, const DisplayList& other, std::size_t j) const;
  };
  struct PixelTexture {
    CachedTexture texture;
    const std::uint8_t* data = nullptr;
    std::uint64_t revision = 0;
  };

  Vec2 ToPixels(const Affine& transform, Vec2 local) const { return mapping_.ToPixels(transform.Apply(local)); }
  void FitToTarget();
  bool ClippedAway() const;
  void DrawTexture(const CachedTexture& texture, const Affine& transform, const Rect& localRect, Color tint);
  void AddGeometry(const CachedTexture* texture, const SDL_Vertex* vertices, std::size_t vertexCount, const int* indices,
                   std::size_t indexCount);
  float HalfPixelIn(float x, float y) const;
  // Adds a draw touching `bounds` under the clip in force; false when it touches no pixel.
  bool PushCommand(Command command, PixelRect bounds);
  // Marks what changed between the shown list and the frame's list; the whole canvas when the
  // kept frame holds nothing to build on.
  void FindDamage();
  bool EnsureKeptFrame();
  // The pixel at the canvas centre, read from the target.
  bool ReadProbePixel(std::uint32_t& value);
  // On the frame after the first one drawn: whether the back buffer still holds that pixel.
  void CheckBackBuffer();
  void DrawDamage(const DisplayList& list);
  // The last opaque copy that paints every pixel of `area`, if one does.
  static std::optional<std::size_t> CoveringCopy(const DisplayList& list, const PixelRect& area);
  // The software renderer fits a stretched copy to its clip by moving where it samples the
  // texture, and starts a triangle's rounding at the clip: a draw cut by an area's edge comes out a
  // little off from the same draw made whole. An area there grows until no such draw crosses it.
  PixelRect SettleArea(const DisplayList& list, PixelRect area);
  void DrawArea(const DisplayList& list, const PixelRect& area);
  // Of the opaque parts of the draws above the area's cover, the one hiding the most of `area`
  // (clipped to it), when it hides a good part and not all of it.
  static std::optional<PixelRect> LargestPartialCover(const DisplayList& list, const PixelRect& area);
  // `area` cut round the largest opaque part over it, each piece drawn from its own top-most cover,
  // so what lies under that part is not drawn.
  void DrawAroundCover(const DisplayList& list, const PixelRect& area);
  void Run(const DisplayList& list, const Command& command);
  void DrawWrapped(const CachedTexture& texture, const Affine& transform, const Rect& localRect, Color tint,
                   Vec2 uvOffset, Vec2 uvScale);

  SDL_Renderer* renderer_;
  Letterbox mapping_;
  std::int64_t frame_ = 0;
  std::vector<PixelRect> clips_;  // the canvas viewport first, then every PushClip
  DisplayList frameList_, shownList_;
  bool shownValid_ = false;          // the kept frame holds shownList_'s pixels
  int shownWidth_ = 0, shownHeight_ = 0;
  bool targetKeepsPixels_ = false;   // the target itself is the kept frame
  bool clipMovesStretchedCopies_ = false;  // the software renderer again, see SettleArea
  enum class BackBufferProbe : std::uint8_t { Arm, Check, Done };
  BackBufferProbe backBufferProbe_ = BackBufferProbe::Done;
  std::uint32_t backBufferProbeValue_ = 0;
  SDL_Texture* keptFrame_ = nullptr;  // otherwise this, owned
  int keptWidth_ = 0, keptHeight_ = 0;
  bool keptFrameFailed_ = false;     // no target texture could be made: every frame is drawn whole
  DamageRegion damage_;
  std::vector<bool> oldMatched_, newMatched_;
  std::uint64_t framesDrawn_ = 0, framesUnchanged_ = 0, drawsCovered_ = 0, pixelsRedrawn_ = 0;
  std::int64_t lastDamagedPixels_ = 0;
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<TextRenderer> texts_;
  std::map<const PixelImage*, PixelTexture> pixels_;
  std::uint64_t pixelUploads_ = 0;
};

}  // namespace engine
