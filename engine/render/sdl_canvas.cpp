#include "engine/render/sdl_canvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/color_bytes.h"
#include "engine/render/screen_quad.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/text_renderer.h"
#include "engine/render/uv_wrap.h"

namespace engine {

namespace {

// Larger rasterisations cost more memory than any screen of ours can show.
constexpr int kMaxTextureSize = 4096;
constexpr std::int64_t kEvictEveryFrames = 30;

SDL_Color ToSdl(Color color) {
  return {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

SDL_Vertex Vertex(Vec2 position, SDL_Color color, float u = 0, float v = 0) {
  return {{position.x, position.y}, color, {u, v}};
}

int MaxTextureSize(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return kMaxTextureSize;
  const int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxTextureSize,
                             info.max_texture_height > 0 ? info.max_texture_height : kMaxTextureSize);
  return std::min(limit, kMaxTextureSize);
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer)
    : renderer_(renderer),
      sprites_(std::make_unique<SpriteTextures>(renderer, MaxTextureSize(renderer))),
      texts_(std::make_unique<TextRenderer>(renderer)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  FitToTarget();
}

SdlCanvas::~SdlCanvas() {
  for (auto& [image, entry] : pixels_) DestroyCachedTexture(entry.texture);
}

void SdlCanvas::FitToTarget() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
  // A new size needs nothing else: sprite and text caches key on pixel sizes, so the next draws
  // rasterise afresh and the old sizes age out.
  mapping_ = Letterbox::Fit(width, height);
  const Rect viewport = mapping_.Viewport();
  clips_ = {{static_cast<int>(std::lround(viewport.x)), static_cast<int>(std::lround(viewport.y)),
             static_cast<int>(std::lround(viewport.width)), static_cast<int>(std::lround(viewport.height))}};
}

void SdlCanvas::DisplayList::Clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
}

bool SdlCanvas::DisplayList::SameAs(const DisplayList& other) const {
  const auto sameVertex = [](const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
  };
  return commands == other.commands && indices == other.indices &&
         std::equal(vertices.begin(), vertices.end(), other.vertices.begin(), other.vertices.end(), sameVertex);
}

std::uint64_t SdlCanvas::TexturesMade() const {
  return sprites_->Rasterisations() + texts_->TextRenders() + pixelUploads_;
}

void SdlCanvas::BeginFrame() {
  ++frame_;
  FitToTarget();
  // A target of another size holds none of the last frame's pixels where they belong.
  if (mapping_.pixelWidth != shownWidth_ || mapping_.pixelHeight != shownHeight_) shownValid_ = false;
  shownWidth_ = mapping_.pixelWidth;
  shownHeight_ = mapping_.pixelHeight;
  frameList_.Clear();
  texturesMadeAtBegin_ = TexturesMade();
}

bool SdlCanvas::CoversCanvas(const Command& command) const {
  if (command.kind != Command::Kind::Copy || command.blend || command.angle != 0) return false;
  // Pixels are sampled at their centres, so a target short of an edge by less than half a pixel
  // still paints it.
  const PixelRect& canvas = clips_.front();
  constexpr float kSlack = 0.49f;
  return command.x <= canvas.x + kSlack && command.y <= canvas.y + kSlack &&
         command.x + command.width >= canvas.x + canvas.width - kSlack &&
         command.y + command.height >= canvas.y + canvas.height - kSlack;
}

void SdlCanvas::Execute(const DisplayList& list) {
  // Draws under the last opaque image covering the canvas cannot be seen. The clip in force
  // there must be the canvas itself for it to cover it.
  std::size_t first = 0;
  bool clipped = false;
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    const Command& command = list.commands[i];
    if (command.kind == Command::Kind::Clip) {
      const PixelRect& canvas = clips_.front();
      clipped = !(command.x == canvas.x && command.y == canvas.y && command.width == canvas.width &&
                  command.height == canvas.height);
    } else if (!clipped && CoversCanvas(command)) {
      first = i;
    }
  }
  const bool covered = first > 0 || (!list.commands.empty() && !clipped && CoversCanvas(list.commands[0]));
  drawsCovered_ += first;

  SDL_RenderSetClipRect(renderer_, nullptr);
  const PixelRect& canvas = clips_.front();
  const SDL_Rect canvasRect{canvas.x, canvas.y, std::max(0, canvas.width), std::max(0, canvas.height)};
  int targetWidth = 0, targetHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &targetWidth, &targetHeight);
  const bool bars = canvas.x > 0 || canvas.y > 0 || canvas.width < targetWidth || canvas.height < targetHeight;
  if (!covered || bars) {
    SetDrawColor(renderer_, kBarColor);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetClipRect(renderer_, &canvasRect);
  if (!covered) {
    // An opaque fill needs no blending, and the software renderer's blended fill is per pixel.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColor(renderer_, kCanvasClearColor);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  for (std::size_t i = first; i < list.commands.size(); ++i) {
    const Command& command = list.commands[i];
    switch (command.kind) {
      case Command::Kind::Clip: {
        const SDL_Rect rect{static_cast<int>(command.x), static_cast<int>(command.y), static_cast<int>(command.width),
                            static_cast<int>(command.height)};
        SDL_RenderSetClipRect(renderer_, &rect);
        break;
      }
      case Command::Kind::Copy: {
        SDL_SetTextureBlendMode(command.texture, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(command.texture, command.r, command.g, command.b);
        SDL_SetTextureAlphaMod(command.texture, command.a);
        const SDL_FRect target{command.x, command.y, command.width, command.height};
        SDL_RenderCopyExF(renderer_, command.texture, nullptr, &target, command.angle, nullptr,
                          command.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        break;
      }
      case Command::Kind::Geometry:
        if (command.texture) {
          // Geometry carries the tint in its vertices; the texture's own modulation stays neutral.
          SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureColorMod(command.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(command.texture, 255);
        }
        SDL_RenderGeometry(renderer_, command.texture, list.vertices.data() + command.firstVertex,
                           static_cast<int>(command.vertexCount), list.indices.data() + command.firstIndex,
                           static_cast<int>(command.indexCount));
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlCanvas::EndFrame() {
  if (clips_.size() > 1) {
    Log::Warning("Canvas EndFrame Error : " + std::to_string(clips_.size() - 1) + " clip(s) pushed and not popped.");
    clips_.resize(1);
  }
  // A texture made this frame may sit where an old one was freed: the same pointer is no proof of
  // the same pixels then.
  const bool same = shownValid_ && TexturesMade() == texturesMadeAtBegin_ && frameList_.SameAs(shownList_);
  if (same) {
    ++framesUnchanged_;
  } else {
    Execute(frameList_);
    std::swap(frameList_, shownList_);
    shownValid_ = true;
    ++framesDrawn_;
  }
  texts_->TrimToBudget(frame_);
  if (frame_ % kEvictEveryFrames == 0) {
    const std::int64_t oldestKept = frame_ - kKeepFrames;
    sprites_->Evict(oldestKept);
    texts_->Evict(oldestKept);
    EvictUnused(pixels_, oldestKept, [](PixelTexture& entry) -> CachedTexture& { return entry.texture; });
  }
  return !same;
}

void SdlCanvas::ReleaseTextures() {
  frameList_.Clear();
  shownList_.Clear();
  shownValid_ = false;
  sprites_ = std::make_unique<SpriteTextures>(renderer_, MaxTextureSize(renderer_));
  texts_ = std::make_unique<TextRenderer>(renderer_);
  for (auto& [image, entry] : pixels_) DestroyCachedTexture(entry.texture);
  pixels_.clear();
}

CanvasStats SdlCanvas::Stats() const {
  CanvasStats stats;
  stats.rasterisations = sprites_->Rasterisations();
  stats.textRenders = texts_->TextRenders();
  stats.pixelUploads = pixelUploads_;
  stats.framesDrawn = framesDrawn_;
  stats.framesUnchanged = framesUnchanged_;
  stats.drawsCovered = drawsCovered_;
  stats.cachedSpriteTextures = sprites_->CachedCount();
  stats.cachedTexts = texts_->CachedCount();
  stats.textTextureBytes = texts_->TextureBytes();
  return stats;
}

bool SdlCanvas::ClippedAway() const { return clips_.back().width <= 0 || clips_.back().height <= 0; }

void SdlCanvas::ApplyClip() {
  const PixelRect& clip = clips_.back();
  Command command;
  command.kind = Command::Kind::Clip;
  command.x = static_cast<float>(clip.x);
  command.y = static_cast<float>(clip.y);
  command.width = static_cast<float>(std::max(0, clip.width));
  command.height = static_cast<float>(std::max(0, clip.height));
  frameList_.commands.push_back(command);
}

void SdlCanvas::AddGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t vertexCount,
                            const int* indices, std::size_t indexCount) {
  Command command;
  command.kind = Command::Kind::Geometry;
  command.texture = texture;
  command.firstVertex = static_cast<std::uint32_t>(frameList_.vertices.size());
  command.vertexCount = static_cast<std::uint32_t>(vertexCount);
  command.firstIndex = static_cast<std::uint32_t>(frameList_.indices.size());
  command.indexCount = static_cast<std::uint32_t>(indexCount);
  frameList_.vertices.insert(frameList_.vertices.end(), vertices, vertices + vertexCount);
  frameList_.indices.insert(frameList_.indices.end(), indices, indices + indexCount);
  frameList_.commands.push_back(command);
}

void SdlCanvas::DrawTexture(const CachedTexture& texture, const Affine& transform, const Rect& localRect,
                            Color tint) {
  // The texture's top-left is the rect's top-left corner: y grows upwards in local space.
  const Vec2 topLeft = ToPixels(transform, {localRect.x, localRect.y + localRect.height});
  const Vec2 topRight = ToPixels(transform, {localRect.x + localRect.width, localRect.y + localRect.height});
  const Vec2 bottomLeft = ToPixels(transform, {localRect.x, localRect.y});
  const ScreenQuad quad = DecomposeQuad(topLeft, topRight - topLeft, bottomLeft - topLeft);
  const SDL_Color color = ToSdl(tint);
  Command command;
  command.texture = texture.texture;
  command.r = color.r;
  command.g = color.g;
  command.b = color.b;
  command.a = color.a;
  command.x = quad.x;
  command.y = quad.y;
  command.width = quad.width;
  command.height = quad.height;
  command.angle = quad.angleDegrees;
  command.flipVertical = quad.flipVertical;
  // Blending an opaque texel at full alpha gives the texel: a plain copy paints the same pixels,
  // far faster in software. Turned copies keep blending: the software renderer turns them through
  // a surface whose corners are transparent.
  command.blend = !(texture.opaque && color.a == 255 && quad.angleDegrees == 0);
  frameList_.commands.push_back(command);
}

// Half a pixel in local units along the axis whose world direction is (x, y).
float SdlCanvas::HalfPixelIn(float x, float y) const {
  const float pixels = std::hypot(x, y) * mapping_.scale;
  return pixels > 0 ? 0.5f / pixels : 0.0f;
}

void SdlCanvas::DrawWrapped(const CachedTexture& texture, const Affine& transform, const Rect& localRect,
                            Color tint, Vec2 uvOffset, Vec2 uvScale) {
  const std::vector<UvSpan> columns = SplitWrapped(uvOffset.x, uvScale.x);
  const std::vector<UvSpan> rows = SplitWrapped(uvOffset.y, uvScale.y);
  if (columns.empty() || rows.empty()) return;
  const SDL_Color color = ToSdl(tint);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(columns.size() * rows.size() * 4);
  indices.reserve(columns.size() * rows.size() * 6);
  // Pieces meet at a cut the rasteriser may leave unfilled on both sides: each reaches half a
  // pixel over its inner cuts, so the strip shows no line of what lies behind it there.
  const float overlapX = HalfPixelIn(transform.a, transform.b), overlapY = HalfPixelIn(transform.c, transform.d);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const UvSpan& column = columns[i];
    const float x0 = localRect.x + column.localStart * localRect.width - (i > 0 ? overlapX : 0);
    const float x1 = localRect.x + column.localEnd * localRect.width + (i + 1 < columns.size() ? overlapX : 0);
    for (std::size_t j = 0; j < rows.size(); ++j) {
      const UvSpan& row = rows[j];
      const float y0 = localRect.y + row.localStart * localRect.height - (j > 0 ? overlapY : 0);
      const float y1 = localRect.y + row.localEnd * localRect.height + (j + 1 < rows.size() ? overlapY : 0);
      // Texture rows run top-down, v runs bottom-up.
      const float bottomV = 1 - row.texStart, topV = 1 - row.texEnd;
      const int base = static_cast<int>(vertices.size());
      vertices.push_back(Vertex(ToPixels(transform, {x0, y0}), color, column.texStart, bottomV));
      vertices.push_back(Vertex(ToPixels(transform, {x1, y0}), color, column.texEnd, bottomV));
      vertices.push_back(Vertex(ToPixels(transform, {x0, y1}), color, column.texStart, topV));
      vertices.push_back(Vertex(ToPixels(transform, {x1, y1}), color, column.texEnd, topV));
      indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
  }
  AddGeometry(texture.texture, vertices.data(), vertices.size(), indices.data(), indices.size());
}

void SdlCanvas::DrawSprite(const Sprite& sprite, const Affine& transform, const Rect& localRect, Color tint,
                           Vec2 uvOffset, Vec2 uvScale) {
  if (ClippedAway() || !(tint.a > 0) || !(sprite.size.x > 0) || !(sprite.size.y > 0)) return;
  const Vec2 topLeft = ToPixels(transform, {localRect.x, localRect.y + localRect.height});
  const float drawnWidth = (ToPixels(transform, {localRect.x + localRect.width, localRect.y + localRect.height}) -
                            topLeft).Length();
  const float drawnHeight = (ToPixels(transform, {localRect.x, localRect.y}) - topLeft).Length();
  // One copy of the texture spans the drawn size divided by the number of copies shown.
  const bool wrapped = !(uvOffset == Vec2{}) || !(uvScale == Vec2{1, 1});
  const float copiesX = wrapped ? std::fabs(uvScale.x) : 1, copiesY = wrapped ? std::fabs(uvScale.y) : 1;
  const float scale = std::max(drawnWidth / (sprite.size.x * std::max(copiesX, 1e-3f)),
                               drawnHeight / (sprite.size.y * std::max(copiesY, 1e-3f)));
  if (!(scale > 0) || !std::isfinite(scale)) return;
  const CachedTexture* texture = sprites_->Get(sprite, scale, frame_);
  if (!texture) return;
  if (wrapped) {
    DrawWrapped(*texture, transform, localRect, tint, uvOffset, uvScale);
  } else {
    DrawTexture(*texture, transform, localRect, tint);
  }
}

void SdlCanvas::FillRect(const Affine& transform, const Rect& localRect, Color color) {
  if (ClippedAway() || !(color.a > 0)) return;
  const SDL_Color c = ToSdl(color);
  const SDL_Vertex vertices[4] = {
      Vertex(ToPixels(transform, {localRect.x, localRect.y}), c),
      Vertex(ToPixels(transform, {localRect.x + localRect.width, localRect.y}), c),
      Vertex(ToPixels(transform, {localRect.x, localRect.y + localRect.height}), c),
      Vertex(ToPixels(transform, {localRect.x + localRect.width, localRect.y + localRect.height}), c)};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  AddGeometry(nullptr, vertices, 4, kIndices, 6);
}

void SdlCanvas::DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& transform,
                         const Rect& localRect, float alpha) {
  if (ClippedAway() || !(alpha > 0)) return;
  const TextRenderer::Prepared text = texts_->Prepare(runs, style, localRect.width, mapping_.scale, frame_);
  if (!text.texture) return;
  float x = localRect.x;
  if (style.horizontal == HorizontalAlign::Center) x += (localRect.width - text.size.x) * 0.5f;
  if (style.horizontal == HorizontalAlign::Right) x += localRect.width - text.size.x;
  float top = localRect.y + localRect.height;
  if (style.vertical == VerticalAlign::Middle) top = localRect.y + (localRect.height + text.size.y) * 0.5f;
  if (style.vertical == VerticalAlign::Bottom) top = localRect.y + text.size.y;
  DrawTexture(*text.texture, transform, {x, top - text.size.y, text.size.x, text.size.y}, {1, 1, 1, alpha});
}

Vec2 SdlCanvas::MeasureText(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth) {
  return texts_->Measure(runs, style, maxWidth, mapping_.scale, frame_);
}

void SdlCanvas::DrawPixels(const PixelImage& image, const Affine& transform, const Rect& localRect, Color tint) {
  if (ClippedAway() || !(tint.a > 0) || image.width <= 0 || image.height <= 0) return;
  PixelTexture& entry = pixels_[&image];
  entry.texture.lastUsedFrame = frame_;
  const bool changed = entry.revision != image.revision || entry.data != image.rgba.data() ||
                       entry.texture.width != image.width || entry.texture.height != image.height;
  if (changed) {
    entry.revision = image.revision;
    entry.data = image.rgba.data();
    // Checked once per revision: a bad image logs once rather than every frame.
    const std::size_t needed = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.rgba.size() < needed || image.width > kMaxTextureSize || image.height > kMaxTextureSize) {
      Log::Error("DrawPixels Error : " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " image with " + std::to_string(image.rgba.size()) + " bytes of pixels.");
      DestroyCachedTexture(entry.texture);
      entry.texture.width = image.width;
      entry.texture.height = image.height;
      return;
    }
    if (!entry.texture.texture || entry.texture.width != image.width || entry.texture.height != image.height) {
      DestroyCachedTexture(entry.texture);
      entry.texture.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                                image.width, image.height);
      entry.texture.width = image.width;
      entry.texture.height = image.height;
      if (!entry.texture.texture) {
        Log::Error(std::string("DrawPixels Error : ") + SDL_GetError() + ".");
        return;
      }
      SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(entry.texture.texture, nullptr, image.rgba.data(), image.width * 4);
    ++pixelUploads_;
  }
  if (entry.texture.texture) DrawTexture(entry.texture, transform, localRect, tint);
}

void SdlCanvas::PushClip(const Rect& worldRect) {
  if (!std::isfinite(worldRect.x) || !std::isfinite(worldRect.y) || !std::isfinite(worldRect.width) ||
      !std::isfinite(worldRect.height)) {
    clips_.push_back({});  // nothing inside a rect that is not one
    ApplyClip();
    return;
  }
  const Vec2 a = mapping_.ToPixels({worldRect.x, worldRect.y + worldRect.height});
  const Vec2 b = mapping_.ToPixels({worldRect.x + worldRect.width, worldRect.y});
  const PixelRect& outer = clips_.back();
  const int x0 = std::max(outer.x, static_cast<int>(std::lround(std::fmin(a.x, b.x))));
  const int y0 = std::max(outer.y, static_cast<int>(std::lround(std::fmin(a.y, b.y))));
  const int x1 = std::min(outer.x + outer.width, static_cast<int>(std::lround(std::fmax(a.x, b.x))));
  const int y1 = std::min(outer.y + outer.height, static_cast<int>(std::lround(std::fmax(a.y, b.y))));
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void SdlCanvas::PopClip() {
  if (clips_.size() <= 1) {
    Log::Warning("PopClip Error : no clip pushed.");
    return;
  }
  clips_.pop_back();
  ApplyClip();
}

}  // namespace engine
